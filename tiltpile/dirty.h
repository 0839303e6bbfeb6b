// What each frame drew, so that the frame drawn two presents later on the
// same page can restore the background there first.
#pragma once

#include <allegro.h>

enum { DIRTY_RECTS = 1000, DIRTY_PIXELS = 6001 };

struct DirtyRect {
    int x, y, w, h;
};

struct DirtyPixel {
    int x, y;
};

struct DirtyList {
    DirtyRect rect[DIRTY_RECTS];
    int rects;
    DirtyPixel pixel[DIRTY_PIXELS];
    int pixels;
};

struct Dirty {
    DirtyList list[2];
    int current;  // index of the list the frame being drawn records into
};

extern Dirty dirty;

void dirty_reset();  // both lists empty

// Past the lists' room nothing more is recorded (and later left unrestored).
void record_rect(int x, int y, int w, int h);
void record_pixel(int x, int y);

// Restores `background` under everything of the older lists into
// `page`, then makes the current lists the older ones.
void erase_dirty(BITMAP *page, BITMAP *background);

// Masked blit of a w x h area of `source` from (sx, sy) to (x, y) of `page`,
// recording the destination rectangle.
void blit_recorded(BITMAP *page, BITMAP *source, int sx, int sy, int x, int y, int w, int h);
// The usual case: a whole 64x64 picture.
void blit_recorded(BITMAP *page, BITMAP *source, int x, int y);
