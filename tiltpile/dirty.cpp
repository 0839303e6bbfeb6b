/*
 * Keeps two lists of what was drawn, used in turn by successive frames, and repairs a page from
 * the background. erase_dirty restores and empties the older list and then makes it the current
 * one, so it has to run before the frame draws; what is drawn next is recorded there.
 */
#include "tiltpile/dirty.h"

Dirty dirty;

void dirty_reset()
{
    dirty.list[0].rects = dirty.list[0].pixels = 0;
    dirty.list[1].rects = dirty.list[1].pixels = 0;
    dirty.current = 0;
}

void record_rect(int x, int y, int w, int h)
{
    DirtyList &l = dirty.list[dirty.current];
    if (l.rects < DIRTY_RECTS)
        l.rect[l.rects++] = DirtyRect{x, y, w, h};
}

void record_pixel(int x, int y)
{
    DirtyList &l = dirty.list[dirty.current];
    if (l.pixels < DIRTY_PIXELS)
        l.pixel[l.pixels++] = DirtyPixel{x, y};
}

void erase_dirty(BITMAP *page, BITMAP *background)
{
    DirtyList &older = dirty.list[1 - dirty.current];
    acquire_bitmap(page);
    for (int i = 0; i < older.rects; i++) {
        const DirtyRect &r = older.rect[i];
        blit(background, page, r.x, r.y, r.x, r.y, r.w, r.h);
    }
    for (int i = 0; i < older.pixels; i++) {
        const DirtyPixel &p = older.pixel[i];
        // getpixel gives -1 outside the bitmap, so pixels recorded beyond the edge are skipped.
        int c = getpixel(background, p.x, p.y);
        if (c >= 0)
            putpixel(page, p.x, p.y, c);
    }
    release_bitmap(page);
    older.rects = older.pixels = 0;
    dirty.current = 1 - dirty.current;
}

void blit_recorded(BITMAP *page, BITMAP *source, int sx, int sy, int x, int y, int w, int h)
{
    masked_blit(source, page, sx, sy, x, y, w, h);
    record_rect(x, y, w, h);
}

void blit_recorded(BITMAP *page, BITMAP *source, int x, int y)
{
    blit_recorded(page, source, 0, 0, x, y, 64, 64);
}
