#include "tunnelix/screen_options.h"

#include <allegro.h>

#include "shell/input.h"
#include "shell/pages.h"
#include "shell/quit.h"
#include "tunnelix/data_items.h"
#include "tunnelix/display.h"
#include "tunnelix/menu.h"
#include "tunnelix/prefs.h"
#include "tunnelix/sound.h"
#include "tunnelix/sound_cues.h"

namespace tunnelix {

// The rows in ROW_* order; Exit's band is taller and its label centred.
static const MenuRow option_rows[ROW_COUNT] = {
    {124, 125, 155, "Mouse Speed", 230, 130, 130},
    {164, 165, 195, "Brightness", 230, 170, 170},
    {204, 205, 235, "Effects Vol", 230, 210, 210},
    {244, 245, 275, "Music Vol", 230, 250, 250},
    {284, 285, 315, "Difficulty", 230, 290, 290},
    {344, 345, 385, "Exit", 308, 350, 350},
};
enum { NO_ROW_POINTER_Y = 180 };
enum { VALUE_X = 332 };  // left edge of the values beside the labels
// An empty place of a value's meter: a mid cream that reads on the bands.
enum { EMPTY_PLACE = MENU_CREAM + 12 };
// How many blocks each meter can hold.
enum { SPEED_PLACES = 5, BRIGHTNESS_PLACES = 7, VOLUME_PLACES = 8 };

int options_row_at(int x, int y)
{
    return menu_row_at(option_rows, ROW_COUNT, x, y);
}

int options_row_after(int row, bool down)
{
    return menu_row_after(row, ROW_COUNT, down);
}

int options_row_pointer_y(int row)
{
    return row >= 0 && row < ROW_COUNT ? option_rows[row].pointer_y : NO_ROW_POINTER_Y;
}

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
        apply_palette(display.palette);
    else if (row == ROW_MUSIC)
        music_unmute(prefs.music_volume);
    cue(FX_SELECT, 1000);
}

// A value's blocks, then the outlines of the places it could still fill,
// so that a value of 0 shows an empty meter rather than nothing.
static void value_blocks(BITMAP *page, int count, int places, int x, int y)
{
    for (int i = 0; i < places; i++) {
        const int left = x + 10 * i;
        if (i < count)
            rectfill(page, left, y, left + 7, y + 20, MENU_VALUE);
        else
            rect(page, left, y, left + 7, y + 20, EMPTY_PLACE);
    }
}

// The presentation mode and each row's value beside the rows.
static void draw_values(BITMAP *page)
{
    const char *mode = pages.fliptype == FLIP_MEMORY ? "double buffer (safe)"
                                                     : "pageflip mode (default)";
    textout_ex(page, item_font(), mode, 228, 388, MENU_LABEL, -1);

    // Values start at VALUE_X on their label's line; Mouse Speed's label is longer.
    const auto label_y = [](int row) { return option_rows[row].label_y; };
    value_blocks(page, prefs.mouse_speed, SPEED_PLACES, VALUE_X + 30, label_y(ROW_MOUSE_SPEED));
    value_blocks(page, prefs.brightness, BRIGHTNESS_PLACES, VALUE_X, label_y(ROW_BRIGHTNESS));
    value_blocks(page, (prefs.effects_volume + 1) / 32, VOLUME_PLACES, VALUE_X,
                 label_y(ROW_EFFECTS));
    value_blocks(page, (prefs.music_volume + 1) / 32, VOLUME_PLACES, VALUE_X,
                 label_y(ROW_MUSIC));
    static const char *const difficulty[3] = {"easy", "medium", "hard"};
    const char *d = difficulty[prefs.difficulty >= 0 && prefs.difficulty <= 2 ? prefs.difficulty : 1];
    // Shadow, then the text two pixels up and left, as the labels are drawn.
    const int y = label_y(ROW_DIFFICULTY);
    textout_ex(page, item_font(), d, VALUE_X + 2, y, 0, -1);
    textout_ex(page, item_font(), d, VALUE_X, y - 2, MENU_VALUE, -1);
}

void options_screen(Starfield &stars)
{
    music_start(1, prefs.music_volume);
    const RGB *base = item_palette(ITEM_MENU_PALETTE);
    if (base)
        make_menu_palette(base, display.palette);
    apply_palette(display.palette);

    Latch click_latch, left_latch, right_latch;
    MenuScreen screen;
    screen.rows = option_rows;
    screen.count = ROW_COUNT;
    screen.none_pointer_y = NO_ROW_POINTER_Y;
    // A click or Right raises the selected row's value, Left lowers it.
    screen.before_rows = [&](BITMAP *, int selected, int, int, int) {
        const bool click = latch_press(click_latch, sampled.buttons & MOUSE_LEFT);
        const bool left = latch_press(left_latch, sampled.key(KEY_LEFT));
        const bool right = latch_press(right_latch, sampled.key(KEY_RIGHT));
        int change = 0;
        if (click || right)
            change = 1;
        else if (left)
            change = -1;
        if (change && options_change(selected, change > 0))
            apply_change(selected);
    };
    screen.after_rows = [](BITMAP *page, int) { draw_values(page); };
    screen.leave = [](int selected) {
        if (sampled.key(KEY_ESC) || quit_requested())
            return true;
        if (choose_down() && selected == ROW_EXIT) {
            cue(FX_CONFIRM, 1000);
            return true;
        }
        return false;
    };
    run_menu_screen(screen, stars);
    music_stop();
}

}  // namespace tunnelix
