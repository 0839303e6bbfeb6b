/*
 * Binds the shared dirty-list routines to one global pair of lists, so that callers need not pass
 * it; dirty_reset gives it its limits and therefore comes before the first recording.
 */
#include "tiltpile/draw_dirty.h"

namespace tiltpile {

DirtyRects dirty;

void dirty_reset()
{
    dirty_rects_reset(dirty, DIRTY_RECTS, DIRTY_PIXELS);
}

void record_rect(int x, int y, int w, int h)
{
    dirty_record(dirty, x, y, w, h);
}

void record_pixel(int x, int y)
{
    dirty_record_pixel(dirty, x, y);
}

void erase_dirty(BITMAP *page, BITMAP *background)
{
    dirty_restore(dirty, page, background);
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

}  // namespace tiltpile
