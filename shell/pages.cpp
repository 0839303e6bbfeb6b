#include "shell/pages.h"

#include <cstring>

#include "shell/present.h"

Pages pages;

static void show(BITMAP *page);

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

static bool create_memory_pages(int fliptype)
{
    pages.fliptype = fliptype;
    pages.first_page = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    pages.second_page = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    pages.draw_page = pages.first_page;
    return pages.first_page && pages.second_page;
}

// Both pages for the screen just set: video pages for page flipping at
// factor 1 when the library has room for two, else memory buffers (which
// the shell presents when it scales the picture).
static bool create_pages(int fliptype)
{
    pages.first_page = pages.second_page = pages.draw_page = pages.shown = nullptr;
    pages.page_offset = 0;
    if (present_scaled())
        return create_memory_pages(fliptype);
    if (fliptype == FLIP_PAGES) {
        pages.fliptype = FLIP_PAGES;
        pages.first_page = create_video_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
        pages.second_page = pages.first_page ? create_video_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT) : nullptr;
        pages.draw_page = pages.first_page;
        if (pages.second_page)
            return true;
        if (pages.first_page)
            destroy_bitmap(pages.first_page);
        pages.first_page = nullptr;
    }
    return create_memory_pages(FLIP_MEMORY);
}

int pages_open(int requested_fliptype)
{
    // A window is the placement's matter; the pages flip in it.
    pages.chosen_fliptype = requested_fliptype == FLIP_MEMORY ? FLIP_MEMORY : FLIP_PAGES;
    pages.first_page = pages.second_page = pages.draw_page = pages.shown = nullptr;
    pages.page_offset = 0;
    Placement placement = present_placement();
    if (requested_fliptype == FLIP_WINDOWED)
        placement.window = true;
    if (present_mode_set(placement) != 0) {
        // A screen the shell cannot scale onto: the library's own 640x480 one.
        const DisplaySettings unscaled{placement.window, 1};
        if (placement.factor == 1 || present_mode_set(place_picture(0, 0, unscaled)) != 0)
            return OPEN_NO_MODE;
    }
    return create_pages(pages.chosen_fliptype) ? OPEN_OK : OPEN_NO_PAGES;
}

// A copy of a page in memory, or null.
static BITMAP *page_copy(BITMAP *page)
{
    BITMAP *copy = page ? create_bitmap_ex(8, SCREEN_WIDTH, SCREEN_HEIGHT) : nullptr;
    if (copy)
        blit(page, copy, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    return copy;
}

// What the pages hold and which of them is drawn into and shown, kept in
// memory while the screen changes under them.
struct PagesKept {
    BITMAP *copy[2] = {nullptr, nullptr};
    int draw = 0, shown = 0, offset = 0;
    PALETTE palette;
};

static void pages_keep(PagesKept &k)
{
    get_palette(k.palette);
    k.draw = draw_page_index();
    // With memory buffers at factor 1 the screen shows the page drawn
    // before the draw page; a reset that shows `screen` shows the first.
    const bool copied = pages.shown == screen && pages.fliptype == FLIP_MEMORY;
    k.shown = pages.shown == pages.second_page || (copied && k.draw == 0) ? 1 : 0;
    k.offset = pages.page_offset;
    k.copy[0] = page_copy(pages.first_page);
    k.copy[1] = page_copy(pages.second_page);
}

static void pages_drop(PagesKept &k)
{
    for (BITMAP *&c : k.copy) {
        if (c)
            destroy_bitmap(c);
        c = nullptr;
    }
}

static void pages_put_back(PagesKept &k)
{
    BITMAP *both[2] = {pages.first_page, pages.second_page};
    for (int i = 0; i < 2; i++)
        if (k.copy[i] && both[i])
            blit(k.copy[i], both[i], 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    pages_drop(k);
    pages.draw_page = both[k.draw];
    pages.page_offset = pages.fliptype == FLIP_PAGES ? k.offset : 0;
    set_palette(k.palette);
    if (pages.fliptype == FLIP_MEMORY && !present_scaled()) {
        blit(both[k.shown], screen, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        pages.shown = screen;
    } else {
        show(both[k.shown]);
    }
}

int pages_switch(const Placement &to)
{
    const Placement from = present_placement();
    PagesKept kept;
    pages_keep(kept);
    pages_close();
    int result = SWITCH_DONE;
    if (present_mode_set(to) != 0) {
        result = SWITCH_KEPT;
        if (present_mode_set(from) != 0)
            result = SWITCH_LOST;
    }
    if (result != SWITCH_LOST && !create_pages(pages.chosen_fliptype))
        result = SWITCH_LOST;
    if (result == SWITCH_LOST)
        pages_drop(kept);
    else
        pages_put_back(kept);
    return result;
}

void pages_kept_through(const std::function<void()> &what)
{
    PagesKept kept;
    pages_keep(kept);
    what();
    pages_put_back(kept);
}

// Shows `page`: flipped to by the library at factor 1, else presented by
// the shell, which also has the library's dialogs draw into the picture
// the player sees.
static void show(BITMAP *page)
{
    pages.shown = page;
    if (present_scaled()) {
        present_picture(page);
        gui_set_screen(page);
    } else if (page == screen) {
        // `screen` spans both pages of a 960-line virtual screen, which
        // show_video_bitmap refuses: its top is what shows it.
        scroll_screen(0, 0);
    } else if (is_video_bitmap(page) || is_screen_bitmap(page)) {
        show_video_bitmap(page);
    }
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
    if (present_scaled()) {
        show(pages.draw_page);
    } else {
        blit(pages.draw_page, screen, 0, 0, 0, 0, pages.draw_page->w, pages.draw_page->h);
        pages.shown = screen;
    }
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
        show(pages.reset_shows_screen && !present_scaled() ? screen : pages.first_page);
        pages.draw_page = pages.first_page;
        return;
    }
    show(pages.draw_page);
    pages.draw_page = pages.page_offset ? pages.first_page : pages.second_page;
    pages.page_offset = SCREEN_HEIGHT - pages.page_offset;
}

void show_page_flipping_offset()
{
    if (pages.fliptype == FLIP_MEMORY) {
        swap_memory_pages();
    } else if (pages.page_offset) {
        show(pages.second_page);
        pages.draw_page = pages.first_page;
    } else {
        show(pages.first_page);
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
