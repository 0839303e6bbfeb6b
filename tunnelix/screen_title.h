// The attract sequence with the flying title, and the title menu with the
// credit lines; both over the star field the sequence makes.
#pragma once

#include <allegro.h>

#include "shell/starfield.h"

namespace tunnelix {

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

// The title menu's rows, top to bottom; the attract sequence opens their bands.
enum { TITLE_ROW_START, TITLE_ROW_OPTIONS, TITLE_ROW_SCORES, TITLE_ROW_EXIT, TITLE_ROWS };

// The attract sequence's own state, made by the sequence for one run.
struct Attract {
    TitlePiece pieces[8];
    Band bands[TITLE_ROWS];
    int frame;    // frame counter of the sequence, from -100
};

enum { BOUNCE_LAST = 132 };
extern const int bounce_table[BOUNCE_LAST + 1];

// The title pieces and bands at their start values.
Attract title_start();
// The frame-counted events of the sequence: pieces appear and settle,
// bands open.
void title_events(Attract &a, int f);
// Moves the pieces with a picture n ticks toward their targets.
void title_pieces_move(Attract &a, int n);

// Loads the datafile the first time, makes a new star field in `stars` and
// plays the sequence until it ends by itself or is skipped; false when the
// datafile or the star field cannot be made.
bool attract_sequence(Starfield &stars);

// What the title menu is left with: a minute without the pointer moving,
// or a row chosen.
enum class MenuChoice { IDLE, START, OPTIONS, SCORES, EXIT };

// The title row under the pointer, or -1.
int title_row_at(int x, int y);
// The row Up or Down moves to; the rows wrap around.
int title_row_after(int row, bool down);
// Where the keys put the pointer for a row.
int title_row_pointer_y(int row);

// The title menu over the attract sequence's stars.
MenuChoice main_menu(Starfield &stars);

// The six credit lines, the first `count` of them.
void draw_credits(BITMAP *page, int count);
extern const char *const credit_lines[6];

// The title pictures where the flying pieces come to rest.
void draw_title_at_rest(BITMAP *page);

}  // namespace tunnelix
