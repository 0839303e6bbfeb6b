/*
 * Runs the options screen, on which the mouse or the keys step the settings in prefs. Each frame
 * takes the row from the pointer's position; Up and Down merely move the pointer, so both ways of
 * choosing meet in options_row_at. A click or an arrow key then goes through options_change, which
 * stores the new value, and apply_change, which puts it into effect. draw_options reads prefs
 * afresh, so a change shows in the same frame.
 */
#include "tunnelix/options.h"

#include <allegro.h>

#include "tunnelix/attract.h"
#include "tunnelix/cues.h"
#include "tunnelix/frame.h"
#include "tunnelix/items.h"
#include "shell/input.h"
#include "shell/pages.h"
#include "tunnelix/prefs.h"
#include "tunnelix/resources.h"
#include "tunnelix/rules.h"
#include "tunnelix/sound.h"
#include "shell/timing.h"

static const int row_top[ROW_COUNT] = {124, 164, 204, 244, 284, 344};

int options_row_at(int x, int y)
{
    if (x < 221 || x > 419)
        return ROW_NONE;
    static const int lo[ROW_COUNT] = {125, 165, 205, 245, 285, 345};
    static const int hi[ROW_COUNT] = {155, 195, 235, 275, 315, 385};
    for (int r = 0; r < ROW_COUNT; r++)
        if (y >= lo[r] && y <= hi[r])
            return r;
    return ROW_NONE;
}

int options_row_after(int row, bool down)
{
    // Adding ROW_COUNT - 1 steps back by one without a negative operand, whose remainder would be
    // negative: from row 0 of six, 5 % 6 gives 5.
    return down ? (row + 1) % ROW_COUNT : (row + ROW_COUNT - 1) % ROW_COUNT;
}

int options_row_pointer_y(int row)
{
    // Each value lies inside its row's range in options_row_at; otherwise the moved pointer would
    // not select the row it was sent to.
    static const int y[ROW_COUNT] = {130, 170, 210, 250, 290, 350};
    return row >= 0 && row < ROW_COUNT ? y[row] : 180;
}

// The result tells whether the row holds a setting; Exit and ROW_NONE change nothing and give
// false. The values wrap, so clicks, which can only raise, still reach the lower ones.
bool options_change(int row, bool raise)
{
    switch (row) {
    case ROW_MOUSE_SPEED:
        prefs.mouse_speed = raise ? cycle_up(prefs.mouse_speed, 5) : cycle_down(prefs.mouse_speed, 5);
        return true;
    case ROW_BRIGHTNESS:
        prefs.brightness = raise ? cycle_up(prefs.brightness, 7) : cycle_down(prefs.brightness, 7);
        return true;
    case ROW_EFFECTS:
        prefs.effects_volume =
            raise ? volume_raised(prefs.effects_volume) : volume_lowered(prefs.effects_volume);
        return true;
    case ROW_MUSIC:
        prefs.music_volume =
            raise ? volume_raised(prefs.music_volume) : volume_lowered(prefs.music_volume);
        return true;
    case ROW_DIFFICULTY:
        prefs.difficulty = raise ? cycle_up(prefs.difficulty, 2) : cycle_down(prefs.difficulty, 2);
        return true;
    default:
        return false;
    }
}

// What a change does beyond the stored value: heard, seen or felt at once.
static void apply_change(int row)
{
    if (row == ROW_MOUSE_SPEED)
        set_mouse_speed(prefs.mouse_speed, prefs.mouse_speed);
    else if (row == ROW_BRIGHTNESS)
        apply_palette(frame.game_palette);
    else if (row == ROW_MUSIC)
        music_unmute(prefs.music_volume);
    cue(FX_CLICK2, 1000);
}

static void value_blocks(BITMAP *page, int count, int x, int y)
{
    // Blocks are 8 wide with 2 between them: three from x = 332 cover 332-339, 342-349 and
    // 352-359. A count of 0 draws none.
    for (int i = 0; i < count; i++)
        rectfill(page, x + 10 * i, y, x + 7 + 10 * i, y + 20, 192);
}

