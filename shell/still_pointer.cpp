/*
 * Draws a mouse pointer over a screen shown through two pages, saving what it covers on each page
 * apart. A step restores the draw page, saves the new spot, draws and presents; hiding restores
 * both pages.
 */
#include "shell/still_pointer.h"

#include "shell/pages.h"

bool still_pointer_open(StillPointer &p, RLE_SPRITE *sprite, int hot_x, int hot_y)
{
    still_pointer_close(p);
    p = StillPointer{};
    if (!sprite)
        return true;
    for (BITMAP *&u : p.under) {
        u = create_bitmap_ex(8, sprite->w, sprite->h);
        if (!u) {
            still_pointer_close(p);
            return false;
        }
    }
    // Set only once both save areas exist, so the close after a failure above restores nothing.
    p.sprite = sprite;
    p.hot_x = hot_x;
    p.hot_y = hot_y;
    return true;
}

static BITMAP *page_of(int index)
{
    return index == 0 ? pages.first_page : pages.second_page;
}

static void take_off(StillPointer &p, int index)
{
    BITMAP *page = page_of(index);
    if (p.shown[index] && page)
        blit(p.under[index], page, 0, 0, p.x[index], p.y[index], p.sprite->w, p.sprite->h);
    p.shown[index] = false;
}

void still_pointer_step(StillPointer &p, int mx, int my)
{
    if (!p.sprite)
        return;
    if (mx == p.drawn_x && my == p.drawn_y)
        return;
    const int i = draw_page_index();
    BITMAP *page = pages.draw_page;
    // The old pointer must come off before the new spot is saved, or an overlap would save part of
    // it.
    take_off(p, i);
    p.x[i] = mx - p.hot_x;
    p.y[i] = my - p.hot_y;
    blit(page, p.under[i], p.x[i], p.y[i], 0, 0, p.sprite->w, p.sprite->h);
    draw_rle_sprite(page, p.sprite, p.x[i], p.y[i]);
    p.shown[i] = true;
    p.drawn_x = mx;
    p.drawn_y = my;
    show_page(SHOW_PRESENT);
}

void still_pointer_hide(StillPointer &p)
{
    if (!p.sprite)
        return;
    take_off(p, 0);
    take_off(p, 1);
    // Forgets the position, so the next step draws even if the mouse has not moved.
    p.drawn_x = p.drawn_y = -1;
}

void still_pointer_close(StillPointer &p)
{
    // Hiding reads the save areas, so it comes before they are freed. The sprite itself is not
    // freed here.
    if (p.sprite)
        still_pointer_hide(p);
    for (BITMAP *&u : p.under) {
        if (u)
            destroy_bitmap(u);
        u = nullptr;
    }
    p.sprite = nullptr;
}
