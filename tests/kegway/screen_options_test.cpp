// The options screen: which bar a point is over, how each click steps its
// setting, the hovered panel's colours, and what the screen draws.
#include <gtest/gtest.h>

#include <cstring>

#include "kegway/data_common.h"
#include "kegway/levelset.h"
#include "kegway/screen_menu.h"
#include "kegway/screen_options.h"
#include "kegway/settings.h"
#include "kegway/screen_title.h"
#include "title_fixture.h"
#include "kegway/reset_all.h"

using namespace kegway;

namespace {

// Checks the options screen on memory bitmaps, with no display opened. The hit test, the step
// functions and the palette are called with plain values; clicks and drawing go through the global
// settings, levelset, options and menu. Since that state outlives a test, both fixtures call
// kegway_reset_all before setting up their own values. Drawing takes two stages: the panels are
// rendered once in a normal and a lit version, then options_draw composes them, the values and the
// pointer onto a page.
const auto *env = ::testing::AddGlobalTestEnvironment(new AllegroWithoutDisplay);

TEST(OptionsRows, BarsAreHitInsideTheirBandsOnly)
{
    // The points sit on either side of each edge. Bands repeat every 34 pixels, so the first is
    // hit from y 101 to 130 and the next from 135, with the gap between them belonging to no row.
    // The left edge, x 200, is outside and 201 is inside.
    const int cases[][3] = {
        {200, 115, ROW_NONE}, {201, 115, ROW_LEVELS}, {439, 130, ROW_LEVELS},
        {440, 115, ROW_NONE}, {300, 100, ROW_NONE},   {300, 101, ROW_LEVELS},
        {300, 131, ROW_NONE}, {300, 134, ROW_NONE},   {300, 135, ROW_MOUSE_SPEED},
        {300, 164, ROW_MOUSE_SPEED}, {300, 169, ROW_MUSIC_VOLUME},
        {300, 232, ROW_EFFECTS_VOLUME}, {300, 233, ROW_NONE}, {300, 436, ROW_TEXT_BRIGHT},
        {300, 437, ROW_NONE}, {300, 450, ROW_NONE}, {300, 451, ROW_OK},
        {300, 479, ROW_OK},   {100, 451, ROW_NONE},
    };
    for (const auto &c : cases)
        EXPECT_EQ(options_row_at(c[0], c[1]), c[2]) << "at (" << c[0] << ", " << c[1] << ")";
}

TEST(OptionsSteps, VolumesMouseSpeedAndBrightnessWrap)
{
    // A step adds 32 and stops at 255, so 224 gives 255 rather than 256; only from there does the
    // next step wrap to 0.
    int v = 192;
    std::vector<int> seen;
    for (int i = 0; i < 5; i++)
        seen.push_back(v = volume_step(v));
    EXPECT_EQ(seen, (std::vector<int>{224, 255, 0, 32, 64}));
    // Out-of-range values: anything from 255 up wraps to 0, 250 is cut to 255, and a negative
    // volume just gains 32, so -50 becomes -18.
    const int volume[][2] = {{255, 0}, {1000, 0}, {250, 255}, {-50, -18}};
    for (const auto &c : volume)
        EXPECT_EQ(volume_step(c[0]), c[1]) << c[0];

    const int speed[][2] = {{1, 2}, {4, 5}, {5, 1}, {0, 1}, {9, 1}};
    for (const auto &c : speed)
        EXPECT_EQ(mouse_speed_step(c[0]), c[1]) << c[0];
    // Brightness runs from 0 to 7. Unlike a volume, a negative value goes straight to 0: -3 does
    // not become -2.
    const int bright[][2] = {{0, 1}, {6, 7}, {7, 0}, {12, 0}, {-3, 0}};
    for (const auto &c : bright)
        EXPECT_EQ(brightness_step(c[0]), c[1]) << c[0];
}

struct OptionsClicks : ::testing::Test {
    void SetUp() override
    {
        kegway_reset_all();
        // Zeroing the list first leaves the entries after the third empty, so the cycle has
        // exactly three names to go through.
        std::memset(levelset.level_list, 0, sizeof levelset.level_list);
        std::strcpy(levelset.level_list[0], "Default levels");
        std::strcpy(levelset.level_list[1], "SETONE.DAT");
        std::strcpy(levelset.level_list[2], "SETTWO.DAT");
        levelset.levlistnum = 1;
    }
};

TEST_F(OptionsClicks, EachBarStepsItsOwnSetting)
{
    // The expected values follow from one step off the reset settings: music 192 to 224, effects
    // 255 round to 0, panel brightness 3 to 4.
    EXPECT_TRUE(options_click(ROW_MUSIC_VOLUME));
    EXPECT_EQ(settings.modvol, 224);
    EXPECT_TRUE(options_click(ROW_EFFECTS_VOLUME));
    EXPECT_EQ(settings.sndvol, 0);
    EXPECT_TRUE(options_click(ROW_PANEL_BRIGHT));
    EXPECT_EQ(settings.panelbrightness, 4);
    EXPECT_EQ(settings.textbrightness, 3);
    EXPECT_EQ(settings.backbrightness, 3);
    // OK returns false, unlike the setting bars, and steps nothing: the music volume is still 224
    // afterwards.
    EXPECT_FALSE(options_click(ROW_OK));
    EXPECT_EQ(settings.modvol, 224);
}

TEST_F(OptionsClicks, LevelsBarCyclesTheListAndRereadsTheTitle)
{
    // A value no set would supply, so a click that failed to reread the title would be noticed.
    options.set_title = "stale";
    std::vector<int> seen;
    for (int i = 0; i < 3; i++) {
        options_click(ROW_LEVELS);
        seen.push_back(levelset.levlistnum);
        std::string expected;
        // A title that cannot be read must leave the screen's title empty, so the comparison holds
        // whether or not the set's file is there.
        if (level_set_title(expected) != 0)
            expected.clear();
        EXPECT_EQ(options.set_title, expected);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 0, 1}));
}

