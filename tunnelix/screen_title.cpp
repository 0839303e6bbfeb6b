#include "tunnelix/screen_title.h"

#include <cstdlib>

#include "tunnelix/sound_cues.h"
#include "tunnelix/draw_frame.h"
#include "tunnelix/data_items.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pages.h"
#include "tunnelix/prefs.h"
#include "tunnelix/data.h"
#include "tunnelix/rules.h"
#include "tunnelix/sound.h"
#include "shell/quit.h"
#include "shell/timing.h"

namespace tunnelix {

Attract attract;
const StarLook TUNNELIX_STARS = {1000, 1, 4, 64, 32, 64};

const int bounce_table[BOUNCE_LAST + 1] = {
    0,  0,  0,  0,  1,  1,  1,  1,  2,  2,  2,  3,  3,  3,  4,  4,  4,  5,  5,  6,  6,  7,
    7,  8,  9,  10, 10, 11, 11, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15, 15, 16, 16, 16,
    16, 16, 16, 15, 15, 15, 15, 14, 14, 14, 13, 13, 13, 12, 12, 11, 11, 10, 10, 9,  8,  7,
    7,  6,  6,  5,  5,  4,  4,  4,  3,  3,  3,  2,  2,  2,  1,  1,  1,  1,  0,  0,  0,  0,
    0,  0,  1,  1,  1,  1,  2,  2,  2,  3,  3,  3,  4,  4,  4,  5,  5,  6,  6,  7,  7,  8,
    9,  10, 10, 11, 11, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15, 15, 16, 16, 16, 16, 16,
    16,
};

// Lines 3-6 are two rows in the library's 8x8 font: a cream label whose
// leader dots stop one character short of its ember value, and values of a
// length that centres each row on the screen.
const char *const credit_lines[6] = {
    "by",
    "Team Tunnelix",
    "Digging & design ...",
    "Team Tunnelix, underground",
    "Built with ........",
    "Allegro 4, libxmp, FreeType, DejaVu",
};

const int menu_pointer_y[5] = {0, 200, 240, 282, 342};

namespace {

struct PieceStart {
    int picture;
    float x, y, tx, ty, final_ty;
};

const PieceStart piece_starts[8] = {
    {18, 640, 244, 62, 212, 4},   {22, -100, 172, 184, 240, 32},
    {16, 640, 140, 244, 208, 0},  {5, -100, 272, 286, 240, 32},
    {7, 640, 242, 348, 210, 2},   {6, -100, 172, 398, 240, 32},
    {26, 640, 172, 462, 240, 32}, {29, -100, 254, 518, 222, 14},
};

// Where the pieces come to rest, in the order of piece_starts.
const int rest_x[8] = {62, 183, 244, 285, 348, 397, 462, 517};
const int rest_y[8] = {4, 32, 0, 32, 2, 32, 32, 14};

const int band_y[MENU_ROWS] = {200, 240, 280, 340};

// Brightness offsets of the selected label, one per frame.
const int pulse_table[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6, 5, 4, 3, 2, 1};
const int pulse_count = sizeof pulse_table / sizeof pulse_table[0];

}  // namespace

void attract_reset()
{
    starfield_free(attract.stars);
    attract = Attract{};
    title_start();
}

void title_start()
{
    for (int i = 0; i < 8; i++) {
        TitlePiece &p = attract.pieces[i];
        const PieceStart &s = piece_starts[i];
        p.x = s.x;
        p.y = s.y;
        p.tx = s.tx;
        p.ty = s.ty;
        p.erase_x = (int)(s.x - 30);
        p.erase_y = (int)(s.y - 30);
        p.spin = 255;
        p.picture = -1;
    }
    for (int i = 0; i < MENU_ROWS; i++)
        attract.bands[i] = Band{band_y[i], -1};
    attract.frame = -100;
}

void title_events(int f)
{
    for (int i = 0; i < 8; i++) {
        if (f == 20 * i)
            attract.pieces[i].picture = piece_starts[i].picture;
        if (f == 100 + 10 * i)
            attract.pieces[i].ty = piece_starts[i].final_ty;
    }
    for (int i = 0; i < MENU_ROWS; i++)
        if (f == 180 + 10 * i)
            attract.bands[i].bounce = 0;
}

void title_pieces_move(int n)
{
    for (TitlePiece &p : attract.pieces) {
        if (p.picture < 0)
            continue;
        for (int k = 0; k < n; k++) {
            p.x -= (p.x - p.tx) * 0.125f;
            p.y -= (p.y - p.ty) * 0.125f;
            if (p.spin != 0)
                p.spin = p.spin <= 7 ? p.spin - 1 : p.spin - p.spin / 8;
        }
    }
}

static void erase_piece(BITMAP *page, const TitlePiece &p, int to_x, int to_y)
{
    BITMAP *pic = item_bitmap(p.picture);
    if (pic)
        rectfill(page, p.erase_x, p.erase_y, to_x + pic->w + 60, to_y + pic->h + 60, 0);
}

static void draw_pieces(BITMAP *page)
{
    for (const TitlePiece &p : attract.pieces) {
        BITMAP *pic = p.picture >= 0 ? item_bitmap(p.picture) : nullptr;
        if (!pic)
            continue;
        if (p.spin != 0)
            rotate_sprite_anywhere(page, pic, (int)p.x, (int)p.y, itofix(p.spin));
        else
            draw_sprite(page, pic, (int)p.x, (int)p.y);
    }
}

void draw_title_at_rest(BITMAP *page)
{
    for (int i = 0; i < 8; i++) {
        BITMAP *pic = item_bitmap(piece_starts[i].picture);
        if (pic)
            draw_sprite(page, pic, rest_x[i], rest_y[i]);
    }
}

void draw_credits(BITMAP *page, int count)
{
    struct Place {
        int x, y, colour;
        bool own_font;
    };
    static const Place places[6] = {
        {460, 110, MENU_VALUE, true},         {490, 110, MENU_NAME, true},
        {128, 460, MENU_CREAM + 26, false}, {296, 460, MENU_EMBER + 28, false},
        {104, 470, MENU_CREAM + 26, false}, {264, 470, MENU_EMBER + 28, false},
    };
    for (int i = 0; i < count && i < 6; i++) {
        const Place &p = places[i];
        textout_ex(page, p.own_font ? item_font() : font, credit_lines[i], p.x, p.y, p.colour,
                   -1);
    }
}

BITMAP *menu_frame_begin(MenuPointer &p, int n, int *index)
{
    present_frame();
    BITMAP *page = pages.draw_page;
    *index = draw_page_index();
    acquire_bitmap(page);
    rectfill(page, p.x[*index], p.y[*index], p.x[*index] + 15, p.y[*index] + 21, 0);
    release_bitmap(page);
    starfield_draw_on(attract.stars, page, n);
    return page;
}

void draw_menu_band(BITMAP *page, int top, bool selected)
{
    for (int s = 0; s < MENU_BAND_LINES; s++)
        hline(page, MENU_BAND_LEFT, top + s, MENU_BAND_RIGHT,
              s / 2 + (selected ? MENU_BAND_CHOSEN : MENU_BAND_OTHER));
}

void draw_menu_label(BITMAP *page, const char *text, int x, int y, bool selected, int pulse)
{
    FONT *f = item_font();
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

static void attract_palette()
{
    const RGB *base = item_palette(ITEM_MENU_PALETTE);
    if (base)
        make_menu_palette(base, frame.game_palette);
}

static bool skip_pressed()
{
    return sampled.key(KEY_ESC) || (sampled.buttons & MOUSE_LEFT) || !sampled.typed.empty() ||
           quit_requested();
}

int attract_sequence()
{
    if (load_mole_datafile() != 0)
        return -1;
    if (!starfield_make(attract.stars, TUNNELIX_STARS)) {
        unload_mole_datafile();
        return -1;
    }
    attract_palette();
    draw_into_both_pages(clear_bitmap);
    apply_palette(frame.game_palette);
    show_mouse(nullptr);
    music_start(0, prefs.music_volume);

    title_start();
    input_ticks_drop();
    input_forget_typed();

    loop_frames([](int n) {
        present_frame();
        BITMAP *page = pages.draw_page;
        title_events(attract.frame);
        acquire_bitmap(page);
        for (TitlePiece &p : attract.pieces) {
            if (p.picture < 0)
                continue;
            erase_piece(page, p, p.erase_x, p.erase_y);
            p.erase_x = (int)(p.x - 30);
            p.erase_y = (int)(p.y - 30);
        }
        for (Band &b : attract.bands) {
            if (b.bounce < 0)
                continue;
            rectfill(page, MENU_BAND_LEFT, b.y - 16, MENU_BAND_RIGHT, b.y + 31, 0);
            b.bounce = b.bounce + n > BOUNCE_LAST ? BOUNCE_LAST : b.bounce + n;
        }
        release_bitmap(page);
        starfield_draw_on(attract.stars, page, n);

        if (skip_pressed()) {
            // The page on screen still shows the pieces in flight.
            BITMAP *shown = pages.draw_page == pages.first_page ? pages.second_page
                                                                : pages.first_page;
            for (const TitlePiece &p : attract.pieces)
                if (p.picture >= 0)
                    erase_piece(shown, p, (int)p.x, (int)p.y);
            wait_release({KEY_ESC}, MOUSE_LEFT);
            return false;
        }

        acquire_bitmap(page);
        for (const Band &b : attract.bands) {
            if (b.bounce < 0)
                continue;
            const int h = bounce_table[b.bounce];
            rectfill(page, MENU_BAND_LEFT, b.y - h, MENU_BAND_RIGHT, b.y + h, MENU_BAND_OPENING + h);
        }
        title_pieces_move(n);
        draw_pieces(page);
        const int f = attract.frame;
        const int credits = f > 280 ? 6 : f > 260 ? 5 : f > 240 ? 4 : f > 220 ? 3 : f > 200 ? 2 : 0;
        draw_credits(page, credits);
        release_bitmap(page);
        if (res.display_switched) {
            draw_into_both_pages(clear_bitmap);
            res.display_switched = 0;
        }
        attract.frame++;
        return attract.bands[3].bounce < BOUNCE_LAST;
    });
    return 0;
}

// The title menu's rows, MENU_START to MENU_EXIT in order.
static const MenuRow menu_rows[MENU_ROWS] = {
    {184, 185, 215, "Start game", 274, 190, menu_pointer_y[MENU_START]},
    {224, 225, 255, "Options", 288, 230, menu_pointer_y[MENU_OPTIONS]},
    {264, 265, 295, "High scores", 274, 270, menu_pointer_y[MENU_SCORES]},
    {324, 325, 355, "Exit", 308, 330, menu_pointer_y[MENU_EXIT]},
};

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
    return down ? (row + 1) % count : (row + count - 1) % count;
}

void draw_menu_rows(BITMAP *page, const MenuRow *rows, int count, int selected, int pulse)
{
    for (int r = 0; r < count; r++)
        draw_menu_band(page, rows[r].top, selected == r);
    for (int r = 0; r < count; r++)
        draw_menu_label(page, rows[r].label, rows[r].label_x, rows[r].label_y, selected == r,
                        pulse);
}

int run_menu_screen(const MenuScreen &screen)
{
    input_ticks_drop();
    MenuPointer pointer{};
    int selected = -1, pulse = 0;
    Latch up_latch, down_latch;
    wait_mouse_release(MOUSE_LEFT);

    int result = -1;
    loop_frames([&](int n) {
        int index;
        BITMAP *page = menu_frame_begin(pointer, n, &index);
        const int px = sampled.mouse_x, py = sampled.mouse_y;

        const int now = menu_row_at(screen.rows, screen.count, px, py);
        if (now >= 0 && now != selected && prefs.effects_volume != 0)
            cue(FX_SELECT, 1000);
        selected = now;

        const bool up = latch_press(up_latch, sampled.key(KEY_UP));
        const bool down = latch_press(down_latch, sampled.key(KEY_DOWN));
        if (up || down) {
            if (selected < 0) {
                input_move_pointer(MENU_POINTER_X, screen.none_pointer_y);
            } else {
                const int to = menu_row_after(selected, screen.count, down);
                input_move_pointer(MENU_POINTER_X, screen.rows[to].pointer_y);
                cue(FX_SELECT, 1000);
            }
        }

        if (screen.before_rows)
            screen.before_rows(page, selected, n, px, py);
        acquire_bitmap(page);
        draw_menu_rows(page, screen.rows, screen.count, selected, pulse);
        pulse = pulse_next(pulse);
        if (screen.after_rows)
            screen.after_rows(page, selected);
        menu_pointer_draw(page, pointer, index, px, py);
        release_bitmap(page);
        if (res.display_switched) {
            draw_into_both_pages(clear_bitmap);
            res.display_switched = 0;
        }
        result = screen.leave(selected);
        return result < 0;
    });
    return result;
}

int menu_item_at(int x, int y)
{
    return menu_row_at(menu_rows, MENU_ROWS, x, y) + 1;
}

int menu_item_after(int item, bool down)
{
    return item == 0 ? 0 : menu_row_after(item - 1, MENU_ROWS, down) + 1;
}

namespace {

// The title menu's own part of the loop: the title at rest, F4's retrace
// setting, the credits, and the idle time that restarts the attract sequence.
struct TitleMenu {
    Latch f4_latch;
    int idle;
    int seen_x[2], seen_y[2];  // pointer positions of the last two frames
};
TitleMenu title_menu;

void title_menu_before_rows(BITMAP *page, int, int ticks, int px, int py)
{
    draw_title_at_rest(page);
    if (latch_press(title_menu.f4_latch, sampled.key(KEY_F4))) {
        frame.vsync_mode = (frame.vsync_mode + 1) % 3;
        cue(FX_ALERT, 1000);
    }
    title_menu.idle += ticks;
    if (px != title_menu.seen_x[0] || py != title_menu.seen_y[0])
        title_menu.idle = 0;
    title_menu.seen_x[0] = title_menu.seen_x[1];
    title_menu.seen_y[0] = title_menu.seen_y[1];
    title_menu.seen_x[1] = px;
    title_menu.seen_y[1] = py;
}

void title_menu_after_rows(BITMAP *page, int)
{
    draw_credits(page, 6);
}

int title_menu_leave(int selected)
{
    if (sampled.key(KEY_ESC) || quit_requested())
        return MENU_EXIT;
    if (choose_down() && selected >= 0) {
        cue(FX_CONFIRM, 1000);
        return selected + 1;
    }
    if (title_menu.idle > 3600)
        return MENU_IDLE;
    return -1;
}

}  // namespace

int main_menu()
{
    title_menu = TitleMenu{};
    title_menu.seen_x[0] = title_menu.seen_x[1] = sampled.mouse_x;
    title_menu.seen_y[0] = title_menu.seen_y[1] = sampled.mouse_y;
    // With no row selected, Up or Down goes to the first row.
    const MenuScreen screen{menu_rows,         MENU_ROWS,
                            menu_pointer_y[MENU_START], title_menu_before_rows,
                            title_menu_after_rows,      title_menu_leave};
    const int result = run_menu_screen(screen);
    if (result != MENU_IDLE)
        music_stop();
    return result;
}

}  // namespace tunnelix
