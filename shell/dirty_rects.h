// Dirty-rectangle lists: what a frame drew, so that the frame drawn two
// presents later on the same page (both presentation modes alternate two
// pages) can erase exactly that first. A screen owns one DirtyRects.
#pragma once

#include <allegro.h>

#include <vector>

struct DirtyRect {
    int x, y, w, h;
};

struct DirtyRects {
    std::vector<DirtyRect> current;  // recorded while drawing this frame
    std::vector<DirtyRect> older;    // recorded by the previous frame (the other page)
    int capacity = 0;                // most rectangles one frame records
};

// Both lists empty, room for `capacity` rectangles a frame.
void dirty_rects_reset(DirtyRects &d, int capacity);

// Past the capacity nothing more is recorded (and later left unerased).
void dirty_record(DirtyRects &d, int x, int y, int w, int h);

// Copies `background` into `page` under every rectangle of the older list,
// then the current list becomes the older one and recording starts afresh.
void dirty_restore(DirtyRects &d, BITMAP *page, BITMAP *background);

// The same, but fills each older rectangle with `colour`, corners inclusive
// ((x, y) to (x + w, y + h)), for screens drawn over plain black.
void dirty_fill(DirtyRects &d, BITMAP *page, int colour);
