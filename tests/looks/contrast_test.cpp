// What a player has to read or pick out, against what lies behind it, from
// the palettes and pictures the games really show: the contrast ratio of
// relative luminances (sRGB, each 6-bit component scaled to 8 bits), with
// the least each kind of thing needs.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "datcheck.h"
#include "tunnelix/menu.h"
#include "tunnelix/draw_ground.h"
#include "tunnelix/draw_hud.h"
#include "tunnelix/data_items.h"
#include "tunnelix/screen_scores.h"

using namespace tunnelix;

namespace {

double channel(int v6)
{
    const double c = std::lround(v6 * 255.0 / 63) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const RGB &c)
{
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double ratio(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The mean luminance of a picture's pixels in entries lo-hi.
double mean_luminance(BITMAP *b, const RGB *pal, int lo = 0, int hi = 255)
{
    double sum = 0;
    long n = 0;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            const int p = getpixel(b, x, y);
            if (p >= lo && p <= hi) {
                sum += luminance(pal[p]);
                n++;
            }
        }
    return n ? sum / n : 0;
}

// The luminance that a share `q` of a picture's non-zero pixels stay below:
// how light the lighter parts of a textured ground are.
double luminance_quantile(BITMAP *b, const RGB *pal, double q)
{
    std::vector<double> v;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            if (const int p = getpixel(b, x, y))
                v.push_back(luminance(pal[p]));
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, (size_t)(q * v.size()))];
}

struct Datafile {
    DATAFILE *data;
    explicit Datafile(const std::string &file) : data(load_datafile(file.c_str())) {}
    ~Datafile()
    {
        if (data)
            unload_datafile(data);
    }
    BITMAP *named(const char *name)
    {
        DATAFILE *o = data ? find_datafile_object(data, name) : nullptr;
        if (!o || o->type != DAT_RLE_SPRITE)
            return nullptr;
        RLE_SPRITE *s = (RLE_SPRITE *)o->dat;
        BITMAP *b = create_bitmap_ex(8, s->w, s->h);
        clear_to_color(b, 0);
        draw_rle_sprite(b, s, 0, 0);
        return b;
    }
    const RGB *palette()
    {
        const RGB *last = nullptr;
        for (int i = 0; data && data[i].type != DAT_END; i++)
            if (data[i].type == DAT_PALETTE)
                last = (const RGB *)data[i].dat;
        return last;
    }
};

struct Case {
    std::string what;
    double front, back;  // luminances
    double at_least;
};

// The night tileset's rails: the steel ramp 144-151 without its darkest
// entry, which edges them.
const int KEGWAY_RAIL_LO = 145, KEGWAY_RAIL_HI = 151;

// A line of text that must be read: 4.5; a part of a picture that must be
// picked out, or large text: 3.
const double READ = 4.5, SEE = 3.0;

void tunnelix_cases(std::vector<Case> &out)
{
    Datafile mole(game_dir() + "/moledata.dat");
    ASSERT_NE(mole.data, nullptr);
    const RGB *title = (const RGB *)mole.data[ITEM_MENU_PALETTE].dat;
    const RGB *game = (const RGB *)mole.data[ITEM_GAME_PALETTE].dat;
    FONT *font = (FONT *)mole.data[ITEM_FONT].dat;

    // Menu and options labels lie over band lines 4 on (label 6 below the
    // band's top, drawn 2 up), as deep as the font.
    PALETTE menu;
    make_menu_palette(title, menu);
    double chosen = 0, other = 0;
    for (int s = 4; s < 4 + text_height(font); s++) {
        chosen = std::max(chosen, luminance(menu[MENU_BAND_CHOSEN + s / 2]));
        other = std::max(other, luminance(menu[MENU_BAND_OTHER + s / 2]));
    }
    out.push_back({"tunnelix label on a band", luminance(menu[MENU_LABEL]), other, READ});
    out.push_back({"tunnelix chosen label", luminance(menu[MENU_LABEL_LIT]), chosen, READ});
    out.push_back({"tunnelix option value", luminance(menu[MENU_VALUE]), other, READ});

    // Every row of the score table, the tenth the dimmest, on black.
    PALETTE table = {};
    hiscore_palette(table);
    const struct {
        const char *column;
        int first;
    } columns[] = {{"score", 0}, {"rank", 32}, {"level", 64}, {"name", 128}, {"difficulty", 192}};
    for (const auto &c : columns)
        for (int row = 0; row < 10; row++)
            out.push_back({std::string("tunnelix table ") + c.column + " row " + std::to_string(row + 1),
                           luminance(table[c.first + 31 - 2 * row]), luminance(table[0]), SEE});

    // The hint under the ground, on black (the colour the game asks for).
    out.push_back({"tunnelix hint line", luminance(game[bestfit_color(game, HINT_R / 4, HINT_G / 4, HINT_B / 4)]),
                   luminance(game[0]), READ});

    // The outline of a laid piece against the soil of every level (soil
    // pictures use the lower half, which every level keeps).
    for (int k = 1; k <= 6; k++)
        out.push_back({"tunnelix piece outline on soil " + std::to_string(k),
                       luminance(game[TUNNEL_RIM]),
                       mean_luminance((BITMAP *)mole.data[ITEM_SOIL_FIRST + k - 1].dat, game), SEE});
}

void kegway_cases(std::vector<Case> &out)
{
    // The night set's rails and end markers against its cobbles.
    Datafile night(game_dir() + "/KDATA/LEVSET02.DAT");
    ASSERT_NE(night.data, nullptr);
    const RGB *pal = night.palette();
    ASSERT_NE(pal, nullptr);
    BITMAP *cobbles = night.named("BACK000");
    ASSERT_NE(cobbles, nullptr);
    // Against the lit tops of the stones, not their mean with the dark joints.
    const double ground = luminance_quantile(cobbles, pal, 0.9);
    double rails = 0;
    int paths = 0;
    for (int k = 0; k < 9; k++) {
        char name[16];
        std::snprintf(name, sizeof name, "PATH%03d", k);
        if (BITMAP *b = night.named(name)) {
            rails += mean_luminance(b, pal, KEGWAY_RAIL_LO, KEGWAY_RAIL_HI);
            paths++;
            destroy_bitmap(b);
        }
    }
    ASSERT_GT(paths, 0);
    out.push_back({"kegway night rails on cobbles", rails / paths, ground, SEE});
    // Counts are drawn in the font's own shading, 176 (top) to 182.
    for (int e = 176; e <= 182; e++)
        out.push_back({"kegway night count shade " + std::to_string(e), luminance(pal[e]), ground,
                       SEE});
    if (BITMAP *arrow = night.named("ARRINY003")) {
        out.push_back({"kegway night end arrow", mean_luminance(arrow, pal, 1), ground, SEE});
        destroy_bitmap(arrow);
    }
    destroy_bitmap(cobbles);
}

}  // namespace

TEST(Contrast, WhatPlayersReadOrPickOutStandsOffWhatIsBehindIt)
{
    std::vector<Case> cases;
    tunnelix_cases(cases);
    kegway_cases(cases);
    const bool report = std::getenv("CONTRAST_REPORT") != nullptr;
    for (const Case &c : cases) {
        const double r = ratio(c.front, c.back);
        if (report)
            std::printf("%-44s %5.2f (at least %.1f)\n", c.what.c_str(), r, c.at_least);
        EXPECT_GE(r, c.at_least) << c.what;
    }
}
