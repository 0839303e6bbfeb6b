// Drawing of a game frame into the draw page, from the game's state alone.
// Everything drawn is recorded in the frame's dirty lists, except the dust
// pile, which only grows.
#pragma once

#include <allegro.h>

#include "shell/dirty_rects.h"
#include "tiltpile/game.h"

namespace tiltpile {

// Where the board stands on the screen: cell (r, c) has its corner at
// (BOARD_X + 64c + 32(r mod 2), BOARD_Y + 64r).
enum { BOARD_X = 64, BOARD_Y = 20 };
constexpr int cell_screen_x(int row, int column)
{
    return BOARD_X + CELL * column + (CELL / 2) * (row % 2);
}
constexpr int cell_screen_y(int row)
{
    return BOARD_Y + CELL * row;
}
// The queue stands along the top edge, where a dropped block starts its fall.
static_assert(cell_screen_y(TOP_ROW) == DROP_FALL, "a dropped block starts where the queue stands");

struct Art {
    BITMAP *block[4][4];  // [colour][shape]: the shape pictures moved into each ramp
    PALETTE palette;      // the game palette built from the datafile
};

extern Art art;

// Fills `pal` from the datafile's palettes and block intensities.
void build_palette(RGB *pal);
// Makes the 16 block pictures; -1 when one cannot be made.
int art_open();
void art_close();

enum { HUD_W = 152, HUD_H = 100 };
enum { GRAVITY_X = 20, GRAVITY_Y = 220 };
enum { WARNING_X = 320, WARNING_Y = 420 };  // "No zaps!": centred on x, top line y

// The dirty lists at the sizes a game's busiest frame needs: the board,
// queue, HUD and pointer as rectangles, every particle as a pixel.
enum { DIRTY_RECTS = 1000, DIRTY_PIXELS = 6001 };
DirtyRects game_dirty();

// Masked blit of a whole CELL x CELL picture to (x, y) of `page`,
// recording the rectangle.
void blit_recorded(DirtyRects &dirty, BITMAP *page, BITMAP *source, int x, int y);

// Queue x of entry 0 for a drop timer value.
int queue_x(int drop_timer);

// The blocks of the coming frame (the board's, then the queue's), planned
// before the erase: blocks the draw page already shows, uncovered, stay as
// they are instead of being erased and drawn again.
void plan_blocks(DirtyRects &dirty, const Board &board);
// The whole frame after the erase, in drawing order: the board's and the
// queue's blocks (planned blocks the page keeps are skipped), the outline
// under the pointer, the particles and the pile, the gravity indicator,
// the pointer and the HUD.
void draw_frame(DirtyRects &dirty, const Game &game);
// The pile and every particle of the frame.
void draw_particles(DirtyRects &dirty, const Particles &particles);

// A board with the brass frame of the game's panels.
void draw_plate(BITMAP *page, int left, int top, int right, int bottom, int fill);
// Behind the high-score table: the game's background with a dark board over
// the middle, so the rows read on a quiet ground.
void draw_table_backdrop();

}  // namespace tiltpile