static void draw_options(BITMAP *page, int selected, int pulse)
{
    static const char *const labels[ROW_COUNT] = {"Mouse Speed", "Brightness", "Effects Vol",
                                                  "Music Vol",   "Difficulty", "Exit"};
    static const int label_x[ROW_COUNT] = {230, 230, 230, 230, 230, 308};
    static const int label_y[ROW_COUNT] = {130, 170, 210, 250, 290, 350};
    for (int r = 0; r < ROW_COUNT; r++)
        draw_menu_band(page, row_top[r], selected == r);
    for (int r = 0; r < ROW_COUNT; r++)
        draw_menu_label(page, labels[r], label_x[r], label_y[r], selected == r, pulse);

    const char *mode = pages.fliptype == FLIP_MEMORY ? "double buffer (safe)"
                                                     : "pageflip mode (default)";
    textout_ex(page, item_font(), mode, 228, 388, 82, -1);

    value_blocks(page, prefs.mouse_speed, 362, 130);
    value_blocks(page, prefs.brightness, 332, 170);
    // The volume steps end one short of a multiple of 32, so 1 is added before dividing: 31 gives
    // one block, 223 seven, 255 eight and 0 none.
    value_blocks(page, (prefs.effects_volume + 1) / 32, 332, 210);
    value_blocks(page, (prefs.music_volume + 1) / 32, 332, 250);
    static const char *const difficulty[3] = {"easy", "medium", "hard"};
    // An index outside 0-2 would read past the table, so such a value shows as medium.
    const char *d = difficulty[prefs.difficulty >= 0 && prefs.difficulty <= 2 ? prefs.difficulty : 1];
    textout_ex(page, item_font(), d, 334, 290, 0, -1);
    textout_ex(page, item_font(), d, 332, 288, 192, -1);
}

void options_screen()
{
    music_start(1, prefs.music_volume);
    const RGB *base = item_palette(ITEM_MENU_PALETTE);
    if (base)
        make_menu_palette(base, frame.game_palette);
    apply_palette(frame.game_palette);

    timing.tick_count = 0;
    MenuPointer pointer{};
    int selected = ROW_NONE, pulse = 0;
    Latch click_latch, up_latch, down_latch, left_latch, right_latch;
    wait_mouse_release(MOUSE_LEFT);

    for (;;) {
        // The count is taken and zeroed in one step, so a tick arriving in between is not lost.
        const int n = timing.tick_count.exchange(0);
        if (n > 0) {
            int index;
            BITMAP *page = menu_frame_begin(pointer, n, &index);
            // Read once, so that the row test and the drawn pointer agree even if the mouse moves
            // during the frame.
            const int px = mouse_x, py = mouse_y;

            const int now = options_row_at(px, py);
            if (now != ROW_NONE && now != selected && prefs.effects_volume != 0)
                cue(FX_CLICK2, 1000);
            selected = now;

            const bool up = latch_press(up_latch, key[KEY_UP]);
            const bool down = latch_press(down_latch, key[KEY_DOWN]);
            if (up || down) {
                if (selected == ROW_NONE) {
                    position_mouse(400, 180);
                } else {
                    const int to = options_row_after(selected, down);
                    position_mouse(400, options_row_pointer_y(to));
                    cue(FX_CLICK2, 1000);
                }
            }

            // All three latches are stepped before any result is tested; inside the || below, a
            // click would skip the Right key's latch.
            const bool click = latch_press(click_latch, mouse_b & MOUSE_LEFT);
            const bool left = latch_press(left_latch, key[KEY_LEFT]);
            const bool right = latch_press(right_latch, key[KEY_RIGHT]);
            int change = 0;
            if (click || right)
                change = 1;
            else if (left)
                change = -1;
            if (change && options_change(selected, change > 0))
                apply_change(selected);

            acquire_bitmap(page);
            draw_options(page, selected, pulse);
            pulse = pulse_next(pulse);
            menu_pointer_draw(page, pointer, index, px, py);
            release_bitmap(page);
            if (res.display_switched) {
                clear_pages();
                res.display_switched = 0;
            }
        }
        if (key[KEY_ESC])
            break;
        if (choose_down() && selected == ROW_EXIT) {
            cue(FX_CLICK1, 1000);
            break;
        }
        if (n == 0)
            idle_rest();
    }
    music_stop();
}
