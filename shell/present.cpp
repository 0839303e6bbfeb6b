#include "shell/present.h"

#include <X11/Xlib.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <xalleg.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shell/input.h"
#include "shell/pages.h"
#include "shell/saves.h"

namespace {

struct Presenter {
    DisplaySettings settings;
    Placement placement;
    std::string settings_path;
    int desktop_w = 0, desktop_h = 0;
    bool scaled = false;
    bool all_changed = true;       // the next present writes every row
    BITMAP *shown = nullptr;       // 8 bits: what the screen shows, to find what changed
    BITMAP *scaled_picture = nullptr;  // the picture at its size on the screen, true colour
    RGB palette[PAL_SIZE] = {};
    bool palette_known = false;
    uint32_t colour[PAL_SIZE] = {};
    std::vector<int> column;       // per screen column of the picture: its picture column
    std::vector<int> column_first; // per picture column (and one past): its first screen column
    std::vector<int> row_first;    // the same for rows
    BITMAP *arrow = nullptr;       // the library's own pointer, kept to draw it ourselves
    BITMAP *blank = nullptr;       // what the library draws while we draw its pointer: nothing
    BITMAP *program_sprite = nullptr;  // library_pointer_sprite's, null for the arrow
    BITMAP *under = nullptr;       // what the pointer we draw covers
    void (*switch_callback)() = nullptr;
};

Presenter pr;

void free_bitmap(BITMAP *&b)
{
    if (b)
        destroy_bitmap(b);
    b = nullptr;
}

void free_buffers()
{
    free_bitmap(pr.shown);
    free_bitmap(pr.scaled_picture);
}

// First screen position of each of `n` picture positions stretched to
// `size`, and one past the last.
std::vector<int> firsts(int n, int size)
{
    std::vector<int> f(n + 1);
    for (int i = 0; i <= n; i++)
        f[i] = (int)(((long)i * size + n - 1) / n);
    return f;
}

bool make_buffers(const Placement &p)
{
    pr.shown = create_bitmap_ex(8, SCREEN_WIDTH, SCREEN_HEIGHT);
    pr.scaled_picture = create_bitmap_ex(32, p.pic_w, p.pic_h);
    if (!pr.shown || !pr.scaled_picture)
        return false;
    pr.column_first = firsts(SCREEN_WIDTH, p.pic_w);
    pr.row_first = firsts(SCREEN_HEIGHT, p.pic_h);
    pr.column.assign(p.pic_w, 0);
    for (int x = 0; x < SCREEN_WIDTH; x++)
        for (int c = pr.column_first[x]; c < pr.column_first[x + 1]; c++)
            pr.column[c] = x;
    pr.all_changed = true;
    pr.palette_known = false;
    return true;
}

// The library draws its pointer where the real pointer is, which is not
// where the scaled picture shows that point; while scaled it draws an empty
// sprite and the presenter draws the real one.
void keep_library_arrow()
{
    if (pr.arrow || !mouse_sprite)
        return;
    pr.arrow = create_bitmap_ex(8, mouse_sprite->w, mouse_sprite->h);
    pr.blank = create_bitmap_ex(8, 0, 0);
    if (pr.arrow)
        blit(mouse_sprite, pr.arrow, 0, 0, 0, 0, mouse_sprite->w, mouse_sprite->h);
}

void centre_window(const Placement &p)
{
    if (!_xwin.display || !_xwin.wm_window)
        return;
    XLOCK();
    XMoveWindow(_xwin.display, _xwin.wm_window, p.win_x, p.win_y);
    XSync(_xwin.display, False);
    XUNLOCK();
}

void update_colours(const RGB *pal)
{
    std::memcpy(pr.palette, pal, sizeof pr.palette);
    for (int i = 0; i < PAL_SIZE; i++)
        pr.colour[i] = (uint32_t)makecol32(_rgb_scale_6[pal[i].r & 63], _rgb_scale_6[pal[i].g & 63],
                                           _rgb_scale_6[pal[i].b & 63]);
    pr.palette_known = true;
}

// Picture row `y`, columns x0..x1, onto its rows of the scaled picture.
void scale_row(const uint8_t *src, int y, int x0, int x1)
{
    const int c0 = pr.column_first[x0], c1 = pr.column_first[x1 + 1];
    uint32_t *out = (uint32_t *)pr.scaled_picture->line[pr.row_first[y]];
    const int f = pr.placement.factor;
    if (f == 2) {
        for (int x = x0; x <= x1; x++) {
            const uint32_t c = pr.colour[src[x]];
            out[2 * x] = c;
            out[2 * x + 1] = c;
        }
    } else if (f > 0) {
        for (int x = x0; x <= x1; x++) {
            const uint32_t c = pr.colour[src[x]];
            uint32_t *o = out + x * f;
            for (int k = 0; k < f; k++)
                o[k] = c;
        }
    } else {
        for (int c = c0; c < c1; c++)
            out[c] = pr.colour[src[pr.column[c]]];
    }
    const size_t bytes = (size_t)(c1 - c0) * sizeof(uint32_t);
    for (int r = pr.row_first[y] + 1; r < pr.row_first[y + 1]; r++)
        std::memcpy((uint32_t *)pr.scaled_picture->line[r] + c0, out + c0, bytes);
}

// Rows first..last of the picture, columns x0..x1, from the scaled picture
// to the screen.
void put_band(int first, int last, int x0, int x1)
{
    const int c0 = pr.column_first[x0], c1 = pr.column_first[x1 + 1];
    const int r0 = pr.row_first[first], r1 = pr.row_first[last + 1];
    blit(pr.scaled_picture, screen, c0, r0, pr.placement.pic_x + c0, pr.placement.pic_y + r0, c1 - c0, r1 - r0);
}

BITMAP *pointer_sprite()
{
    return pr.program_sprite ? pr.program_sprite : pr.arrow;
}

}  // namespace

