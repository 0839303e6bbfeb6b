/*
 * Supplies the look and the loop shared by the menu screens. A screen passes its rows and
 * callbacks to run_menu_screen, which on each frame erases the old pointer, draws the stars, finds
 * the row under the mouse and then draws bands, labels and pointer. The selection is not stored
 * independently: it follows from the pointer position, and the arrow keys work by moving that
 * pointer.
 */
#include "tunnelix/menu.h"

#include <cmath>
#include <initializer_list>

#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pages.h"
#include "tunnelix/data_items.h"
#include "tunnelix/display.h"
#include "tunnelix/prefs.h"
#include "tunnelix/sound_cues.h"

namespace tunnelix {

const StarLook TUNNELIX_STARS = {1000, 1, 4, 64, 32, 64};

namespace {

// Brightness offsets of the selected label, one per frame.
const int pulse_table[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6, 5, 4, 3, 2, 1};
// 18 entries, climbing from 0 to 9 and back to 1, so wrapping to 0 continues the wave without a
// repeated value.
const int pulse_count = sizeof pulse_table / sizeof pulse_table[0];

struct Stop {
    int at;  // entry within the ramp, 0-31
    unsigned char r, g, b;
};

// Fills the 32 entries from `first` through colour stops, black at 0.
void ramp(RGB *out, int first, std::initializer_list<Stop> stops)
{
    // An implied black stop at entry 0, so the first listed stop fades up from black.
    Stop from{0, 0, 0, 0};
    for (const Stop &to : stops) {
        for (int i = from.at; i <= to.at; i++) {
            const int span = to.at - from.at, k = i - from.at;
            const auto mix = [&](int a, int b) {
                // Linear mix rounded to nearest. For entry 5 between black at 0 and red 24 at 10:
                // (0 * 5 + 24 * 5 + 5) / 10 = 12. A zero span takes the stop's colour directly and
                // avoids dividing by zero.
                return (unsigned char)(span ? (a * (span - k) + b * k + span / 2) / span : b);
            };
            out[first + i] = RGB{mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), 0};
        }
        from = to;
    }
}

}  // namespace

void make_menu_palette(const RGB *base, RGB *out)
{
    for (int i = 0; i < PAL_SIZE; i++)
        out[i] = base[i];
    // Cream: stars and the labels (82, 84-93), light early in the ramp so
    // that every label reads on the dark bands.
    for (int i = 0; i < 32; i++) {
        // The square root lifts the low entries: entry 8 gets 32 of 63, where a straight ramp
        // would give 16.
        const double v = 63.0 * std::sqrt(i / 31.0);
        out[MENU_CREAM + i] = RGB{(unsigned char)(v + 0.5), (unsigned char)(v * 0.95 + 0.5),
                                  (unsigned char)(v * 0.78 + 0.5), 0};
    }
    // The title's gold for stars; ember for the chosen band and earth for
    // the others (each band draws from entry 15 of its ramp on; the labels
    // lie over entries 17-26).
    ramp(out, MENU_GOLD, {{10, 24, 12, 2}, {20, 48, 32, 8}, {31, 63, 54, 24}});
    ramp(out, MENU_EMBER, {{15, 24, 7, 2}, {26, 33, 11, 3}, {31, 56, 28, 8}});
    ramp(out, MENU_EARTH, {{15, 14, 8, 4}, {26, 21, 12, 6}, {31, 40, 26, 14}});
    out[MENU_VALUE] = RGB{63, 52, 16, 0};
    out[MENU_NAME] = RGB{60, 10, 10, 0};
}

BITMAP *menu_frame_begin(Starfield &stars, MenuPointer &p, int n, int *index)
{
    present_frame();
    BITMAP *page = pages.draw_page;
    *index = draw_page_index();
    acquire_bitmap(page);
    // Each page keeps its own pointer position, since the page now being drawn last got its
    // pointer on an earlier frame than the one just shown. The 16x22 rectangle must go before the
    // stars are drawn, or it would cut holes in them.
    rectfill(page, p.x[*index], p.y[*index], p.x[*index] + 15, p.y[*index] + 21, 0);
    release_bitmap(page);
    starfield_draw_on(stars, page, n);
    return page;
}

void draw_menu_band(BITMAP *page, int top, bool selected)
{
    // s / 2 gives each ramp entry two lines, so the band shades gradually from top to bottom.
    for (int s = 0; s < MENU_BAND_LINES; s++)
        hline(page, MENU_BAND_LEFT, top + s, MENU_BAND_RIGHT,
              s / 2 + (selected ? MENU_BAND_CHOSEN : MENU_BAND_OTHER));
}

