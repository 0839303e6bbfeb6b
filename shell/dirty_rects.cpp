/*
 * Erases from a page what was put on it two frames ago, copying back only the background that
 * needs it and leaving pictures that have not moved in place. Each frame plans its pictures first,
 * then calls dirty_restore or dirty_fill, and only then draws, asking dirty_kept which pictures to
 * skip and recording whatever else it draws. Both erasing calls end in swap_lists, which ages the
 * lists by one frame, so what is recorded now is erased by the second such call from here.
 */
#include "shell/dirty_rects.h"

// Forgets both frames and the plan as well, so the next dirty_restore erases nothing and keeps no
// picture.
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
    // A full list drops the rectangle. Staying within the reserved capacity means recording never
    // reallocates.
    if ((int)d.current.size() < d.capacity)
        d.current.push_back(DirtyRect{x, y, w, h});
}

void dirty_record_pixel(DirtyRects &d, int x, int y)
{
    if ((int)d.current_pixels.size() < d.pixel_capacity)
        d.current_pixels.push_back(DirtyPixel{x, y});
}

void dirty_plan(DirtyRects &d, const void *picture, int x, int y, int w, int h)
{
    d.planned.push_back(DirtyItem{picture, x, y, w, h, false});
}

// The index counts dirty_plan calls of this frame, and the answer holds only after dirty_restore
// or dirty_fill has moved the plan into current_items. An index out of range gives false.
bool dirty_kept(const DirtyRects &d, int index)
{
    return index >= 0 && index < (int)d.current_items.size() && d.current_items[index].kept;
}

static void swap_lists(DirtyRects &d)
{
    // Swapping instead of copying hands the reserved buffers back and forth. The oldest items end
    // up in planned and are cleared there.
    d.older.swap(d.current);
    d.current.clear();
    d.older_pixels.swap(d.current_pixels);
    d.current_pixels.clear();
    d.older_items.swap(d.current_items);
    d.current_items.swap(d.planned);
    d.planned.clear();
}

namespace {

bool overlap(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh)
{
    // Edges that only touch do not overlap: with ax 0, aw 10 and bx 10, the test 10 < 10 fails.
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

bool overlap(const DirtyItem &a, const DirtyItem &b)
{
    return overlap(a.x, a.y, a.w, a.h, b.x, b.y, b.w, b.h);
}

// Which planned pictures the page keeps from two frames ago. `match[i]` is
// the older picture planned picture i stands on, -1 for none; the older
// pictures matched by a kept one are not erased.
void choose_kept(DirtyRects &d, std::vector<int> &match)
{
    std::vector<DirtyItem> &plan = d.planned;
    const std::vector<DirtyItem> &old = d.older_items;
    match.assign(plan.size(), -1);
    // The same picture at the same place, matched in the same order, so
    // that kept pictures overlap each other as they did.
    size_t from = 0;
    for (size_t i = 0; i < plan.size(); i++) {
        const DirtyItem &p = plan[i];
        for (size_t j = from; j < old.size(); j++) {
            const DirtyItem &o = old[j];
            if (o.picture == p.picture && o.x == p.x && o.y == p.y && o.w == p.w && o.h == p.h) {
                match[i] = (int)j;
                // Later pictures may match only beyond this one. With A, B, C before and B, A, C
                // planned, B takes 1, A finds nothing from 2 on, and C takes 2, so A is drawn
                // again.
                from = j + 1;
                break;
            }
        }
    }
    std::vector<bool> old_kept(old.size(), false);
    for (size_t i = 0; i < plan.size(); i++) {
        plan[i].kept = match[i] >= 0;
        if (plan[i].kept)
            old_kept[match[i]] = true;
    }
    // A kept picture under anything erased or drawn before it is drawn
    // again. The older rectangles and pixels are erased whatever happens.
    for (DirtyItem &p : plan) {
        if (!p.kept)
            continue;
        for (const DirtyRect &r : d.older)
            if (overlap(r.x, r.y, r.w, r.h, p.x, p.y, p.w, p.h)) {
                p.kept = false;
                break;
            }
        if (!p.kept)
            continue;
        for (const DirtyPixel &q : d.older_pixels)
            if (overlap(q.x, q.y, 1, 1, p.x, p.y, p.w, p.h)) {
                p.kept = false;
                break;
            }
    }
    // The old places of pictures just rejected will be erased too, and the loop below must know
    // that before it starts.
    for (size_t i = 0; i < plan.size(); i++)
        if (match[i] >= 0 && !plan[i].kept)
            old_kept[match[i]] = false;
    // Pictures drawn again uncover others; until nothing changes.
    for (bool changed = true; changed;) {
        // Another pass is needed because losing picture 1 erases its old place, which may uncover
        // picture 0, already looked at. It ends because kept only ever turns from true to false.
        changed = false;
        for (size_t i = 0; i < plan.size(); i++) {
            DirtyItem &p = plan[i];
            if (!p.kept)
                continue;
            bool covered = false;
            for (size_t j = 0; j < old.size() && !covered; j++)
                covered = !old_kept[j] && overlap(old[j], p);
            // Only earlier pictures count here, since a later one belongs on top of this one
            // anyway.
            for (size_t j = 0; j < i && !covered; j++)
                covered = !plan[j].kept && overlap(plan[j], p);
            if (covered) {
                p.kept = false;
                old_kept[match[i]] = false;
                changed = true;
            }
        }
    }
    for (size_t i = 0; i < plan.size(); i++)
        if (!plan[i].kept)
            match[i] = -1;
}

}  // namespace

void dirty_restore(DirtyRects &d, BITMAP *page, BITMAP *background)
{
    std::vector<int> match;
    choose_kept(d, match);
    std::vector<bool> old_kept(d.older_items.size(), false);
    for (int m : match)
        if (m >= 0)
            old_kept[m] = true;
    acquire_bitmap(page);
    for (size_t j = 0; j < d.older_items.size(); j++) {
        const DirtyItem &o = d.older_items[j];
        if (!old_kept[j])
            blit(background, page, o.x, o.y, o.x, o.y, o.w, o.h);
    }
    for (const DirtyRect &r : d.older)
        blit(background, page, r.x, r.y, r.x, r.y, r.w, r.h);
    for (const DirtyPixel &p : d.older_pixels) {
        // getpixel gives -1 outside the bitmap, so such a pixel is skipped.
        const int c = getpixel(background, p.x, p.y);
        if (c >= 0)
            putpixel(page, p.x, p.y, c);
    }
    release_bitmap(page);
    swap_lists(d);
}

// Keeps nothing: choose_kept is not run, so the planned pictures stay marked as not kept and all
// must be drawn.
void dirty_fill(DirtyRects &d, BITMAP *page, int colour)
{
    acquire_bitmap(page);
    for (const DirtyItem &o : d.older_items)
        rectfill(page, o.x, o.y, o.x + o.w, o.y + o.h, colour);
    for (const DirtyRect &r : d.older)
        rectfill(page, r.x, r.y, r.x + r.w, r.y + r.h, colour);
    for (const DirtyPixel &p : d.older_pixels)
        putpixel(page, p.x, p.y, colour);
    release_bitmap(page);
    swap_lists(d);
}
