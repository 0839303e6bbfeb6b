// What every screen shares: the palette it wants with the brightness
// preference applied, fades, and the presentation of a frame.
#pragma once

#include <allegro.h>

struct Frame {
    PALETTE game_palette;  // the palette the current screen wants
    int vsync_mode;        // 0 none, 1 wait for the retrace before presenting, 2 after
};

extern Frame frame;

void frame_reset();

// Factor of a brightness setting in quarters: 1 (0.25) to 8 (2.0); 4 for
// values outside 0-7.
int brightness_quarters(int brightness);

// `pal` scaled by the brightness preference, each component limited to 0-63.
void scale_palette(const RGB *pal, int brightness, RGB *out);

// Shows `pal` scaled by the brightness preference; `pal` is not changed.
void apply_palette(const RGB *pal);

// One step of a fade: every component moves by up to 2 toward the target.
// Returns true when `pal` equals `target`.
bool fade_step(RGB *pal, const RGB *target);

void fade_out();
void fade_in();

// Presents draw_page and selects the next one.
void present_frame();

// Clears both display pages.
void clear_pages();

// The three ramps of the menu palette (grey, red, green, blue over
// 64-191) and its two highlight colours 192 and 193.
void make_menu_palette(const RGB *base, RGB *out);
