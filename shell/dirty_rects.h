// Dirty lists: what a frame drew (rectangles, and single pixels for
// screens that draw particles), so that the frame drawn two presents later
// on the same page (both presentation modes alternate two pages) can erase
// exactly that first instead of redrawing the whole screen. A screen owns
// one DirtyRects and sizes it for its worst frame; what does not fit is
// dropped (and then left unerased), never written past the lists.
#pragma once

#include <allegro.h>

#include <vector>

struct DirtyRect {
    int x, y, w, h;
};

struct DirtyPixel {
    int x, y;
};

struct DirtyRects {
    std::vector<DirtyRect> current;  // recorded while drawing this frame
    std::vector<DirtyRect> older;    // recorded by the previous frame (the other page)
    int capacity = 0;                // most rectangles one frame records
    std::vector<DirtyPixel> current_pixels;
    std::vector<DirtyPixel> older_pixels;
    int pixel_capacity = 0;          // most single pixels one frame records
};

// All lists empty, room for `capacity` rectangles and `pixel_capacity`
// single pixels a frame.
void dirty_rects_reset(DirtyRects &d, int capacity, int pixel_capacity = 0);

// Past the capacity nothing more is recorded (and later left unerased).
void dirty_record(DirtyRects &d, int x, int y, int w, int h);
void dirty_record_pixel(DirtyRects &d, int x, int y);

// Copies `background` into `page` under every rectangle and pixel of the
// older lists, then the current lists become the older ones and recording
// starts afresh.
void dirty_restore(DirtyRects &d, BITMAP *page, BITMAP *background);

// The same, but fills each older rectangle with `colour`, corners inclusive
// ((x, y) to (x + w, y + h)), and each pixel, for screens drawn over plain
// black.
void dirty_fill(DirtyRects &d, BITMAP *page, int colour);