TEST(OptionsPanels, HoveredPanelTurnsBarsRedAndLabelsGreyNormalLabelsYellow)
{
    BITMAP *panel = create_bitmap(6, 1), *lit = create_bitmap(6, 1);
    // Both ends of the two converted ranges, plus 5 and 184, which lie outside them. Bar colours
    // 128-143 drop by 32 in the lit copy; label colours 176-183 become 16-23 in the normal panel
    // and 8-15 in the lit one.
    const int normal_in[6] = {143, 128, 176, 183, 5, 184};
    const int normal_out[6] = {143, 128, 16, 23, 5, 184};
    const int lit_out[6] = {111, 96, 8, 15, 5, 184};
    for (int x = 0; x < 6; x++)
        putpixel(panel, x, 0, normal_in[x]);
    // The first bitmap is both source and result: its labels are recoloured in place while its
    // bars keep their blue.
    options_panel_highlight(panel, lit);
    for (int x = 0; x < 6; x++) {
        EXPECT_EQ(getpixel(panel, x, 0), normal_out[x]) << normal_in[x];
        EXPECT_EQ(getpixel(lit, x, 0), lit_out[x]) << normal_in[x];
    }
    destroy_bitmap(panel);
    destroy_bitmap(lit);
}

TEST(OptionsPanels, BandsShadeDownTheBlueRamp)
{
    BITMAP *panel = create_bitmap(BAR_W, PANEL_H), *lit = create_bitmap(BAR_W, PANEL_H);
    options_panels_draw(panel, lit, font);
    for (int b = 0; b < OPTION_ROWS; b++) {
        // Each band is 30 rows high, shading from 143 at its top to 129 at its last row; the lit
        // copy is 32 lower, hence 97. The rightmost column is sampled, where the expected colours
        // are the bare bar's.
        const int t = BAND_PITCH * b;
        EXPECT_EQ(getpixel(panel, BAR_W - 1, t), 143) << b;
        EXPECT_EQ(getpixel(panel, BAR_W - 1, t + 29), 129) << b;
        EXPECT_EQ(getpixel(lit, BAR_W - 1, t + 29), 97) << b;
        // Allegro's getpixel returns -1 outside a bitmap, so the black gap is looked for only
        // where the panel has a row below the band.
        if (t + 30 < PANEL_H) {
            EXPECT_EQ(getpixel(panel, BAR_W - 1, t + 30), 0) << b;
        }
    }
    destroy_bitmap(panel);
    destroy_bitmap(lit);
}

TEST(OptionsPalette, GreyAndYellowRampsOverTheTitlePalette)
{
    // Three different components make an entry carried over from the title recognisable: 7 and 24,
    // just outside the two ramps, must keep theirs.
    PALETTE title, pal;
    for (int i = 0; i < PAL_SIZE; i++)
        title[i] = RGB{1, 2, 3, 0};
    options_palette_build(pal, title);
    EXPECT_EQ(pal[8].r, 63);
    EXPECT_EQ(pal[15].g, 35);
    EXPECT_EQ(pal[16].b, 40);
    EXPECT_EQ(pal[23].r, 35);
    EXPECT_EQ(pal[7].r, 1);
    EXPECT_EQ(pal[24].b, 3);
}

