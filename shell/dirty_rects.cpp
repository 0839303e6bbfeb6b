#include "shell/dirty_rects.h"

void dirty_rects_reset(DirtyRects &d, int capacity)
{
    d.current.clear();
    d.older.clear();
    d.capacity = capacity;
    d.current.reserve(capacity);
    d.older.reserve(capacity);
}

void dirty_record(DirtyRects &d, int x, int y, int w, int h)
{
    if ((int)d.current.size() < d.capacity)
        d.current.push_back(DirtyRect{x, y, w, h});
}

static void swap_lists(DirtyRects &d)
{
    d.older.swap(d.current);
    d.current.clear();
}

void dirty_restore(DirtyRects &d, BITMAP *page, BITMAP *background)
{
    acquire_bitmap(page);
    for (const DirtyRect &r : d.older)
        blit(background, page, r.x, r.y, r.x, r.y, r.w, r.h);
    release_bitmap(page);
    swap_lists(d);
}

void dirty_fill(DirtyRects &d, BITMAP *page, int colour)
{
    acquire_bitmap(page);
    for (const DirtyRect &r : d.older)
        rectfill(page, r.x, r.y, r.x + r.w, r.y + r.h, colour);
    release_bitmap(page);
    swap_lists(d);
}