void draw_menu_label(BITMAP *page, const char *text, int x, int y, bool selected, int pulse)
{
    FONT *f = item_font();
    // A shadow in entry 0, two pixels right of and below the label, drawn first so that the label
    // lies over it.
    textout_ex(page, f, text, x, y, 0, -1);
    textout_ex(page, f, text, x - 2, y - 2,
               selected ? MENU_LABEL_LIT + pulse_table[pulse] : MENU_LABEL, -1);
}

int pulse_next(int pulse)
{
    return (pulse + 1) % pulse_count;
}

void menu_pointer_draw(BITMAP *page, MenuPointer &p, int index, int x, int y)
{
    p.x[index] = x;
    p.y[index] = y;
    RLE_SPRITE *pointer = item_rle(ITEM_MENU_POINTER);
    if (pointer)
        draw_rle_sprite(page, pointer, x, y);
}

// Edges are inclusive on all sides. Should two rows overlap, the earlier one wins; -1 means no
// row.
int menu_row_at(const MenuRow *rows, int count, int x, int y)
{
    if (x < MENU_HIT_LEFT || x > MENU_HIT_RIGHT)
        return -1;
    for (int r = 0; r < count; r++)
        if (y >= rows[r].hit_top && y <= rows[r].hit_bottom)
            return r;
    return -1;
}

int menu_row_after(int row, int count, bool down)
{
    // Adding count - 1 instead of subtracting 1 keeps the value from going negative: with 3 rows,
    // up from row 0 gives (0 + 3 - 1) % 3 = 2.
    return down ? (row + 1) % count : (row + count - 1) % count;
}

void draw_menu_rows(BITMAP *page, const MenuRow *rows, int count, int selected, int pulse)
{
    // All bands go down before the first label, so no band can cover part of a neighbouring row's
    // text.
    for (int r = 0; r < count; r++)
        draw_menu_band(page, rows[r].top, selected == r);
    for (int r = 0; r < count; r++)
        draw_menu_label(page, rows[r].label, rows[r].label_x, rows[r].label_y, selected == r,
                        pulse);
}

void run_menu_screen(const MenuScreen &screen, Starfield &stars)
{
    input_ticks_drop();
    MenuPointer pointer{};
    int selected = -1, pulse = 0;
    Latch up_latch, down_latch;
    wait_mouse_release(MOUSE_LEFT);

    loop_frames([&](int n) {
        int index;
        BITMAP *page = menu_frame_begin(stars, pointer, n, &index);
        const int px = sampled.mouse_x, py = sampled.mouse_y;

        const int now = menu_row_at(screen.rows, screen.count, px, py);
        // Sounds only on entering a row; resting on it or leaving for empty space stays silent.
        if (now >= 0 && now != selected && prefs.effects_volume != 0)
            cue(FX_SELECT, 1000);
        selected = now;

        const bool up = latch_press(up_latch, sampled.key(KEY_UP));
        const bool down = latch_press(down_latch, sampled.key(KEY_DOWN));
        if (up || down) {
            // With nothing selected there is no row to step from, so either key brings the pointer
            // to the screen's own starting height. Otherwise it goes to the neighbouring row, and
            // down wins if both keys are pressed together. The variable selected is left alone
            // here and is worked out anew from the pointer on the next frame.
            if (selected < 0) {
                input_move_pointer(MENU_POINTER_X, screen.none_pointer_y);
            } else {
                const int to = menu_row_after(selected, screen.count, down);
                input_move_pointer(MENU_POINTER_X, screen.rows[to].pointer_y);
                cue(FX_SELECT, 1000);
            }
        }

        // Runs before the page is acquired and under the rows, while after_rows runs inside the
        // acquired section and draws over them. Either may be null.
        if (screen.before_rows)
            screen.before_rows(page, selected, n, px, py);
        acquire_bitmap(page);
        draw_menu_rows(page, screen.rows, screen.count, selected, pulse);
        pulse = pulse_next(pulse);
        if (screen.after_rows)
            screen.after_rows(page, selected);
        menu_pointer_draw(page, pointer, index, px, py);
        release_bitmap(page);
        // After a display switch both pages are wiped, including what was just drawn; the
        // following frames build them up again. The flag is reset so that this happens once per
        // switch.
        if (display.switched) {
            draw_into_both_pages(clear_bitmap);
            display.switched = 0;
        }
        return !screen.leave(selected);
    });
}

}  // namespace tunnelix