void present_choose(int argc, char **argv, const char *save_dir)
{
    pr.settings = DisplaySettings{};
    pr.settings_path = std::string(save_dir) + "/" + DISPLAY_SETTINGS_FILE;
    display_settings_load(pr.settings_path, pr.settings);
    display_settings_from_args(argc, argv, pr.settings);
    if (get_desktop_resolution(&pr.desktop_w, &pr.desktop_h) != 0)
        pr.desktop_w = pr.desktop_h = 0;
    pr.placement = place_picture(pr.desktop_w, pr.desktop_h, pr.settings);
}

const Placement &present_placement()
{
    return pr.placement;
}

const DisplaySettings &present_settings()
{
    return pr.settings;
}

bool present_scaled()
{
    return pr.scaled;
}

int present_mode_set(const Placement &p)
{
    keep_library_arrow();
    free_buffers();
    pr.scaled = false;
    if (p.factor == 1) {
        set_color_depth(8);
        const int driver = p.window ? GFX_AUTODETECT_WINDOWED : GFX_AUTODETECT;
        if (set_gfx_mode(driver, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 2 * SCREEN_HEIGHT) != 0 &&
            set_gfx_mode(driver, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0) != 0)
            return -1;
        pr.placement = p;
        if (p.window)
            centre_window(p);
        gui_set_screen(nullptr);
        if (pr.blank && mouse_sprite == pr.blank)
            set_mouse_sprite(pr.program_sprite);
        return 0;
    }
    set_color_depth(32);
    const int driver = p.window ? GFX_AUTODETECT_WINDOWED : GFX_AUTODETECT_FULLSCREEN;
    const bool opened = set_gfx_mode(driver, p.mode_w, p.mode_h, 0, 0) == 0;
    // Everything the games make (pages, pictures from their datafiles) stays 8 bits.
    set_color_depth(8);
    if (!opened)
        return -1;
    if (!make_buffers(p)) {
        free_buffers();
        set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
        return -1;
    }
    pr.placement = p;
    pr.scaled = true;
    clear_to_color(screen, 0);
    if (p.window)
        centre_window(p);
    gfx_driver->w = SCREEN_WIDTH;
    gfx_driver->h = SCREEN_HEIGHT;
    if (pr.blank)
        set_mouse_sprite(pr.blank);
    return 0;
}

void present_close()
{
    free_buffers();
    pr.scaled = false;
    free_bitmap(pr.under);
}

