#include "tunnelix/draw_frame.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "shell/input.h"
#include "shell/pages.h"
#include "shell/palette.h"
#include "shell/quit.h"
#include "shell/timing.h"
#include "tunnelix/prefs.h"

namespace tunnelix {

Frame frame;

void frame_reset()
{
    frame = Frame{};
}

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
        retrace_wait();
    show_page_flipping_offset();
    if (frame.vsync_mode == 2)
        retrace_wait();
}

namespace {

struct Stop {
    int at;  // entry within the ramp, 0-31
    unsigned char r, g, b;
};

// Fills the 32 entries from `first` through colour stops, black at 0.
void ramp(RGB *out, int first, std::initializer_list<Stop> stops)
{
    Stop from{0, 0, 0, 0};
    for (const Stop &to : stops) {
        for (int i = from.at; i <= to.at; i++) {
            const int span = to.at - from.at, k = i - from.at;
            const auto mix = [&](int a, int b) {
                return (unsigned char)(span ? (a * (span - k) + b * k + span / 2) / span : b);
            };
            out[first + i] = RGB{mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), 0};
        }
        from = to;
    }
}

}  // namespace

void make_menu_palette(const RGB *base, RGB *out)
{
    for (int i = 0; i < PAL_SIZE; i++)
        out[i] = base[i];
    // Cream: stars and the labels (82, 84-93), light early in the ramp so
    // that every label reads on the dark bands.
    for (int i = 0; i < 32; i++) {
        const double v = 63.0 * std::sqrt(i / 31.0);
        out[MENU_CREAM + i] = RGB{(unsigned char)(v + 0.5), (unsigned char)(v * 0.95 + 0.5),
                                  (unsigned char)(v * 0.78 + 0.5), 0};
    }
    // The title's gold for stars; ember for the chosen band and earth for
    // the others (each band draws from entry 15 of its ramp on; the labels
    // lie over entries 17-26).
    ramp(out, MENU_GOLD, {{10, 24, 12, 2}, {20, 48, 32, 8}, {31, 63, 54, 24}});
    ramp(out, MENU_EMBER, {{15, 24, 7, 2}, {26, 33, 11, 3}, {31, 56, 28, 8}});
    ramp(out, MENU_EARTH, {{15, 14, 8, 4}, {26, 21, 12, 6}, {31, 40, 26, 14}});
    out[MENU_VALUE] = RGB{63, 52, 16, 0};
    out[MENU_NAME] = RGB{60, 10, 10, 0};
}

}  // namespace tunnelix
