// Drawing of a game frame into the draw page. Everything drawn is recorded
// in the dirty lists, except the dust pile, which only grows.
#pragma once

#include <allegro.h>

namespace tiltpile {

struct Art {
    BITMAP *block[4][4];  // [colour][shape]: the shape pictures moved into each ramp
    PALETTE palette;      // the game palette built from the datafile
};

extern Art art;

void art_reset();  // destroys the block pictures

// Fills `pal` from the datafile's palettes and block intensities.
void build_palette(RGB *pal);
// Makes the 16 block pictures; -1 when one cannot be made.
int art_open();
void art_close();

enum { HUD_W = 152, HUD_H = 100 };
enum { GRAVITY_X = 20, GRAVITY_Y = 220 };
enum { WARNING_X = 320, WARNING_Y = 420 };  // "No zaps!": centred on x, top line y

// Queue x of entry 0 for a drop timer value.
int queue_x(int drop_timer);

// The blocks of the coming frame (the board's, then the queue's), planned
// before erase_dirty: blocks the draw page already shows, uncovered, stay
// as they are instead of being erased and drawn again.
void plan_blocks();
// The board's and the queue's blocks; planned blocks the page keeps are skipped.
void draw_blocks();
void draw_hover(int px, int py);
void draw_particles();
void draw_gravity_indicator();
void draw_pointer(int px, int py);
void draw_hud();

// A board with the brass frame of the game's panels.
void draw_plate(BITMAP *page, int left, int top, int right, int bottom, int fill);
// Behind the high-score table: the game's background with a dark board over
// the middle, so the rows read on a quiet ground.
void draw_table_backdrop();

// The whole frame after erase_dirty, in drawing order.
void draw_frame(int px, int py);

}  // namespace tiltpile
