/*
 * Fills two 256-entry palettes by spreading short lists of colour stops over the entry ranges that
 * molepal.h names. Both builders blacken every entry first and then write their ramps. The game
 * palette finishes by computing entries 128-255 from 0-127, so that step has to follow the ramps;
 * preview.cpp repeats it alone for each level. The title palette instead takes in the menu's ramps
 * and then copies its own low entries to the top of the range.
 */
#include "molepal.h"

#include <initializer_list>

#include "art.h"
#include "tunnelix/menu.h"

using namespace tunnelix;

namespace {

struct Stop {
    int r, g, b;
};

// Fills a ramp through evenly spaced colour stops.
void ramp_stops(PALETTE pal, Ramp r, std::initializer_list<Stop> stops)
{
    const Stop *s = stops.begin();
    int n = (int)stops.size();
    for (int i = 0; i < r.count; i++) {
        // The first entry gets the first stop and the last entry the last one. CLAY has 10 entries
        // and 5 stops, so i = 3 gives pos 1.33: a third of the way from (24,10,5) to (37,18,9),
        // stored as (28,13,6).
        float pos = r.count > 1 ? (float)i * (n - 1) / (r.count - 1) : 0;
        int k = (int)pos;
        // At the last entry pos equals n - 1, which has no following stop; stepping back makes t 1
        // and yields the last stop exactly. This needs at least two stops.
        if (k >= n - 1)
            k = n - 2;
        float t = pos - k;
        const Stop &a = s[k], &b = s[k + 1];
        pal_set(pal, r.first + i, (int)(a.r + (b.r - a.r) * t + 0.5f),
                (int)(a.g + (b.g - a.g) * t + 0.5f), (int)(a.b + (b.b - a.b) * t + 0.5f));
    }
}

void grey_ramp(PALETTE pal, Ramp r)
{
    // Ten fixed levels, so the ramp passed in may have at most 10 entries.
    static const int v[10] = {3, 8, 13, 19, 25, 32, 39, 47, 55, 63};
    for (int i = 0; i < r.count; i++)
        pal_set(pal, r.first + i, v[i], v[i], v[i] + (i < 5 ? 1 : 0));
}

}  // namespace

void make_game_palette(PALETTE pal)
{
    for (int i = 0; i < PAL_SIZE; i++)
        pal_set(pal, i, 0, 0, 0);
    grey_ramp(pal, gp::GREY);
    ramp_stops(pal, gp::RED, {{10, 1, 1}, {24, 3, 2}, {38, 6, 4}, {52, 10, 6}, {63, 0, 0}});
    ramp_stops(pal, gp::EARTH, {{4, 2, 1}, {13, 7, 4}, {24, 15, 8}, {37, 25, 15}, {50, 39, 27}});
    ramp_stops(pal, gp::DUG, {{2, 1, 1}, {7, 5, 3}, {13, 9, 6}, {22, 15, 10}});
    ramp_stops(pal, gp::GREEN, {{2, 5, 1}, {6, 14, 3}, {12, 24, 5}, {21, 34, 8}, {33, 45, 14},
                                {44, 53, 24}});
    ramp_stops(pal, gp::CLAY, {{10, 4, 2}, {24, 10, 5}, {37, 18, 9}, {47, 28, 16}, {56, 39, 25}});
    ramp_stops(pal, gp::SAND, {{16, 11, 4}, {30, 22, 9}, {44, 35, 16}, {57, 49, 29}});
    ramp_stops(pal, gp::PURPLE, {{8, 4, 12}, {20, 11, 28}, {32, 21, 40}, {46, 34, 52}});
    ramp_stops(pal, gp::TEAL, {{3, 12, 12}, {8, 30, 27}, {20, 48, 42}, {42, 62, 56}});
    pal_set(pal, gp::FLOWER_PINK, 58, 26, 42);
    pal_set(pal, gp::FLOWER_YELLOW, 62, 54, 12);
    pal_set(pal, gp::FLOWER_WHITE, 60, 60, 54);
    pal_set(pal, gp::FLOWER_VIOLET, 38, 22, 56);
    pal_set(pal, gp::FLOWER_ORANGE, 62, 34, 8);
    pal_set(pal, gp::FLOWER_DEEP, 44, 10, 24);
    ramp_stops(pal, gp::FUR, {{4, 4, 5}, {12, 11, 13}, {22, 20, 23}, {33, 30, 33}, {50, 47, 50}});
    ramp_stops(pal, gp::SKIN, {{28, 12, 13}, {48, 26, 27}, {62, 48, 47}});
    ramp_stops(pal, gp::IVORY, {{40, 36, 26}, {62, 60, 50}});
    ramp_stops(pal, gp::STONE, {{6, 6, 5}, {20, 19, 17}, {36, 34, 30}, {54, 51, 46}});
    ramp_stops(pal, gp::GOLD, {{18, 10, 2}, {42, 30, 8}, {59, 51, 24}, {63, 60, 40}});
    ramp_stops(pal, gp::BARK, {{8, 6, 4}, {20, 15, 10}, {42, 35, 27}});
    // Has to come last, as it reads the finished entries 0-127.
    derive_upper_half(pal, 1);
}

void derive_upper_half(PALETTE pal, int level)
{
    // Only the upper half is written, so calling this again for another level starts from the same
    // unchanged colours.
    for (int i = UPPER_HALF; i < PAL_SIZE; i++) {
        const RGB &c = pal[i - UPPER_HALF];
        auto f = [&](int v) {
            // Each division truncates by itself, so 63 becomes 31 + 15 = 46.
            if (level % 2)
                return v / 2 + v / 4;
            return 2 * v > 63 ? 63 : 2 * v;
        };
        pal_set(pal, i, f(c.r), f(c.g), f(c.b));
    }
    // Must follow the loop, which has just derived 128 from entry 0.
    pal_set(pal, UPPER_HALF, 54, 20, 0);
}

void menu_ramps(PALETTE pal)
{
    make_menu_palette(pal, pal);
}

void make_title_palette(PALETTE pal)
{
    for (int i = 0; i < PAL_SIZE; i++)
        pal_set(pal, i, 0, 0, 0);
    grey_ramp(pal, tp::GREY);
    ramp_stops(pal, tp::FACE, {{44, 16, 2}, {54, 28, 5}, {60, 42, 10}, {62, 53, 22}, {63, 61, 42}});
    ramp_stops(pal, tp::SIDE, {{8, 4, 2}, {18, 9, 3}, {30, 16, 6}, {40, 24, 9}});
    ramp_stops(pal, tp::DARK, {{3, 1, 1}, {12, 6, 3}});
    ramp_stops(pal, tp::GRASS, {{3, 10, 2}, {10, 26, 4}, {22, 42, 8}, {40, 56, 18}});
    ramp_stops(pal, tp::DIRT, {{8, 5, 3}, {20, 13, 7}, {34, 24, 14}});
    ramp_stops(pal, tp::SHINE, {{63, 58, 40}, {63, 63, 60}});
    // Goes before the copying below, which starts at 194, just past the menu's entries; 194
    // repeats entry 1 and 255 repeats entry 62.
    menu_ramps(pal);
    // The rest mirror the letter colours, so nearest-colour look-ups on this
    // palette still find earthy tones.
    for (int i = 194; i < PAL_SIZE; i++)
        pal[i] = pal[1 + (i - 194) % 63];
}
