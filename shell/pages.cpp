#include "shell/pages.h"

#include <cstring>

Pages pages;

void pages_reset()
{
    pages_close();
    pages = Pages{};
}

int fliptype_from_args(int argc, char **argv)
{
    if (argc < 2)
        return FLIP_PAGES;
    if (std::strcmp(argv[1], "-fliptype3") == 0)
        return FLIP_MEMORY;
    if (std::strcmp(argv[1], "-fliptype4") == 0)
        return FLIP_WINDOWED;
    return FLIP_PAGES;
}

static bool create_memory_pages()
{
    pages.fliptype = FLIP_MEMORY;
    pages.first_page = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    pages.second_page = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    pages.draw_page = pages.first_page;
    return pages.first_page && pages.second_page;
}

int pages_open(int requested_fliptype)
{
    int driver = GFX_AUTODETECT;
    pages.fliptype = requested_fliptype;
    if (pages.fliptype == FLIP_WINDOWED) {
        driver = GFX_AUTODETECT_WINDOWED;
        pages.fliptype = FLIP_PAGES;
    }
    pages.first_page = pages.second_page = pages.draw_page = nullptr;
    pages.page_offset = 0;

    set_color_depth(8);
    if (set_gfx_mode(driver, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 2 * SCREEN_HEIGHT) != 0 &&
        set_gfx_mode(driver, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0) != 0)
        return OPEN_NO_MODE;

    if (pages.fliptype == FLIP_PAGES) {
        pages.first_page = create_video_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
        pages.second_page = pages.first_page ? create_video_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT) : nullptr;
        pages.draw_page = pages.first_page;
        if (pages.second_page)
            return OPEN_OK;
        if (pages.first_page)
            destroy_bitmap(pages.first_page);
        pages.first_page = nullptr;
    }
    return create_memory_pages() ? OPEN_OK : OPEN_NO_PAGES;
}

void pages_close()
{
    if (pages.first_page)
        destroy_bitmap(pages.first_page);
    if (pages.second_page)
        destroy_bitmap(pages.second_page);
    pages.first_page = pages.second_page = pages.draw_page = pages.shown = nullptr;
}

static void swap_memory_pages()
{
    blit(pages.draw_page, screen, 0, 0, 0, 0, pages.draw_page->w, pages.draw_page->h);
    pages.shown = screen;
    pages.draw_page = pages.draw_page == pages.first_page ? pages.second_page
                                                          : pages.first_page;
}

void clear_both_pages()
{
    draw_present_draw([] { clear_bitmap(pages.draw_page); });
}

void show_page(int mode)
{
    if (pages.fliptype == FLIP_MEMORY) {
        swap_memory_pages();
        return;
    }
    if (mode == SHOW_RESET) {
        pages.page_offset = 0;
        pages.shown = pages.reset_shows_screen ? screen : pages.first_page;
        // `screen` spans both pages of a 960-line virtual screen, which
        // show_video_bitmap refuses: its top is what shows it.
        if (pages.shown == screen)
            scroll_screen(0, 0);
        else
            show_video_bitmap(pages.shown);
        pages.draw_page = pages.first_page;
        return;
    }
    pages.shown = pages.draw_page;
    show_video_bitmap(pages.draw_page);
    pages.draw_page = pages.page_offset ? pages.first_page : pages.second_page;
    pages.page_offset = SCREEN_HEIGHT - pages.page_offset;
}

void show_page_flipping_offset()
{
    if (pages.fliptype == FLIP_MEMORY) {
        swap_memory_pages();
    } else if (pages.page_offset) {
        pages.shown = pages.second_page;
        show_video_bitmap(pages.second_page);
        pages.draw_page = pages.first_page;
    } else {
        pages.shown = pages.first_page;
        show_video_bitmap(pages.first_page);
        pages.draw_page = pages.second_page;
    }
    pages.page_offset = SCREEN_HEIGHT - pages.page_offset;
}

int draw_page_index()
{
    return pages.draw_page == pages.first_page ? 0 : 1;
}

void rotate_sprite_anywhere(BITMAP *bmp, BITMAP *sprite, int x, int y, fixed angle)
{
    const fixed cx = x * 0x10000 + sprite->w * 0x10000 / 2;
    const fixed cy = y * 0x10000 + sprite->h * 0x10000 / 2;
    bmp->vtable->pivot_scaled_sprite_flip(bmp, sprite, cx, cy, sprite->w * 0x8000,
                                          sprite->h * 0x8000, angle, 0x10000, FALSE);
}
