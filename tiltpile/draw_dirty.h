// tiltpile's dirty lists (shell/dirty_rects.h) at the sizes its busiest
// frame needs: the board, queue, HUD and pointer as rectangles, every
// particle as a pixel.
#pragma once

#include <allegro.h>

#include "shell/dirty_rects.h"

namespace tiltpile {

enum { DIRTY_RECTS = 1000, DIRTY_PIXELS = 6001 };

extern DirtyRects dirty;

void dirty_reset();  // both lists empty

// The game's list: past its room nothing more is recorded.
void record_rect(int x, int y, int w, int h);
void record_pixel(int x, int y);

// Restores `background` under everything of the older lists into `page`,
// then makes the current lists the older ones.
void erase_dirty(BITMAP *page, BITMAP *background);

// Masked blit of a w x h area of `source` from (sx, sy) to (x, y) of `page`,
// recording the destination rectangle.
void blit_recorded(BITMAP *page, BITMAP *source, int sx, int sy, int x, int y, int w, int h);
// The usual case: a whole 64x64 picture.
void blit_recorded(BITMAP *page, BITMAP *source, int x, int y);

}  // namespace tiltpile
