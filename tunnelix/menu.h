// What the title menu and the options screen share: their palette, the
// star field behind them, rows of bands with pulsing labels, and the loop
// that runs a screen of such rows.
#pragma once

#include <allegro.h>

#include <functional>

#include "shell/starfield.h"

namespace tunnelix {

// The menu palette: `base` with four ramps of 32 over 64-191, black to
// bright, that the star field runs along and the bands draw from, and two
// single colours.
enum {
    MENU_CREAM = 64,   // stars, labels and small text
    MENU_GOLD = 96,    // stars
    MENU_EMBER = 128,  // stars, the chosen band
    MENU_EARTH = 160,  // stars, the other bands
    MENU_VALUE = 192,  // option values, the first credit line
    MENU_NAME = 193    // the second credit line
};
// Entries the menu screens draw with.
enum {
    MENU_LABEL = MENU_CREAM + 18,      // a label; the chosen one pulses from...
    MENU_LABEL_LIT = MENU_CREAM + 20,  // ...here up by the pulse table's values
    MENU_BAND_CHOSEN = MENU_EMBER + 15, // a band's top line; line s adds s / 2
    MENU_BAND_OTHER = MENU_EARTH + 15,
    MENU_BAND_OPENING = MENU_EARTH + 10 // a band opening to half-height h adds h
};
void make_menu_palette(const RGB *base, RGB *out);

// Single stars in four ramps of 32 from entry 64, a shade per 64 of depth.
extern const StarLook TUNNELIX_STARS;

// One row of a menu screen: its band, the lines a click selects it on, its
// label and where Up and Down put the pointer for it.
struct MenuRow {
    int top;              // first line of the band (MENU_BAND_LINES high)
    int hit_top, hit_bottom;
    const char *label;
    int label_x, label_y;
    int pointer_y;
};
// Every band spans these columns; a click inside all but the first selects its row.
enum { MENU_BAND_LEFT = 220, MENU_BAND_RIGHT = 419, MENU_BAND_LINES = 33 };
enum { MENU_HIT_LEFT = MENU_BAND_LEFT + 1, MENU_HIT_RIGHT = MENU_BAND_RIGHT, MENU_POINTER_X = 400 };

// The row under (x, y), or -1.
int menu_row_at(const MenuRow *rows, int count, int x, int y);
// The row Up or Down moves to; the rows wrap around.
int menu_row_after(int row, int count, bool down);
// Every band, then every label; row `selected` (-1: none) green and pulsing.
void draw_menu_rows(BITMAP *page, const MenuRow *rows, int count, int selected, int pulse);

// A band of a menu row (33 lines from `top`), green when selected.
void draw_menu_band(BITMAP *page, int top, bool selected);
// A label with its shadow; the selected one pulses.
void draw_menu_label(BITMAP *page, const char *text, int x, int y, bool selected, int pulse);
// The next step of the selected label's pulse.
int pulse_next(int pulse);

// The pointer drawn on each page, for the menus' erasing.
struct MenuPointer {
    int x[2], y[2];
};
void menu_pointer_draw(BITMAP *page, MenuPointer &p, int index, int x, int y);

// The start of a menu frame after n ticks: presents the last one, erases
// the pointer the new draw page showed two frames ago and moves the stars.
// Returns the draw page; `index` gets its number.
BITMAP *menu_frame_begin(Starfield &stars, MenuPointer &p, int n, int *index);

// A menu screen: its rows and what it adds to the shared loop; the screen's
// own state is what its parts hold.
struct MenuScreen {
    const MenuRow *rows;
    int count;
    int none_pointer_y;  // where Up or Down puts the pointer with no row selected
    // Once a frame, after the pointer (px, py) was sampled and Up and Down
    // handled, before the rows are drawn.
    std::function<void(BITMAP *page, int selected, int ticks, int px, int py)> before_rows;
    // Once a frame, after the rows.
    std::function<void(BITMAP *page, int selected)> after_rows;
    // Every pass, last: true ends the screen.
    std::function<bool(int selected)> leave;
};

// The loop every menu screen shares: the star field, rows under the pointer
// with the hover click, Up and Down, the pulsing label and the pointer.
void run_menu_screen(const MenuScreen &screen, Starfield &stars);

}  // namespace tunnelix
