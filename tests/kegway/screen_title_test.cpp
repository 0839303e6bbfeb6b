// The title animation: its tick rules (barrel, logo, star field, the
// buttons' arrival), when each logo piece flashes and appears, and what a
// frame draws.
#include <gtest/gtest.h>

#include "kegway/screen_menu.h"
#include "kegway/screen_title.h"
#include "title_fixture.h"
#include "kegway/reset_all.h"

using namespace kegway;

namespace {

const auto *env = ::testing::AddGlobalTestEnvironment(new AllegroWithoutDisplay);

struct State {
    int tick, barrel_x, barrel_y, logo_y, squash;
};

TEST(TitleTick, BarrelLogoAndFieldOverTheWholeSequence)
{
    const State expected[] = {
        {1, -31, 202, 170, 0},    {387, 355, 202, 170, 0},  {388, 356, 202, 170, 0},
        {700, 356, 202, 170, 0},  {701, 356, 202, 168, 1},  // the rise begins
        {702, 356, 202, 166, 2},  {703, 356, 203, 164, 3},  {704, 356, 205, 162, 4},
        {725, 356, 478, 120, 25}, {726, 356, 502, 118, 26}, // the barrel has dropped out
        {785, 356, 502, 0, 85},   {800, 356, 502, 0, 100},  {909, 356, 502, 0, 100},
    };
    Title t;
    int squash = 0, arrivals = 0, arrival_tick = 0;
    size_t next = 0;
    while (t.tick < 910) {
        if (title_tick(t, squash)) {
            arrivals++;
            arrival_tick = t.tick;
            EXPECT_EQ(t.flash_level, 0);
            EXPECT_EQ(t.flash_mode, ARRIVAL_MODE);
        }
        if (next < sizeof expected / sizeof expected[0] && t.tick == expected[next].tick) {
            const State &e = expected[next++];
            SCOPED_TRACE(e.tick);
            EXPECT_EQ(t.barrel_x, e.barrel_x);
            EXPECT_EQ(t.barrel_y, e.barrel_y);
            EXPECT_EQ(t.logo_y, e.logo_y);
            EXPECT_EQ(squash, e.squash);
        }
    }
    EXPECT_EQ(next, sizeof expected / sizeof expected[0]);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(arrival_tick, TITLE_ARRIVAL);
}

TEST(TitleFlash, EachPieceFlashesOnceInOrder)
{
    const int cases[][3] = {
        // tick, flash mode so far, piece whose flash starts (-1 none)
        {177, -1, -1}, {178, -1, 0},  {178, 0, -1},
        {268, 0, -1},  {269, 0, 1},   {270, 0, -1},  // piece 1 only on tick 269 itself
        {269, 1, -1},  {358, 0, 2},   {358, 1, 2},   {358, 2, -1},
        {448, 2, 4},   // piece 3 never flashes
        {502, 4, 5},   {600, 5, -1},  {900, ARRIVAL_MODE, -1},
        {600, -1, 0},  // a late frame starts the earliest one first
    };
    for (const auto &c : cases)
        EXPECT_EQ(title_flash_due(c[0], c[1]), c[2]) << "tick " << c[0] << " mode " << c[1];

    // A slow machine whose frames skip tick 269: piece 1 never flashes.
    int mode = -1;
    std::vector<int> flashed;
    for (int tick = 0; tick < 600; tick += 7)
        for (int p = title_flash_due(tick, mode); p >= 0; p = title_flash_due(tick, mode))
            flashed.push_back(mode = p);
    EXPECT_EQ(flashed, (std::vector<int>{0, 2, 4, 5}));
}

TEST(TitleFlash, PiecesAppearAfterTheirTicks)
{
    const int last_hidden[LOGO_PIECES] = {210, 300, 390, 480, 480, 524};
    for (int i = 0; i < LOGO_PIECES; i++) {
        EXPECT_FALSE(logo_piece_drawn(i, last_hidden[i])) << i;
        EXPECT_TRUE(logo_piece_drawn(i, last_hidden[i] + 1)) << i;
    }
}

struct TitleFrame : ::testing::Test {
    FakeCommon data;
    BITMAP *page = nullptr;
    void SetUp() override
    {
        kegway_reset_all();
        menu.data = data.objects;
        dirty_rects_reset(menu.rects, MENU_RECTS);
        title.flash = create_bitmap(FLASH_W, FLASH_H);
        page = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
        clear_bitmap(page);
    }
    void TearDown() override
    {
        destroy_bitmap(page);
        title_reset();
        menu_reset();
    }
};

TEST_F(TitleFrame, AFlashLightsThePieceInTheFlashEntriesThenGoesDark)
{
    // Piece 0 (object 1, colour 10) flashes at the logo's place.
    title.tick = 178;
    title_frame(page, 1);
    EXPECT_EQ(title.flash_mode, 0);
    EXPECT_EQ(title.flash_level, 3);
    EXPECT_EQ(getpixel(page, LOGO_X + 5, LOGO_START_Y + 5), 10 + FLASH_FIRST);
    EXPECT_EQ(getpixel(page, LOGO_X + 45, LOGO_START_Y + 5), 0);  // transparent around it
    // The palette of the flash: the piece's half scaled by the level.
    for (int i = 0; i < PAL_SIZE; i++)
        menu.title_palette[i] = RGB{60, 60, 60, 0};
    title.flash_level = 50;
    title_frame(page, 1);
    EXPECT_EQ(menu.title_palette[FLASH_FIRST].r, 30);
    EXPECT_EQ(menu.title_palette[FLASH_FIRST + 47].g, 30);
    EXPECT_EQ(menu.title_palette[FLASH_FIRST + 48].g, 60);
    // Past full brightness the entries go black and the flash is not drawn.
    title.flash_level = 99;
    clear_bitmap(page);
    title_frame(page, 1);
    EXPECT_GT(title.flash_level, FULL_LEVEL);
    EXPECT_EQ(menu.title_palette[FLASH_FIRST + 10].r, 0);
    EXPECT_EQ(getpixel(page, LOGO_X + 5, LOGO_START_Y + 5), 0);
}

TEST_F(TitleFrame, PiecesOfTheSecondHalfFlashThroughItToo)
{
    // Piece 1 is object 0, drawn in colour 50 of the second half.
    title.tick = 269;
    title.flash_mode = 0;
    title_frame(page, 1);
    EXPECT_EQ(title.flash_mode, 1);
    EXPECT_EQ(getpixel(page, LOGO_X + 96 + 3, LOGO_START_Y + 32 + 3), 50 + 96);
}

TEST_F(TitleFrame, ButtonsSlideInAsTheArrivalBrightens)
{
    title.tick = TITLE_ARRIVAL;
    title.flash_mode = ARRIVAL_MODE;
    title.flash_level = 40;
    title.barrel_y = BARREL_GONE_Y + 1;
    title_frame(page, 2);
    EXPECT_EQ(title.flash_level, 42);
    // Editor from the left, High scores from the right, 60 pixels short.
    EXPECT_EQ(getpixel(page, 76 - 60 + 1, 135 + 1), 150);
    EXPECT_EQ(getpixel(page, 76 + 99, 135 + 1), 0);
    EXPECT_EQ(getpixel(page, 396 + 60 + 1, 131 + 1), 150);
    EXPECT_EQ(getpixel(page, 396 + 1, 131 + 1), 0);
    EXPECT_EQ(getpixel(page, 226 + 1, 245 + 1), 150);  // Play stays
    // The menu's colours at 40 %, from the menu palette.
    EXPECT_EQ(menu.title_palette[200].b, (int)((63 - 200 % 64) * 40 + 50) / 100);
    // At full level the buttons are in place and the arrival is over.
    title.flash_level = 100;
    title_frame(page, 1);
    EXPECT_EQ(title.flash_level, -1);
}

TEST_F(TitleFrame, TheBarrelRollsUntilItHasDropped)
{
    title.tick = 100;
    title.barrel_x = 68;
    title_frame(page, 1);
    EXPECT_EQ(getpixel(page, 68 + 16, 202 + 16), 200);  // its centre
    EXPECT_EQ(menu.rects.current.back().x, 66);
    EXPECT_EQ(menu.rects.current.back().w, 36);
    // The next frame on this page erases what the frame two back drew.
    title.barrel_y = BARREL_GONE_Y + 1;
    title_frame(page, 1);
    title_frame(page, 1);
    EXPECT_EQ(getpixel(page, 68 + 16, 202 + 16), 0);
}

}  // namespace
