// Around the games: the star field, the attract sequence with the flying
// title, the title menu and the credit lines.
#pragma once

#include <allegro.h>

#include "shell/starfield.h"

namespace tunnelix {

// Single stars in four ramps of 32 from entry 64, a shade per 64 of depth.
extern const StarLook TUNNELIX_STARS;

struct TitlePiece {
    int erase_x, erase_y;  // corner of the area erased last
    float x, y, tx, ty;
    int spin;              // 255 down to 0 as it settles
    int picture;           // item number, -1 until it appears
};

struct Band {
    int y;
    int bounce;  // index into the bounce table, -1 while closed
};

// The title menu's rows; the attract sequence opens their bands.
enum { MENU_ROWS = 4 };

struct Attract {
    Starfield stars;
    TitlePiece pieces[8];
    Band bands[MENU_ROWS];
    int frame;    // frame counter of the sequence, from -100
};

extern Attract attract;

// Frees the star field and puts the pieces and bands to their start.
void attract_reset();

enum { BOUNCE_LAST = 132 };
extern const int bounce_table[BOUNCE_LAST + 1];

// Title pieces and bands at their start values.
void title_start();
// The frame-counted events of the sequence: pieces appear and settle,
// bands open.
void title_events(int f);
// Moves the pieces with a picture n ticks toward their targets.
void title_pieces_move(int n);

// 0 when it ends by itself or is skipped, -1 when the datafile or the
// star field cannot be made.
int attract_sequence();

enum { MENU_IDLE = 0, MENU_START = 1, MENU_OPTIONS = 2, MENU_SCORES = 3, MENU_EXIT = 4 };

// The menu item under the pointer, 0 for none.
int menu_item_at(int x, int y);
// Where Up or Down moves the selection (1-4; from none to none: 0).
int menu_item_after(int item, bool down);
extern const int menu_pointer_y[5];

int main_menu();

// The six credit lines, the first `count` of them.
void draw_credits(BITMAP *page, int count);
extern const char *const credit_lines[6];

// The title pictures where the flying pieces come to rest.
void draw_title_at_rest(BITMAP *page);

// The pointer drawn on each page, for the menus' erasing.
struct MenuPointer {
    int x[2], y[2];
};
void menu_pointer_draw(BITMAP *page, MenuPointer &p, int index, int x, int y);

// The start of a menu frame after n ticks: presents the last one, erases
// the pointer the new draw page showed two frames ago and moves the stars.
// Returns the draw page; `index` gets its number.
BITMAP *menu_frame_begin(MenuPointer &p, int n, int *index);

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

// A menu screen: its rows and what it adds to the shared loop.
struct MenuScreen {
    const MenuRow *rows;
    int count;
    int none_pointer_y;  // where Up or Down puts the pointer with no row selected
    // Once a frame, after the pointer (px, py) was sampled and Up and Down
    // handled, before the rows are drawn.
    void (*before_rows)(BITMAP *page, int selected, int ticks, int px, int py);
    // Once a frame, after the rows.
    void (*after_rows)(BITMAP *page, int selected);
    // Every pass: a result ends the loop, -1 stays.
    int (*leave)(int selected);
};

// The loop every menu screen shares: star field, rows under the pointer
// with the hover click, Up and Down, the pulsing label and the pointer;
// returns what `leave` returned.
int run_menu_screen(const MenuScreen &screen);

// A band of a menu row (33 lines from `top`), green when selected.
void draw_menu_band(BITMAP *page, int top, bool selected);
// A label with its shadow; the selected one pulses.
void draw_menu_label(BITMAP *page, const char *text, int x, int y, bool selected, int pulse);
// The next step of the selected label's pulse.
int pulse_next(int pulse);

}  // namespace tunnelix
