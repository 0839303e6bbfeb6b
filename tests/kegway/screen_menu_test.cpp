// The main menu's pieces: which button a point hovers, the credits line's
// colour over its cycle, and the palettes of the title and the fade.
#include <gtest/gtest.h>

#include <cstring>

#include "kegway/screen_menu.h"
#include "title_fixture.h"
#include "shell/palette.h"

using namespace kegway;

namespace {

const auto *env = ::testing::AddGlobalTestEnvironment(new AllegroWithoutDisplay);

struct Point {
    int x, y, item;
};

TEST(MenuHitTest, StrictEdgesMaskPixelsAndTheFirstRectangleDecides)
{
    // A: 20 x 20 at (10, 10) with its bottom-right quarter transparent;
    // B: solid 20 x 20 at (20, 20), under that quarter.
    BITMAP *a = create_bitmap(20, 20), *b = create_bitmap(20, 20);
    clear_to_color(a, 7);
    rectfill(a, 10, 10, 19, 19, 0);
    clear_to_color(b, 9);
    const MenuButton buttons[3] = {{0, 0, 10, 10, 0}, {0, 0, 20, 20, 0}, {0, 0, 0, 0, 0}};
    BITMAP *masks[3] = {a, b, nullptr};  // a missing mask never hits
    const Point cases[] = {
        {15, 15, 1}, {11, 11, 1},  {10, 15, 0}, {15, 10, 0},  // left and top edges are outside
        {29, 15, 1}, {30, 15, 0},  {15, 29, 1}, {15, 30, 0},  // so are right and bottom
        {25, 25, 0},                                          // A's clear corner hides B
        {35, 35, 2}, {21, 35, 2},  {20, 35, 0}, {39, 39, 2}, {40, 39, 0},
        {5, 5, 0},   {300, 300, 0},
    };
    for (const Point &c : cases)
        EXPECT_EQ(menu_hit_test(buttons, masks, 3, c.x, c.y), c.item)
            << "at (" << c.x << ", " << c.y << ")";
    destroy_bitmap(a);
    destroy_bitmap(b);
}

TEST(MenuHitTest, EachButtonOfTheMenuByItsMask)
{
    FakeCommon data;
    menu_reset();
    menu.data = data.objects;
    for (int i = 0; i < MENU_ITEMS; i++) {
        const MenuButton &b = menu_buttons[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(menu_item_at(b.x + 50, b.y + 20), i + 1);  // centre of the ellipse
        EXPECT_EQ(menu_item_at(b.x + 2, b.y + 2), ITEM_NONE);  // transparent corner
        EXPECT_EQ(menu_item_at(b.x + 98, b.y + 38), ITEM_NONE);
    }
    EXPECT_EQ(menu_item_at(320, 100), ITEM_NONE);
    // Without the datafile nothing is hovered.
    menu.data = nullptr;
    EXPECT_EQ(menu_item_at(276, 265), ITEM_NONE);
}

TEST(MenuObjects, WrongKindsAndShortDatafilesGiveNothing)
{
    FakeCommon data;
    menu_reset();
    menu.data = data.objects;
    EXPECT_NE(common_sprite(OBJ_POINTER), nullptr);
    EXPECT_EQ(common_bitmap(OBJ_POINTER), nullptr);   // a sprite, not a bitmap
    EXPECT_EQ(common_palette(OBJ_BARREL), nullptr);
    data.objects[5].type = DAT_END;                   // the datafile ends early
    EXPECT_EQ(common_palette(OBJ_MENU_PALETTE), nullptr);
    EXPECT_NE(common_palette(OBJ_LOGO_PALETTE_LOW), nullptr);
    EXPECT_EQ(common_sprite(-1), nullptr);
}

TEST(Credits, ColourFadesInHoldsAndFadesOutOverTheCycle)
{
    const int cases[][2] = {
        {310, 0},   {300, 0},                                  // first ticks unseen
        {299, 112}, {296, 112}, {240, 126}, {237, 127},        // in through the green ramp
        {236, 127}, {100, 127}, {64, 127},  {63, 127},         // held
        {62, 127},  {59, 126},  {4, 113},   {3, 112}, {1, 112},  // out again
    };
    for (const auto &c : cases)
        EXPECT_EQ(credit_colour(c[0]), c[1]) << "timer " << c[0];
}

TEST(Credits, LinesFitTheBandInTheBuiltInFont)
{
    for (const char *line : credit_lines) {
        EXPECT_GT(std::strlen(line), 0u);
        EXPECT_LE(8 * (int)std::strlen(line), SCREEN_WIDTH - 2 * CREDIT_BAND_MARGIN) << line;
    }
}

TEST(TitlePalette, BuiltFromTheDatafilesPalettesAndThreeRamps)
{
    FakeCommon data;
    PALETTE pal;
    title_palette_build(pal, data.palettes[0], data.palettes[1], data.palettes[3]);
    struct Entry {
        int index, r, g, b;
    } cases[] = {
        {0, 0, 1, 63},    {47, 47, 1, 16},  // from the first logo palette
        {48, 48, 2, 15},  {95, 31, 2, 32},  // from the second
        {96, 0, 0, 0},    {111, 60, 30, 30}, {112, 0, 0, 0}, {120, 16, 32, 16},
        {143, 30, 30, 60},
        {144, 0, 0, 0},   {191, 0, 0, 0},   // left for the flash
        {192, 0, 4, 63},  {255, 63, 4, 0},  // the animation's palette
    };
    for (const Entry &e : cases) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(pal[e.index].r, e.r);
        EXPECT_EQ(pal[e.index].g, e.g);
        EXPECT_EQ(pal[e.index].b, e.b);
    }
    // A palette missing from the datafile leaves its entries black.
    title_palette_build(pal, nullptr, data.palettes[1], nullptr);
    EXPECT_EQ(pal[47].r + pal[47].g + pal[47].b, 0);
    EXPECT_EQ(pal[200].r + pal[200].g + pal[200].b, 0);
    EXPECT_EQ(pal[48].g, 2);
}

TEST(TitlePalette, ScaledEntriesRoundAndTheFadeEndsBlack)
{
    RGB src[PAL_SIZE] = {};
    src[10] = RGB{63, 1, 2, 0};
    src[11] = RGB{3, 0, 40, 0};
    PALETTE pal;
    palette_black(pal, 0, PAL_SIZE);
    palette_scale(pal, 144, 2, src, 10, 50);
    EXPECT_EQ(pal[144].r, 32);  // 31.5 rounds up
    EXPECT_EQ(pal[144].g, 1);   // 0.5 too
    EXPECT_EQ(pal[144].b, 1);
    EXPECT_EQ(pal[145].r, 2);   // 1.5
    EXPECT_EQ(pal[145].b, 20);
    palette_scale(pal, 144, 2, src, 10, 100);
    EXPECT_EQ(pal[144].r, 63);
    EXPECT_EQ(pal[143].r, 0);   // entries outside the range stay as they were

    // Fading lowers every non-zero component by one a frame, so the fade's
    // frames take any palette to black.
    for (int i = 0; i < PAL_SIZE; i++)
        pal[i] = RGB{63, (unsigned char)(i % 64), 5, 0};
    palette_step_toward(pal, black_palette, 1);
    EXPECT_EQ(pal[0].r, 62);
    EXPECT_EQ(pal[0].g, 0);
    EXPECT_EQ(pal[3].g, 2);
    for (int f = 1; f < FADE_FRAMES; f++)
        palette_step_toward(pal, black_palette, 1);
    for (int i = 0; i < PAL_SIZE; i++)
        EXPECT_EQ(pal[i].r + pal[i].g + pal[i].b, 0) << i;
}

}  // namespace
