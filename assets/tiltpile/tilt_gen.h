// Pieces of the tiltdata.dat generator. Palette entries are laid out once
// here; the pictures and sprites draw with these indices.
#pragma once

#include <allegro.h>

#include <string>
#include <vector>

// Entries 0-15 (item 14): black, outlines, greys, accents, white.
enum {
    C_BLACK = 0, C_INK = 1, C_GREY = 2,  // greys 2-8, dark to light
    C_PALE = 9, C_CYAN = 10, C_CYAN_DARK = 11, C_ORANGE = 12, C_ORANGE_DARK = 13,
    C_RED_DARK = 14, C_WHITE = 15
};
// Entries 16-31 (item 9): the font's ramp, its shadow and warm accents.
enum { FONT_RAMP = 16, FONT_RAMP_N = 12, FONT_SHADOW = 28, C_GOLD = 29, C_GOLD_MID = 30,
       C_GOLD_DARK = 31 };
// Entries 32-47: the block shading ramp, dark to bright.
enum { SHADE = 32, SHADES = 16 };
// Entries 96-255 (item 1): the background's ramps, each dark to light.
// Everything behind the blocks is warm and neutral, never blue, so the
// blue blocks and their dust keep their colour against it.
enum {
    BACKDROP = 96, BACKDROP_N = 32,
    SIGN = 128, SIGN_N = 16,
    SOCKET = 144, SOCKET_N = 16,
    FRAME = 160, FRAME_N = 16,
    FLOOR = 176, FLOOR_N = 16,
    PANEL = 192, PANEL_N = 16,
    BRASS = 208, BRASS_N = 16,
    GLOW = 224, GLOW_N = 16,
    LAMP = 240, LAMP_N = 16
};

// The whole game palette as the program rebuilds it, and item 6.
void make_palette(PALETTE pal);
void make_ramp_intensities(PALETTE pal);

BITMAP *make_background();
BITMAP *make_shape(int shape);  // 0 ball, 1 square, 2 triangle, 3 diamond
BITMAP *make_gravity_indicator(bool right);
BITMAP *make_pointer();

// Mono 16-bit PCM samples of each effect and their rate.
struct Sound {
    int rate;
    std::vector<float> samples;  // -1..1
};
Sound make_drop_sound();
Sound make_burst_sound();
Sound make_tick_sound();
Sound make_levelup_sound();
void save_wav(const Sound &s, const std::string &path);

// Small helpers shared by the pictures.
int clampi(int v, int lo, int hi);
// A deterministic pseudo-random number in 0..1 for a pixel.
float hash01(int x, int y, int seed);
