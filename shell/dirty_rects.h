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

// A picture a screen draws first in every frame and that often stays where
// it was (a block at rest): planned before the erase, so that a picture the
// page already shows at the same place, with nothing erased or drawn before
// it over it, is kept (neither erased nor drawn again). Drawing still goes
// through every planned picture in order and skips the kept ones.
struct DirtyItem {
    const void *picture;
    int x, y, w, h;
    bool kept;
};

struct DirtyRects {
    std::vector<DirtyRect> current;  // recorded while drawing this frame
    std::vector<DirtyRect> older;    // recorded by the previous frame (the other page)
    int capacity = 0;                // most rectangles one frame records
    std::vector<DirtyPixel> current_pixels;
    std::vector<DirtyPixel> older_pixels;
    int pixel_capacity = 0;          // most single pixels one frame records
    std::vector<DirtyItem> planned;       // the coming frame's pictures, until the erase
    std::vector<DirtyItem> current_items; // this frame's, with what is kept
    std::vector<DirtyItem> older_items;   // the previous frame's (the other page)
};

// All lists empty, room for `capacity` rectangles and `pixel_capacity`
// single pixels a frame.
void dirty_rects_reset(DirtyRects &d, int capacity, int pixel_capacity = 0);

// Past the capacity nothing more is recorded (and later left unerased).
void dirty_record(DirtyRects &d, int x, int y, int w, int h);
void dirty_record_pixel(DirtyRects &d, int x, int y);

// Plans the coming frame's next picture, before dirty_restore. Planned
// pictures are drawn before anything else of the frame, in planned order.
void dirty_plan(DirtyRects &d, const void *picture, int x, int y, int w, int h);
// Whether planned picture `index` (this frame's, after dirty_restore) is
// kept: the page shows it already and it must not be drawn again.
bool dirty_kept(const DirtyRects &d, int index);

// Copies `background` into `page` under every rectangle and pixel of the
// older lists and every picture of that frame that is not kept, then the
// current lists become the older ones and recording starts afresh (the
// planned pictures are this frame's).
void dirty_restore(DirtyRects &d, BITMAP *page, BITMAP *background);

// The same, but fills each older rectangle with `colour`, corners inclusive
// ((x, y) to (x + w, y + h)), and each pixel, for screens drawn over plain
// black.
void dirty_fill(DirtyRects &d, BITMAP *page, int colour);
