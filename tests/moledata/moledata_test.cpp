// moledata.dat as tunnelix relies on it: the kinds, order and sizes of its
// items, the palette entries each picture may use, and the fit of the mole,
// pointers, title and font in the places the program draws them.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "datcheck.h"

namespace {

const std::string DAT = game_dir() + "/moledata.dat";

// The item table the program addresses by number. Sizes: exact when
// positive, at most when negative, anything when 0.
struct Expected {
    const char *type;  // nullptr: any kind
    int w, h;
};
const Expected ITEMS[32] = {
    {nullptr, 0, 0},  {nullptr, 0, 0}, {nullptr, 0, 0}, {nullptr, 0, 0},  // 0-3 effect names
    {"BMP", 64, 64},                                                       // 4 dug earth, start hole
    {"BMP", 0, 0},    {"BMP", 0, 0},   {"BMP", 0, 0},                      // 5-7 title
    {"RLE", -12, -22},                                                     // 8 game pointer
    {"PAL", 0, 0},                                                         // 9 game palette
    {"BMP", 64, 64},  {"BMP", 64, 64}, {"BMP", 64, 64},                    // 10-15 soils 1-6
    {"BMP", 64, 64},  {"BMP", 64, 64}, {"BMP", 64, 64},
    {"BMP", 0, 0},                                                         // 16 title
    {"RLE", -16, -22},                                                     // 17 menu pointer
    {"BMP", 0, 0},                                                         // 18 title
    {"BMP", 28, 44},  {"BMP", 28, 44}, {"BMP", 28, 44},                    // 19-21 mole
    {"BMP", 0, 0},                                                         // 22 title
    {"BMP", 128, 48}, {"BMP", 128, 48},                                    // 23, 24 panels
    {"RLE", -64, -64},                                                     // 25 obstacle
    {"BMP", 0, 0},                                                         // 26 title
    {"FONT", 0, 0},                                                        // 27 font
    {"PAL", 0, 0},                                                         // 28 title palette
    {"BMP", 0, 0},                                                         // 29 title
    {"BMP", 160, 84}, {"BMP", 160, 76},                                    // 30, 31 corners
};

// Title pieces left to right with the places the menu draws them.
struct Piece {
    int item, x, y;
};
const Piece TITLE[8] = {{18, 62, 4},   {22, 183, 32}, {16, 244, 0},  {5, 285, 32},
                        {7, 348, 2},   {6, 397, 32},  {26, 462, 32}, {29, 517, 14}};

const int SOILS[6] = {10, 11, 12, 13, 14, 15};
const int GAME_PICTURES[] = {4, 10, 11, 12, 13, 14, 15, 19, 20, 21, 23, 24, 30, 31};

class MoleData : public ::testing::Test {
protected:
    static DATAFILE *data;

    static void SetUpTestSuite()
    {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        set_color_depth(8);
        set_color_conversion(COLORCONV_NONE);
        data = load_datafile(DAT.c_str());
    }
    static void TearDownTestSuite()
    {
        if (data)
            unload_datafile(data);
        data = nullptr;
    }
    void SetUp() override { ASSERT_NE(data, nullptr) << DAT; }

    static BITMAP *bmp(int i) { return (BITMAP *)data[i].dat; }
    static RGB *pal(int i) { return (RGB *)data[i].dat; }

