// The level screen: a background picture holding the playfield as it
// stands, and frames that draw everything moving over it and erase it again
// two frames later from the dirty-rectangle lists (each page its own).
// Drawing only reads the playfield; it keeps its own bookkeeping here.
#pragma once

#include <allegro.h>

#include <string>
#include <vector>

#include "kegway/rules.h"
#include "kegway/tileset.h"
#include "shell/dirty_rects.h"
#include "shell/pages.h"

namespace kegway {

enum {
    DIRTY_CAPACITY = 2000,   // rectangles one frame may record
    CLOCK_SHEET_SIZE = 256,  // 16 x 16 pictures of 16 x 16 pixels
    CLOCK_PICTURE = 16,
    CLOCK_PICTURES = 256,
    CLOCK_OFFSET = 25,       // the sector's corner from the cell's corner
    START_CLOCK_SPAN = 600,  // ticks a start's full clock stands for
    END_CLOCK_SPAN = 1800,
    PAUSE_BOX_FRAMES = 4,    // frames that erase the pause box after resuming
    SCORE_LIMIT = 9999999,   // scores above this show as "CLOCKED"
    PLAYFIELD_LAST_X = 728   // cells whose box starts further right are not drawn
};

// Where the pause box lies (the screen's centre +-64, +-32).
enum { PAUSE_X = 256, PAUSE_Y = 208, PAUSE_W = 130, PAUSE_H = 66 };
#define PAUSE_HINT "F1 to resume"

struct LevelDraw {
    BITMAP *background;    // the playfield as it stands, screen-sized
    BITMAP *clock_sheet;   // CLOCK_PICTURES clock pictures
    DirtyRects dirty;
    int pending_x, pending_y;  // a repainted cell still owed to the other page; x -1: none
    BITMAP *pending_page;      // the page it was copied to
    int red, yellow, green;    // palette entries nearest to those colours
    bool paused;               // the pause the last frame showed
    int pause_box;             // above 0 while paused; -4..0 while its area is erased
    BITMAP *text_picture;      // where a text is outlined before it goes onto the page
};

extern LevelDraw level_draw;

// Frees the bitmaps and lists, then value-initialises (no pending copy).
void level_draw_reset();

// Creates the background and the clock sheet (with its pictures) and empties
// both lists; false when a bitmap cannot be had.
bool level_draw_open();

// The red, yellow and green of texts and clocks: the entries nearest to
// them in the palette on show, which the clock pictures take on.
void level_draw_colours();

// Everything one frame shows.
struct FrameView {
    const Playfield *pf;
    const Tileset *tileset;
    int mouse_x, mouse_y;
    OutlineChoice outline;  // the outline cursor_outline chose for the mouse's cell
    int record_score;       // the score shows in red above this
    bool paused;            // the pause box shows; once resumed, its area is erased
};

// Every cell's background, path and overlay, then the panel.
void draw_playfield(BITMAP *bmp, const Level &level, const Tileset &t);

// After a path change: the cell's layers into the background, its box onto
// `page`, and that box remembered for the other page.
void repaint_cell(const Level &level, const Tileset &t, CellPos cell, BITMAP *page);

// Picture m is a disc sector of m/256 of a turn in colour 255 with a small
// cross cut out at its centre.
void build_clock_sheet(BITMAP *sheet);
// Rows 0-63 red, 64-127 yellow, the rest green.
void colour_clock_sheet(BITMAP *sheet, int red, int yellow, int green);

// Which clock picture a record shows (CLOCK_PICTURES lies off the sheet).
int clock_picture(int time_left, bool end);
// A record's clock is showing (its count moves to the corner then).
bool clock_showing(const Point &p, bool end);
std::string score_text(int score);

// The frame into `page`, without presenting it.
void draw_frame_into(BITMAP *page, const FrameView &v);
// The cells in `repaints` (which it empties), then the frame into the draw
// page, presented.
void draw_frame(const FrameView &v, std::vector<CellPos> &repaints);

}  // namespace kegway
