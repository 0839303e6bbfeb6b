// What every screen shares of the display: the palette it shows with the
// brightness preference applied, fades, the presentation of a frame with
// its retrace setting, and the notice that the program got the display back.
#pragma once

#include <allegro.h>

namespace tunnelix {

// The display as the whole run shares it: a fade at the start of a screen
// fades out what the screen before it showed, and the retrace setting F4
// chooses in the menu holds until the program ends.
struct Display {
    PALETTE palette;                // the palette the current screen shows, before brightness
    int vsync_mode;                 // 0 none, 1 wait for the retrace before presenting, 2 after
    volatile int switched;          // set when the program gets the display back
};

extern Display display;

// Shows `pal` scaled by the brightness preference; `pal` is not changed.
void apply_palette(const RGB *pal);

// A fade moves every component by up to this much a tick.
enum { FADE_STEP = 2 };

// From the palette shown to black, and from black to it.
void fade_out();
void fade_in();

// Presents draw_page and selects the next one.
void present_frame();

// The library's display-switch callback: notes that the pages need drawing again.
void display_switch_handler();

}  // namespace tunnelix
