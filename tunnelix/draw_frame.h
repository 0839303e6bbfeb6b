// What every screen shares: the palette it wants with the brightness
// preference applied, fades, and the presentation of a frame.
#pragma once

#include <allegro.h>

namespace tunnelix {

struct Frame {
    PALETTE game_palette;  // the palette the current screen wants
    int vsync_mode;        // 0 none, 1 wait for the retrace before presenting, 2 after
};

extern Frame frame;

void frame_reset();

// Shows `pal` scaled by the brightness preference; `pal` is not changed.
void apply_palette(const RGB *pal);

// A fade moves every component by up to this much a tick.
enum { FADE_STEP = 2 };

void fade_out();
void fade_in();

// Presents draw_page and selects the next one.
void present_frame();

// The menu palette: `base` with four ramps of 32 over 64-191, black to
// bright, that the star field runs along and the bands draw from, and two
// single colours.
enum {
    MENU_CREAM = 64,   // stars, labels and small text
    MENU_GOLD = 96,    // stars
    MENU_EMBER = 128,  // stars, the chosen band
    MENU_EARTH = 160,  // stars, the other bands
    MENU_VALUE = 192,  // option values, the first credit line
    MENU_NAME = 193    // the second credit line
};
// Entries the menu screens draw with.
enum {
    MENU_LABEL = MENU_CREAM + 18,      // a label; the chosen one pulses from...
    MENU_LABEL_LIT = MENU_CREAM + 20,  // ...here up by the pulse table's values
    MENU_BAND_CHOSEN = MENU_EMBER + 15, // a band's top line; line s adds s / 2
    MENU_BAND_OTHER = MENU_EARTH + 15,
    MENU_BAND_OPENING = MENU_EARTH + 10 // a band opening to half-height h adds h
};
void make_menu_palette(const RGB *base, RGB *out);

}  // namespace tunnelix
