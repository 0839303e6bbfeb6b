#include "tunnelix/display.h"

#include <algorithm>

#include "shell/input.h"
#include "shell/pages.h"
#include "shell/palette.h"
#include "shell/quit.h"
#include "shell/timing.h"
#include "tunnelix/prefs.h"

namespace tunnelix {

Display display;

void apply_palette(const RGB *pal)
{
    PALETTE shown;
    palette_brighten(pal, prefs.brightness, shown, 0, PAL_SIZE);
    palette_show(shown);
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
        palette_step_toward(pal, target, FADE_STEP);
        apply_palette(pal);
    }
}

void fade_out()
{
    static const PALETTE black = {};
    fade_toward(display.palette, black);
}

void fade_in()
{
    PALETTE shown = {};
    fade_toward(shown, display.palette);
}

void present_frame()
{
    if (display.vsync_mode == 1)
        retrace_wait();
    show_page_flipping_offset();
    if (display.vsync_mode == 2)
        retrace_wait();
}

void display_switch_handler()
{
    display.switched = 1;
}
END_OF_FUNCTION(display_switch_handler)

}  // namespace tunnelix
