#include "shell/dirty_rects.h"

void dirty_rects_reset(DirtyRects &d, int capacity, int pixel_capacity)
{
    d = DirtyRects{};
    d.capacity = capacity;
    d.pixel_capacity = pixel_capacity;
    d.current.reserve(capacity);
    d.older.reserve(capacity);
    d.current_pixels.reserve(pixel_capacity);
    d.older_pixels.reserve(pixel_capacity);
}

void dirty_record(DirtyRects &d, int x, int y, int w, int h)
{
    if ((int)d.current.size() < d.capacity)
        d.current.push_back(DirtyRect{x, y, w, h});
}

void dirty_record_pixel(DirtyRects &d, int x, int y)
{
    if ((int)d.current_pixels.size() < d.pixel_capacity)
        d.current_pixels.push_back(DirtyPixel{x, y});
}

static void swap_lists(DirtyRects &d)
{
    d.older.swap(d.current);
    d.current.clear();
    d.older_pixels.swap(d.current_pixels);
    d.current_pixels.clear();
}

void dirty_restore(DirtyRects &d, BITMAP *page, BITMAP *background)
{
    acquire_bitmap(page);
    for (const DirtyRect &r : d.older)
        blit(background, page, r.x, r.y, r.x, r.y, r.w, r.h);
    for (const DirtyPixel &p : d.older_pixels) {
        const int c = getpixel(background, p.x, p.y);
        if (c >= 0)
            putpixel(page, p.x, p.y, c);
    }
    release_bitmap(page);
    swap_lists(d);
}

void dirty_fill(DirtyRects &d, BITMAP *page, int colour)
{
    acquire_bitmap(page);
    for (const DirtyRect &r : d.older)
        rectfill(page, r.x, r.y, r.x + r.w, r.y + r.h, colour);
    for (const DirtyPixel &p : d.older_pixels)
        putpixel(page, p.x, p.y, colour);
    release_bitmap(page);
    swap_lists(d);
}