    // A picture of any kind drawn onto a cleared 8-bit bitmap of its size.
    static BITMAP *picture(int i)
    {
        if (data[i].type == DAT_RLE_SPRITE) {
            RLE_SPRITE *r = (RLE_SPRITE *)data[i].dat;
            BITMAP *b = create_bitmap_ex(8, r->w, r->h);
            clear_to_color(b, 0);
            draw_rle_sprite(b, r, 0, 0);
            return b;
        }
        BITMAP *b = create_bitmap_ex(8, bmp(i)->w, bmp(i)->h);
        blit(bmp(i), b, 0, 0, 0, 0, b->w, b->h);
        return b;
    }
};
DATAFILE *MoleData::data = nullptr;

float luma(const RGB &c)
{
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// The palette a level shows: the upper half a darker (odd) or brighter
// (even) copy of the lower half, entry 128 brown.
void level_palette(const RGB *base, int level, PALETTE out)
{
    for (int i = 0; i < 256; i++)
        out[i] = base[i];
    for (int i = 128; i < 256; i++) {
        auto f = [&](int v) { return level % 2 ? v / 2 + v / 4 : std::min(63, 2 * v); };
        const RGB &c = base[i - 128];
        out[i].r = f(c.r);
        out[i].g = f(c.g);
        out[i].b = f(c.b);
    }
    out[128].r = 54;
    out[128].g = 20;
    out[128].b = 0;
}

float mean_luma(BITMAP *b, const PALETTE p, int or_bits = 0, int and_bits = 255)
{
    double sum = 0;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            sum += luma(p[(getpixel(b, x, y) | or_bits) & and_bits]);
    return (float)(sum / (b->w * b->h));
}

TEST(MoleDataList, KindsOrderAndSizesMatchTheItemTable)
{
    std::vector<DatObject> objects = dat_list(DAT);
    ASSERT_EQ(objects.size(), 32u) << dat_types(objects);
    for (int i = 0; i < 32; i++) {
        const Expected &e = ITEMS[i];
        SCOPED_TRACE("item " + std::to_string(i) + " " + objects[i].name + ": " + objects[i].what);
        if (!e.type)
            continue;
        EXPECT_EQ(objects[i].type, e.type);
        if (!e.w)
            continue;
        int w = -1, h = -1;
        size_t open = objects[i].what.find('(');
        ASSERT_NE(open, std::string::npos);
        ASSERT_EQ(std::sscanf(objects[i].what.c_str() + open, "(%dx%d", &w, &h), 2);
        if (e.w > 0) {
            EXPECT_EQ(w, e.w);
            EXPECT_EQ(h, e.h);
        } else {
            EXPECT_LE(w, -e.w);
            EXPECT_LE(h, -e.h);
        }
    }
}

// The program rebuilds 128-255 of the game palette every level and the
// menus overwrite 64-193 of theirs: pictures must keep out of those.
TEST_F(MoleData, PicturesUseOnlyTheEntriesTheirScreensKeep)
{
    auto max_entry = [&](int i) {
        BITMAP *b = picture(i);
        int m = 0;
        for (int y = 0; y < b->h; y++)
            for (int x = 0; x < b->w; x++)
                m = std::max(m, getpixel(b, x, y));
        destroy_bitmap(b);
        return m;
    };
    for (int i : GAME_PICTURES)
        EXPECT_LT(max_entry(i), 128) << "item " << i;
    EXPECT_LT(max_entry(8), 128) << "game pointer";
    EXPECT_LT(max_entry(25), 128) << "obstacle";
    for (const Piece &p : TITLE)
        EXPECT_LT(max_entry(p.item), 64) << "title item " << p.item;
    EXPECT_LT(max_entry(17), 64) << "menu pointer";
}

TEST_F(MoleData, GroundPicturesHaveNoHolesAndTileSeamlessly)
{
    const RGB *p = pal(9);
    for (int i : {4, 10, 11, 12, 13, 14, 15}) {
        SCOPED_TRACE("item " + std::to_string(i));
        BITMAP *b = bmp(i);
        double seam = 0, inner = 0;
        int zeros = 0;
        for (int a = 0; a < 64; a++) {
            for (int c = 0; c < 64; c++) {
                zeros += getpixel(b, c, a) == 0;
                int right = (c + 1) % 64, below = (c + 1) % 64;
                float dx = std::fabs(luma(p[getpixel(b, c, a)]) - luma(p[getpixel(b, right, a)]));
                float dy = std::fabs(luma(p[getpixel(b, a, c)]) - luma(p[getpixel(b, a, below)]));
                (c == 63 ? seam : inner) += dx + dy;
            }
        }
        EXPECT_EQ(zeros, 0);
        // Across the wrap the picture changes no more than between any two neighbours.
        EXPECT_LT(seam / 128, 1.5 * inner / (128 * 63) + 0.5);
    }
}

// Each soil's undug tunnels (the soil in the level's upper half) and dug
// tunnels (the dug earth in the half of that level) must stand out from
// the plain soil. Soil k is always played on levels of k's parity.
TEST_F(MoleData, TunnelsStandOutOnEverySoil)
{
    for (int k = 1; k <= 6; k++) {
        SCOPED_TRACE("soil " + std::to_string(k));
        PALETTE p;
        level_palette(pal(9), k, p);
        BITMAP *soil = bmp(9 + k);
        float plain = mean_luma(soil, p);
        float undug = mean_luma(soil, p, 128);
        float dug = k % 2 ? mean_luma(bmp(4), p, 0, 127) : mean_luma(bmp(4), p, 128);
        EXPECT_GT(std::fabs(undug - plain), 3.0f);
        EXPECT_GT(std::fabs(dug - plain), 6.0f);
        EXPECT_GT(std::fabs(dug - undug), 4.0f);
    }
    // Six different grounds.
    for (int a = 0; a < 6; a++)
        for (int b = a + 1; b < 6; b++) {
            double diff = 0;
            for (int y = 0; y < 64; y++)
                for (int x = 0; x < 64; x++) {
                    const RGB &ca = pal(9)[getpixel(bmp(SOILS[a]), x, y)];
                    const RGB &cb = pal(9)[getpixel(bmp(SOILS[b]), x, y)];
                    diff += std::abs(ca.r - cb.r) + std::abs(ca.g - cb.g) + std::abs(ca.b - cb.b);
                }
            EXPECT_GT(diff / 4096, 8.0) << "soils " << a + 1 << " and " << b + 1;
        }
}

// The game turns the mole about its picture's centre, which the path runs
// through, and restores the 48x48 area at (mole_x - 6, mole_y) after it.
TEST_F(MoleData, TurnedMoleStaysInsideItsSaveArea)
{
    const int mx = 100, my = 100;
    BITMAP *canvas = create_bitmap_ex(8, 250, 250);
    for (int i : {19, 20, 21}) {
        int outside = 0, inked = 0;
        for (int heading = 0; heading < 256; heading++) {
            clear_to_color(canvas, 0);
            rotate_sprite(canvas, bmp(i), mx, my, itofix(heading));
            for (int y = 0; y < canvas->h; y++)
                for (int x = 0; x < canvas->w; x++) {
                    if (!getpixel(canvas, x, y))
                        continue;
                    inked++;
                    if (x < mx - 6 || x >= mx - 6 + 48 || y < my || y >= my + 48)
                        outside++;
                }
        }
        EXPECT_EQ(outside, 0) << "item " << i;
        EXPECT_GT(inked, 256 * 300) << "item " << i << " draws a mole of some size";
    }
    destroy_bitmap(canvas);
    // Three different pictures make the walk.
    auto same = [&](int a, int b) {
        for (int y = 0; y < 44; y++)
            for (int x = 0; x < 28; x++)
                if (getpixel(bmp(a), x, y) != getpixel(bmp(b), x, y))
                    return false;
        return true;
    };
    EXPECT_FALSE(same(19, 20));
    EXPECT_FALSE(same(19, 21));
    EXPECT_FALSE(same(20, 21));
}

// At their menu places the eight letters read left to right on one
// baseline, clear of the credit lines (y 110 on) and the menu bands (184 on).
TEST_F(MoleData, TitleLettersLineUpAsOneWord)
{
    struct Box {
        int x0 = 9999, y0 = 9999, x1 = -1, y1 = -1;
    };
    std::vector<Box> boxes;
    for (const Piece &p : TITLE) {
        BITMAP *b = bmp(p.item);
        EXPECT_LE(p.x + b->w, 640) << "item " << p.item;
        Box box;
        for (int y = 0; y < b->h; y++)
            for (int x = 0; x < b->w; x++)
                if (getpixel(b, x, y)) {
                    box.x0 = std::min(box.x0, p.x + x);
                    box.x1 = std::max(box.x1, p.x + x);
                    box.y0 = std::min(box.y0, p.y + y);
                    box.y1 = std::max(box.y1, p.y + y);
                }
        ASSERT_GE(box.x1, 0) << "item " << p.item << " is empty";
        boxes.push_back(box);
    }
    for (size_t i = 0; i < boxes.size(); i++) {
        SCOPED_TRACE("letter " + std::to_string(i));
        EXPECT_LT(boxes[i].y1, 110);
        EXPECT_NEAR(boxes[i].y1, boxes[0].y1, 2) << "baseline";
        if (i > 0) {
            int gap = boxes[i].x0 - boxes[i - 1].x1;
            EXPECT_GE(gap, 1);
            EXPECT_LE(gap, 12);
        }
    }
    int centre = (boxes.front().x0 + boxes.back().x1) / 2;
    EXPECT_NEAR(centre, 320, 15);
}

// While a piece flies in spinning, the attract sequence erases the
// rectangle reaching 30 pixels beyond its picture on every side.
TEST_F(MoleData, SpinningTitleLettersStayInsideTheirEraseArea)
{
    for (const Piece &p : TITLE) {
        BITMAP *b = bmp(p.item);
        const int m = 30;
        BITMAP *canvas = create_bitmap_ex(8, b->w + 2 * m + 80, b->h + 2 * m + 80);
        int outside = 0;
        for (int spin = 0; spin < 256; spin += 4) {
            clear_to_color(canvas, 0);
            rotate_sprite(canvas, b, m + 40, m + 40, itofix(spin));
            for (int y = 0; y < canvas->h; y++)
                for (int x = 0; x < canvas->w; x++)
                    if (getpixel(canvas, x, y) &&
                        (x < 40 || y < 40 || x > 40 + b->w + 2 * m || y > 40 + b->h + 2 * m))
                        outside++;
        }
        EXPECT_EQ(outside, 0) << "item " << p.item;
        destroy_bitmap(canvas);
    }
}

TEST_F(MoleData, FontFitsTheLinesThatUseIt)
{
    FONT *f = (FONT *)data[27].dat;
    EXPECT_TRUE(is_color_font(f));
    // The message line is cleared over (220, 0)-(419, 18) each frame.
    EXPECT_LE(text_height(f), 19);
    for (const char *s : {"FIVE crosses +10000", "TEN crosses +50000", "Cross bonus +2000",
                          "Alter block -25", "Mole in a suitcase", "16: Central Cavern",
                          "2: Farmer's Field", "Level 1000"})
        EXPECT_LE(text_length(f, s), 200) << s;
    // Menu labels start at x 272-306 in bands ending at x 419.
    EXPECT_LE(272 + text_length(f, "High scores"), 419);
    EXPECT_LE(272 + text_length(f, "Start game"), 419);
    // Option labels drawn from x 228 end before their values (x 332, Mouse Speed 362).
    for (const char *s : {"Brightness", "Effects Vol", "Music Vol", "Difficulty"})
        EXPECT_LT(228 + text_length(f, s), 332) << s;
    EXPECT_LT(228 + text_length(f, "Mouse Speed"), 362);
    // A high-score name of 18 ordinary letters fits its frame (x 140-369).
    EXPECT_LE(140 + text_length(f, "Magnificent Moleyy"), 369);
}

TEST_F(MoleData, PalettesHoldTheColoursTheProgramAsksFor)
{
    for (int level : {1, 2}) {
        PALETTE p;
        level_palette(pal(9), level, p);
        // makecol picks the nearest entry; the lower half must already have these.
        struct Want {
            int r, g, b;
        } wants[] = {{63, 0, 0}, {2, 2, 2}, {63, 63, 63}, {32, 32, 32}, {10, 1, 1}};
        for (const Want &w : wants) {
            int best = 1 << 30;
            for (int i = 1; i < 128; i++) {
                int d = (p[i].r - w.r) * (p[i].r - w.r) + (p[i].g - w.g) * (p[i].g - w.g) +
                        (p[i].b - w.b) * (p[i].b - w.b);
                best = std::min(best, d);
            }
            EXPECT_LE(best, 12) << w.r << "," << w.g << "," << w.b;
        }
    }
    for (int i : {9, 28})
        EXPECT_EQ(pal(i)[0].r + pal(i)[0].g + pal(i)[0].b, 0) << "entry 0 of item " << i;
}

// White "Left: %d" in the built-in font at (8, 37) needs a dark plate.
TEST_F(MoleData, QueuePanelTextPlateIsDark)
{
    BITMAP *b = bmp(23);
    float brightest = 0;
    for (int y = 37; y < 45; y++)
        for (int x = 8; x < 81; x++)
            brightest = std::max(brightest, luma(pal(9)[getpixel(b, x, y)]));
    EXPECT_LT(brightest, 20.0f);
}

}  // namespace