void present_picture(BITMAP *page)
{
    if (!pr.scaled || !page || !screen)
        return;
    PALETTE pal;
    get_palette(pal);
    bool all = pr.all_changed;
    if (!pr.palette_known || std::memcmp(pal, pr.palette, sizeof pr.palette) != 0) {
        update_colours(pal);
        all = true;
    }
    pr.all_changed = false;
    int band = -1, band_x0 = SCREEN_WIDTH, band_x1 = -1;
    acquire_bitmap(screen);
    for (int y = 0; y <= SCREEN_HEIGHT; y++) {
        int x0 = 0, x1 = SCREEN_WIDTH - 1;
        bool changed = y < SCREEN_HEIGHT;
        if (changed && !all) {
            const uint8_t *src = page->line[y], *ref = pr.shown->line[y];
            if (std::memcmp(src, ref, SCREEN_WIDTH) == 0) {
                changed = false;
            } else {
                while (src[x0] == ref[x0])
                    x0++;
                while (src[x1] == ref[x1])
                    x1--;
            }
        }
        if (!changed) {
            if (band >= 0)
                put_band(band, y - 1, band_x0, band_x1);
            band = -1;
            band_x0 = SCREEN_WIDTH;
            band_x1 = -1;
            continue;
        }
        std::memcpy(pr.shown->line[y] + x0, page->line[y] + x0, x1 - x0 + 1);
        scale_row(page->line[y], y, x0, x1);
        if (band < 0)
            band = y;
        band_x0 = std::min(band_x0, x0);
        band_x1 = std::max(band_x1, x1);
    }
    release_bitmap(screen);
}

void present_refresh()
{
    if (!pr.scaled || !pages.shown)
        return;
    BITMAP *page = pages.shown;
    BITMAP *sprite = pointer_sprite();
    if (!_mouse_screen || !sprite || sprite->w <= 0) {
        present_picture(page);
        return;
    }
    if (!pr.under || pr.under->w < sprite->w || pr.under->h < sprite->h) {
        free_bitmap(pr.under);
        pr.under = create_bitmap_ex(8, sprite->w, sprite->h);
        if (!pr.under)
            return;
    }
    // The library's pointer's point is one pixel in from its corner.
    const int x = sampled.mouse_x - 1, y = sampled.mouse_y - 1;
    blit(page, pr.under, x, y, 0, 0, sprite->w, sprite->h);
    draw_sprite(page, sprite, x, y);
    present_picture(page);
    blit(pr.under, page, 0, 0, x, y, sprite->w, sprite->h);
}

void library_pointer_sprite(BITMAP *sprite)
{
    pr.program_sprite = sprite;
    if (!pr.scaled)
        set_mouse_sprite(sprite);
}

void present_switch_callback(void (*callback)())
{
    pr.switch_callback = callback;
    set_display_switch_callback(SWITCH_IN, callback);
}

void present_toggle()
{
    DisplaySettings next = pr.settings;
    next.window = !next.window;
    const Placement p = place_picture(pr.desktop_w, pr.desktop_h, next);
    const std::string title = _xwin.window_title;
    BITMAP *const pointer_on = _mouse_screen;
    if (pointer_on)
        show_mouse(nullptr);
    const int switched = pages_switch(p);
    if (switched == SWITCH_LOST) {
        // Neither the new screen nor the old one: nothing left to draw on.
        allegro_exit();
        std::printf("%s\n", NO_SCREEN_LINE);
        std::exit(1);
    }
    set_window_title(title.c_str());
    if (pointer_on)
        show_mouse(screen);
    int sx = sampled.mouse_x, sy = sampled.mouse_y;
    if (pr.scaled)
        screen_point(pr.placement, sampled.mouse_x, sampled.mouse_y, sx, sy);
    position_mouse(sx, sy);
    if (pr.switch_callback) {
        remove_display_switch_callback(pr.switch_callback);
        set_display_switch_callback(SWITCH_IN, pr.switch_callback);
        pr.switch_callback();
    }
    if (switched == SWITCH_KEPT)
        return;  // the old screen is back
    pr.settings = next;
    if (display_settings_save(pr.settings_path, pr.settings) != 0) {
        // Reported between two ticks of the session and undone on the
        // pages: the game goes on as if nothing came up.
        const int reason = errno;
        input_aside([&] {
            pages_kept_through([&] {
                errno = reason;
                save_failed(pr.settings_path);
            });
        });
    }
}
