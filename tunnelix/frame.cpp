/*
 * Holds the palette the current screen wants and carries it to the display, scaled by the
 * brightness preference. Fades change an unscaled palette one step per tick, and each step goes
 * out through apply_palette, which scales a copy, so brightness is not applied twice.
 */
#include "tunnelix/frame.h"

#include <algorithm>

#include "shell/input.h"
#include "shell/pages.h"
#include "shell/quit.h"
#include "shell/timing.h"
#include "tunnelix/prefs.h"

Frame frame;

void frame_reset()
{
    frame = Frame{};
}

int brightness_quarters(int brightness)
{
    return brightness >= 0 && brightness <= 7 ? brightness + 1 : 4;
}

void scale_palette(const RGB *pal, int brightness, RGB *out)
{
    const int q = brightness_quarters(brightness);
    auto scale = [q](unsigned char v) -> unsigned char {
        // Brightness 7 gives q = 8, so 40 becomes 80 and is held at 63; brightness 3 gives q = 4
        // and leaves values as they are.
        int s = v * q / 4;
        return (unsigned char)(s > 63 ? 63 : s);
    };
    for (int i = 0; i < PAL_SIZE; i++) {
        out[i].r = scale(pal[i].r);
        out[i].g = scale(pal[i].g);
        out[i].b = scale(pal[i].b);
        out[i].filler = 0;
    }
}

void apply_palette(const RGB *pal)
{
    PALETTE shown;
    scale_palette(pal, prefs.brightness, shown);
    set_palette(shown);
}

static bool step_component(unsigned char &v, unsigned char target)
{
    // Two single steps instead of one of 2, so an odd distance ends on the target without
    // overshooting.
    for (int i = 0; i < 2; i++) {
        if (v < target)
            v++;
        else if (v > target)
            v--;
    }
    return v == target;
}

bool fade_step(RGB *pal, const RGB *target)
{
    bool done = true;
    for (int i = 0; i < PAL_SIZE; i++) {
        // &= evaluates its right side even once done is false, so every component moves on each
        // step.
        done &= step_component(pal[i].r, target[i].r);
        done &= step_component(pal[i].g, target[i].g);
        done &= step_component(pal[i].b, target[i].b);
    }
    return done;
}

// Runs one fade step on every tick that comes due until the fade is done.
static void fade_toward(RGB *pal, const RGB *target)
{
    for (;;) {
        bool done = true;
        for (int i = 0; i < PAL_SIZE && done; i++)
            done = pal[i].r == target[i].r && pal[i].g == target[i].g && pal[i].b == target[i].b;
        if (done)
            return;
        input_frame();
        // The program has a second to leave once asked to: no fade then.
        if (quit_requested()) {
            std::copy(target, target + PAL_SIZE, pal);
            apply_palette(pal);
            return;
        }
        fade_step(pal, target);
        apply_palette(pal);
    }
}

void fade_out()
{
    // The fade works on frame.game_palette itself and leaves it black. A screen has to fill it
    // again before fade_in, which would otherwise find its target already reached.
    static const PALETTE black = {};
    fade_toward(frame.game_palette, black);
}

void fade_in()
{
    PALETTE shown = {};
    fade_toward(shown, frame.game_palette);
}

void present_frame()
{
    if (frame.vsync_mode == 1)
        vsync();
    show_page_flipping_offset();
    if (frame.vsync_mode == 2)
        vsync();
}

void clear_pages()
{
    if (pages.first_page)
        clear_bitmap(pages.first_page);
    if (pages.second_page)
        clear_bitmap(pages.second_page);
}

void make_menu_palette(const RGB *base, RGB *out)
{
    for (int i = 0; i < PAL_SIZE; i++)
        out[i] = base[i];
    for (int i = 0; i < 32; i++) {
        unsigned char v = (unsigned char)(2 * i);
        out[64 + i] = RGB{v, v, v, 0};
        out[96 + i] = RGB{v, 0, 0, 0};
        out[128 + i] = RGB{0, v, 0, 0};
        out[160 + i] = RGB{0, 0, v, 0};
    }
    out[192] = RGB{63, 60, 10, 0};
    out[193] = RGB{60, 10, 10, 0};
}
