// The options screen: a column of bars over the star field, each stepping
// one setting per click.
#pragma once

#include <allegro.h>

#include <string>

namespace kegway {

enum OptionRow {
    ROW_LEVELS,
    ROW_MOUSE_SPEED,
    ROW_MUSIC_VOLUME,
    ROW_EFFECTS_VOLUME,
    ROW_BACK_BRIGHT,
    ROW_PATH_BRIGHT,
    ROW_BARREL_BRIGHT,
    ROW_POINTER_BRIGHT,
    ROW_PANEL_BRIGHT,
    ROW_TEXT_BRIGHT,
    ROW_OK,
    OPTION_ROWS,
    ROW_NONE = -1
};

enum {
    BAR_X = 200,        // bars are hit right of this, up to BAR_X + BAR_W - 1
    BAR_W = 240,
    BAR_H = 30,
    BAND_PITCH = 34,    // a bar's band in the panel bitmaps starts at 34 x row
    PANEL_H = 370,
    VOLUME_STEP = 32,
    VOLUME_MAX = 255,
    MOUSE_SPEED_MAX = 5,
    BRIGHTNESS_MAX = 7
};

struct OptionRowInfo {
    const char *label;
    int top;  // screen y of the bar's top edge
};

extern const OptionRowInfo option_rows[OPTION_ROWS];

struct Options {
    BITMAP *panel = nullptr;     // the bars as they normally look
    BITMAP *panel_lit = nullptr; // the same, hovered
    std::string set_title;       // title of the set in use, as read
    bool latched = false;        // a held button acts once
    int pointer_x[2] = {0, 0};   // pointer drawn by the last two frames
    int pointer_y[2] = {0, 0};
    PALETTE palette;
    int yellow = 0;
};

extern Options options;

void options_reset();

// The bar under (x, y), or ROW_NONE.
int options_row_at(int x, int y);

// The next value of a setting after a click on its bar.
int volume_step(int v);
int mouse_speed_step(int v);
int brightness_step(int v);

// The options palette: the title palette with a grey and a yellow ramp.
void options_palette_build(PALETTE pal, const RGB *title_palette);
// Draws both panels (each BAR_W x PANEL_H) in the font `f`.
void options_panels_draw(BITMAP *panel, BITMAP *panel_lit, FONT *f);
// Makes the hovered panel from the normal one (bar ramp to red, label
// shading to grey) and turns the normal panel's labels yellow.
void options_panel_highlight(BITMAP *panel, BITMAP *panel_lit);

// Draws one frame of the screen on `page` with the pointer at (mx, my);
// `ticks` moves the star field.
void options_draw(BITMAP *page, int ticks, int mx, int my);
// Applies a click on `row` (never ROW_NONE); false when it leaves the screen.
bool options_click(int row);

// The Options button: steps the settings and writes them on leaving.
void options_screen();

}  // namespace kegway