struct OptionsDraw : ::testing::Test {
    FakeCommon data;
    BITMAP *page = nullptr;
    void SetUp() override
    {
        kegway_reset_all();
        menu.data = data.objects;
        std::memset(levelset.level_list, 0, sizeof levelset.level_list);
        levelset.levlistnum = 0;
        options.panel = create_bitmap(BAR_W, PANEL_H);
        options.panel_lit = create_bitmap(BAR_W, PANEL_H);
        options_panels_draw(options.panel, options.panel_lit, font);
        // The same entry that begins the yellow ramp in the options palette; bars() counts pixels
        // of this colour.
        options.yellow = 16;
        page = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
        // Allegro does not clear a new bitmap, and the tests compare untouched pixels with 0.
        clear_bitmap(page);
    }
    // Runs before the fixture's members are destroyed, so data is still alive while the menu and
    // options state that refers to it is reset.
    void TearDown() override
    {
        destroy_bitmap(page);
        options_reset();
        menu_reset();
    }
    // Number of value bars drawn in yellow along a row.
    int bars(int row, int pitch)
    {
        int n = 0;
        // Probes one place more than a full row holds: nine at pitch 8 for at most eight bars, six
        // at pitch 12 for five. A bar drawn past the end would therefore raise the count.
        for (int x = 372; x < 440; x += pitch)
            n += getpixel(page, x + 1, option_rows[row].top + 22) == options.yellow;
        return n;
    }
};

TEST_F(OptionsDraw, ValuesShowAsBarsAndOff)
{
    settings.mousespeed = 5;
    settings.modvol = 0;
    // One bar stands for 32 of volume, so 96 shows three. Brightness shows one bar more than its
    // value: 0 gives one and 7 gives eight.
    settings.sndvol = 96;
    settings.backbrightness = 7;
    settings.pathbrightness = 0;
    settings.textbrightness = 1000;  // hand-edited: the bar is full, nothing past it
    options_draw(page, 0, 10, 10);
    EXPECT_EQ(bars(ROW_MOUSE_SPEED, 12), 5);
    EXPECT_EQ(bars(ROW_MUSIC_VOLUME, 8), 0);
    EXPECT_EQ(bars(ROW_EFFECTS_VOLUME, 8), 3);
    EXPECT_EQ(bars(ROW_BACK_BRIGHT, 8), 8);
    EXPECT_EQ(bars(ROW_PATH_BRIGHT, 8), 1);
    EXPECT_EQ(bars(ROW_TEXT_BRIGHT, 8), 8);
    // The first bar's shadow sits two pixels down and right.
    EXPECT_EQ(getpixel(page, 380, option_rows[ROW_BACK_BRIGHT].top + 26), 0);
    EXPECT_EQ(getpixel(page, 372, option_rows[ROW_BACK_BRIGHT].top + 6), 16);
    // "OFF" in yellow where the music bars would be.
    int lit = 0;
    // The exact pixels depend on the font, so some yellow in the area is enough.
    for (int y = 174; y < 192; y++)
        for (int x = 372; x < 400; x++)
            lit += getpixel(page, x, y) == options.yellow;
    EXPECT_GT(lit, 0);
}

TEST_F(OptionsDraw, HoveredBarComesFromTheLitPanel)
{
    options_draw(page, 0, 300, 180);  // over Music volume
    EXPECT_EQ(getpixel(page, 201, 168), 111);
    EXPECT_EQ(getpixel(page, 201, 134), 143);
    // Drawn on the same page, so the bar lit by the previous call must also return to its normal
    // colour.
    options_draw(page, 0, 300, 460);  // over OK: panel rows 340-369
    EXPECT_EQ(getpixel(page, 201, 450), 111);
    EXPECT_EQ(getpixel(page, 201, 168), 143);
}

TEST_F(OptionsDraw, LongNamesStayInsideTheirBars)
{
    // The last byte stays zero from SetUp and ends the string.
    std::memset(levelset.level_list[0], 'W', LEVEL_LIST_TEXT - 1);
    options.set_title.assign(200, 'M');
    options_draw(page, 0, 10, 10);
    // Nothing may spill right of the bars, which end before x 440; ASSERT stops at the first stray
    // pixel instead of reporting thousands.
    for (int x = 440; x < SCREEN_WIDTH; x++)
        for (int y = 100; y < 130; y++)
            ASSERT_EQ(getpixel(page, x, y), 0) << x << ", " << y;
    for (int x = 0; x < 64; x++)
        for (int y = 76; y < 100; y++)
            ASSERT_EQ(getpixel(page, x, y), 0) << x << ", " << y;
}

TEST_F(OptionsDraw, PointerIsErasedWhereItWasTwoFramesAgo)
{
    options_draw(page, 0, 50, 50);  // pointer 12 x 16 at (47, 47)
    EXPECT_EQ(getpixel(page, 47, 47), 200);
    // The pointer is drawn three pixels up and left of its position, so it moves from (47, 47) to
    // (57, 57). The second call at the new place is the one by which the first call's pointer must
    // be gone.
    options_draw(page, 0, 60, 60);
    options_draw(page, 0, 60, 60);
    EXPECT_EQ(getpixel(page, 47, 47), 0);
    EXPECT_EQ(getpixel(page, 57, 57), 200);
}

}  // namespace
