/*
 * Computes palettes and puts them on the display. The arithmetic works on arrays the caller passes
 * in and shows nothing; a result reaches the screen through palette_show, which sets the library's
 * palette first because the scaled picture reads its colours back from there.
 */
#include "shell/palette.h"

#include <algorithm>

#include "shell/input.h"
#include "shell/present.h"

void palette_show(const RGB *pal)
{
    set_palette_range(pal, 0, PAL_SIZE - 1, input_replaying_fast() ? FALSE : TRUE);
    // A scaled picture takes its colours when it is presented.
    present_refresh();
}

void retrace_wait()
{
    if (!input_replaying_fast())
        vsync();
}

int brightened(int component, int setting)
{
    if (setting < 0 || setting > 7)
        return component;
    // At setting 5, 41 gives 41 * 6 / 4 = 61, while 50 gives 75 and is held at 63.
    return std::min<int>(PALETTE_COMPONENT_MAX, component * (setting + 1) / 4);
}

void palette_brighten(const RGB *in, int setting, RGB *out, int first, int count)
{
    for (int i = first; i < first + count; i++) {
        out[i].r = (unsigned char)brightened(in[i].r, setting);
        out[i].g = (unsigned char)brightened(in[i].g, setting);
        out[i].b = (unsigned char)brightened(in[i].b, setting);
        out[i].filler = 0;
    }
}

static bool step_component(unsigned char &v, unsigned char target, int step)
{
    // The sum is an int, so it cannot wrap; 60 toward 63 by 5 stops at 63.
    if (v < target)
        v = (unsigned char)std::min<int>(target, v + step);
    else if (v > target)
        v = (unsigned char)std::max<int>(target, v - step);
    return v == target;
}

bool palette_step_toward(RGB *pal, const RGB *target, int step)
{
    bool done = true;
    for (int i = 0; i < PAL_SIZE; i++) {
        // &= has no short circuit, so components still move after one falls short.
        done &= step_component(pal[i].r, target[i].r, step);
        done &= step_component(pal[i].g, target[i].g, step);
        done &= step_component(pal[i].b, target[i].b, step);
    }
    return done;
}

void pause_palette(const RGB *in, RGB *out)
{
    for (int i = 0; i < PAL_SIZE; i++) {
        // White, 63 in each component, becomes 189 / 5 = 37.
        const unsigned char grey = (unsigned char)((in[i].r + in[i].g + in[i].b) / 5);
        out[i] = RGB{grey, grey, grey, 0};
    }
}
