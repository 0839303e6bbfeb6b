#include <cmath>

#include "art.h"
#include "tilt_gen.h"

namespace {

RGB rgb(int r, int g, int b)
{
    return RGB{(unsigned char)r, (unsigned char)g, (unsigned char)b, 0};
}

// Intensity of block shade s (0 darkest, 15 brightest) in one channel.
int intensity(int s, int low, double gamma)
{
    return (int)std::lround(low + (63 - low) * std::pow(s / 15.0, gamma));
}

}  // namespace

void make_ramp_intensities(PALETTE pal)
{
    for (int i = 0; i < PAL_SIZE; i++)
        pal_set(pal, i, 0, 0, 0);
    // Blue reads much darker than red and green at the same value (the other
    // two channels stay at 10), so its ramp starts high: even its darkest
    // dust grains must stay blue on the dark backdrop.
    for (int s = 0; s < SHADES; s++)
        pal_set(pal, SHADE + s, intensity(s, 12, 0.95), intensity(s, 12, 1.0),
                intensity(s, 36, 0.85));
}

void make_palette(PALETTE pal)
{
    for (int i = 0; i < PAL_SIZE; i++)
        pal_set(pal, i, 0, 0, 0);

    pal_set(pal, C_INK, 3, 3, 8);
    pal_ramp(pal, C_GREY, 7, rgb(10, 10, 15), rgb(50, 51, 56));
    pal_set(pal, C_PALE, 58, 59, 63);
    pal_set(pal, C_CYAN, 22, 54, 63);
    pal_set(pal, C_CYAN_DARK, 8, 28, 42);
    pal_set(pal, C_ORANGE, 63, 42, 12);
    pal_set(pal, C_ORANGE_DARK, 42, 22, 6);
    pal_set(pal, C_RED_DARK, 30, 8, 8);
    pal_set(pal, C_WHITE, 63, 63, 63);

    // Letters: pale cream at the top shading to warm gold at the baseline.
    pal_ramp(pal, FONT_RAMP, 6, rgb(63, 63, 58), rgb(63, 56, 34));
    pal_ramp(pal, FONT_RAMP + 6, 6, rgb(62, 52, 26), rgb(54, 36, 10));
    pal_set(pal, FONT_SHADOW, 2, 2, 6);
    pal_set(pal, C_GOLD, 63, 54, 26);
    pal_set(pal, C_GOLD_MID, 50, 36, 12);
    pal_set(pal, C_GOLD_DARK, 26, 16, 6);

    // Block ramps as the program builds them from item 6.
    PALETTE ramps;
    make_ramp_intensities(ramps);
    for (int s = 0; s < SHADES; s++) {
        const RGB &v = ramps[SHADE + s];
        pal_set(pal, 32 + s, v.r, 10, 10);
        pal_set(pal, 48 + s, 10, v.g, 10);
        pal_set(pal, 64 + s, 10, 10, v.b);
        pal_set(pal, 80 + s, v.r, v.g, 10);
    }

    pal_ramp(pal, BACKDROP, BACKDROP_N, rgb(2, 2, 2), rgb(15, 13, 12));
    pal_ramp(pal, SIGN, SIGN_N, rgb(5, 4, 3), rgb(22, 17, 13));
    pal_ramp(pal, SOCKET, SOCKET_N, rgb(2, 2, 2), rgb(24, 22, 20));
    pal_ramp(pal, FRAME, FRAME_N, rgb(7, 6, 5), rgb(44, 40, 35));
    pal_ramp(pal, FLOOR, FLOOR_N, rgb(9, 8, 7), rgb(34, 30, 25));
    pal_ramp(pal, PANEL, PANEL_N, rgb(3, 3, 3), rgb(26, 24, 22));
    pal_ramp(pal, BRASS, BRASS_N, rgb(12, 7, 2), rgb(63, 54, 28));
    pal_ramp(pal, GLOW, GLOW_N, rgb(8, 6, 3), rgb(40, 30, 14));
    pal_ramp(pal, LAMP, LAMP_N, rgb(20, 14, 6), rgb(63, 60, 48));
}
