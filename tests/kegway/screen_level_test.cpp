// Level play around the rules: brightness, the pause palette, fades, the
// introduction's wait, the pause key and the hover sound's cell memory.
#include <gtest/gtest.h>

#include <allegro.h>

#include "kegway/level.h"
#include "kegway/replay.h"
#include "kegway/screen_level.h"
#include "kegway/rules.h"
#include "kegway/settings.h"
#include "kegway/reset_all.h"
#include "shell/palette.h"

using namespace kegway;

namespace {

// A level palette with every component different: entry i is (i/4, 63 - i/4, (i*7) % 64).
void level_palette(RGB *pal)
{
    // Each component stays within 0 to 63, the range of an Allegro palette component. Entry 200,
    // for example, becomes (50, 13, 56).
    for (int i = 0; i < 256; i++)
        pal[i] = RGB{(unsigned char)(i / 4), (unsigned char)(63 - i / 4), (unsigned char)((i * 7) % 64), 0};
}

// Compares the three colours only. The fourth field of an Allegro RGB is filler and must not
// decide a match.
bool same(const RGB &a, const RGB &b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The reset before each test matters because brightness_palette reads the global settings. A value
// left by an earlier test would change the result of one that never sets brightness itself.
struct Palettes : ::testing::Test {
    RGB level[256], out[256];
    void SetUp() override
    {
        kegway_reset_all();
        level_palette(level);
    }
};

}  // namespace

TEST_F(Palettes, DefaultBrightnessShowsTheLevelPaletteExactly)
{
    brightness_palette(level, out);
    for (int i = 0; i < 256; i++)
        EXPECT_TRUE(same(out[i], level[i])) << i;
}

TEST_F(Palettes, EachSettingScalesItsOwnRangeAndClamps)
{
    struct Case {
        int Settings::*setting;
        int value;
        int first, last;  // the range it acts on
    } cases[] = {
        {&Settings::panelbrightness, 7, 192, 255},   {&Settings::backbrightness, 0, 0, 127},
        {&Settings::pathbrightness, 5, 128, 159},    {&Settings::barrelsbrightness, 1, 160, 175},
        {&Settings::textbrightness, 6, 176, 183},    {&Settings::pointerbrightness, 2, 184, 191},
        {&Settings::panelbrightness, 8, 192, 255},   // out of range: unchanged
        {&Settings::backbrightness, -1, 0, 127},
    };
    // Starting each case from the defaults leaves exactly one setting changed, so any entry that
    // differs outside that setting's range is a failure.
    for (const Case &c : cases) {
        settings_reset();
        settings.*c.setting = c.value;
        brightness_palette(level, out);
        // The scale is in quarters: a value v from 0 to 7 multiplies by (v + 1) / 4, so 0 gives a
        // quarter, 3 changes nothing and 7 doubles. Values outside that range count as the neutral
        // 4.
        const int factor4 = c.value >= 0 && c.value <= 7 ? c.value + 1 : 4;
        for (int i = 0; i < 256; i++) {
            const bool inside = i >= c.first && i <= c.last;
            const int f = inside ? factor4 : 4;
            // Multiplying before dividing keeps the rounding right. With pathbrightness 5, entry
            // 128 has red 32, and 32 * 6 / 4 gives 48.
            EXPECT_EQ(out[i].r, std::min(63, level[i].r * f / 4)) << "setting " << c.value << " entry " << i;
            EXPECT_EQ(out[i].g, std::min(63, level[i].g * f / 4)) << "setting " << c.value << " entry " << i;
            EXPECT_EQ(out[i].b, std::min(63, level[i].b * f / 4)) << "setting " << c.value << " entry " << i;
        }
    }
    // Panel doubled: an entry of 40 is held at 63, one of 20 becomes 40.
    settings_reset();
    settings.panelbrightness = 7;
    level[200] = RGB{40, 20, 0, 0};
    brightness_palette(level, out);
    EXPECT_EQ(out[200].r, 63);
    EXPECT_EQ(out[200].g, 40);
    EXPECT_EQ(out[200].b, 0);
}

TEST_F(Palettes, PauseGreysEveryEntryAndResumingRestoresItExactly)
{
    shown_palette(level, true, out);
    for (int i = 0; i < 256; i++) {
        // Dividing the sum by 5 rather than 3 darkens as well as greys: entry 200 sums to 119 and
        // shows as 23, and full white would show as 37.
        const int grey = (level[i].r + level[i].g + level[i].b) / 5;
        EXPECT_EQ(out[i].r, grey);
        EXPECT_EQ(out[i].g, grey);
        EXPECT_EQ(out[i].b, grey);
    }
    // At this point out holds only greys, from which the colours cannot be recovered, so resuming
    // has to work from level again.
    shown_palette(level, false, out);
    RGB shown[256];
    brightness_palette(out, shown);
    for (int i = 0; i < 256; i++)
        EXPECT_TRUE(same(shown[i], level[i])) << i;
}

TEST_F(Palettes, FadesRunFromBlackToTheLevelAndBack)
{
    // The fade in shows black, then a step of 1 a frame.
    for (int i = 0; i < 256; i++)
        out[i] = RGB{0, 0, 0, 0};
    // A false result means the target is not reached yet. Components here go up to 63, so 20 steps
    // of 1 cannot finish the fade.
    for (int k = 1; k <= 20; k++)
        EXPECT_FALSE(palette_step_toward(out, level, 1));
    EXPECT_EQ(out[255].r, 20);  // 63 held at 20
    EXPECT_EQ(out[255].g, 0);
    // The black frame counts as the first of FADE_STEPS, so only FADE_STEPS - 1 steps are taken in
    // all. That must be at least 63 for the brightest component to arrive.
    for (int k = 21; k < FADE_STEPS; k++)
        palette_step_toward(out, level, 1);
    for (int i = 0; i < 256; i++)
        EXPECT_TRUE(same(out[i], level[i]));
    // This is one step more than the fade in took, so the last one runs on entries already black
    // and must leave them at 0 rather than wrap round.
    for (int k = 0; k < FADE_STEPS; k++)
        palette_step_toward(out, black_palette, 1);
    for (int i = 0; i < 256; i++)
        EXPECT_TRUE(same(out[i], RGB{0, 0, 0, 0})) << i;
}

// The font's shading darkens from the top of the letters down to its edge;
// nothing but the font and the plaque shows.
TEST(Intro, FontShadesDownToItsEdgeOnBlack)
{
    RGB pal[256];
    intro_palette(pal);
    const auto sum = [&](int i) { return pal[i].r + pal[i].g + pal[i].b; };
    for (int i = 177; i <= 183; i++)
        EXPECT_LT(sum(i), sum(i - 1)) << i;
    EXPECT_LT(sum(183), 12) << "the edge is dark";
    // Entries 0 to 3 are left out of this check. The components are unsigned, so a sum of 0 means
    // that all three are 0.
    for (int i = 4; i < 256; i++) {
        if (i < 176 || i > 183) {
            EXPECT_EQ(sum(i), 0) << i;
        }
    }
}

TEST(Intro, GoalCountsWhatTheEndsInPlayNeed)
{
    Level level;
    level_clear(level);
    EXPECT_EQ(barrels_to_deliver(level), 0);
    const auto record = [](int x, int y, int barrels) {
        Point p{};
        p.x = x;
        p.y = y;
        p.b = barrels;
        p.a = 1;
        return p;
    };
    // Of the five records only the two ends on the grid count, 3 + 2 = 5. Wrongly including the
    // start, the unused record or the one off the grid would add 9, 7 or 4.
    level.points[0] = record(3, 4, 9);  // a start's barrels do not count
    level.points[FIRST_END] = record(3, 12, 3);
    level.points[FIRST_END + 1] = record(5, 6, 2);
    level.points[FIRST_END + 2] = record(-1, -1, 7);  // not in use
    level.points[FIRST_END + 3] = record(40, 6, 4);   // off the grid: takes no part
    EXPECT_EQ(barrels_to_deliver(level), 5);
}

// The cases sit on both sides of each limit: a press is ignored at tick 20 and accepted at 21,
// while without a press the wait lasts through 399 and ends at 400.
TEST(Intro, NotClickableForTwentyOneTicksAndGoneAfterFourHundred)
{
    struct Case {
        int ticks;
        bool left, over;
    } cases[] = {
        {0, true, false},   {20, true, false}, {21, true, true},   {21, false, false},
        {399, false, false}, {400, false, true}, {400, true, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(intro_over(c.ticks, c.left), c.over) << c.ticks << (c.left ? " pressed" : "");
}

TEST(PauseKey, ToggleOncePerPress)
{
    LevelPlay lp{};
    // Each sample is whether the key is down at one call. Only a change from up to down toggles,
    // so samples 0 and 4 act, while the held samples 1 and 2 and the releases do nothing.
    const bool samples[] = {true, true, true, false, true, false, false};
    const bool paused_after[] = {true, true, true, true, false, false, false};
    for (int i = 0; i < 7; i++) {
        pause_key_step(lp, samples[i]);
        EXPECT_EQ(lp.paused, paused_after[i]) << "sample " << i;
    }
}

TEST(Hover, SoundOnlyWhenAnOutlineReachesAnotherCell)
{
    // The calls below depend on their order, as each is judged against the cell remembered from
    // the earlier ones. The reset makes the first outline count as new.
    level_play_reset();
    LevelPlay &lp = level_play;
    EXPECT_TRUE(outline_moved(lp, OUTLINE_YES, CellPos{2, 3}));
    EXPECT_FALSE(outline_moved(lp, OUTLINE_NO, CellPos{2, 3})) << "same cell, other outline";
    // A call without an outline must not replace the remembered cell (2,3). That is why the return
    // to it next is silent, and why (4,4) still counts as new afterwards.
    EXPECT_FALSE(outline_moved(lp, OUTLINE_NONE, CellPos{4, 4})) << "no outline drawn";
    EXPECT_FALSE(outline_moved(lp, OUTLINE_YES, CellPos{2, 3})) << "back without an outline between";
    EXPECT_TRUE(outline_moved(lp, OUTLINE_SWAP, CellPos{4, 4}));
}

TEST(Refusal, NamesTheTilesetAndWhatItLacks)
{
    Level level;
    level_clear(level);
    std::string first, second;
    // The flag picks the second line: false says the tileset cannot be loaded and leaves the given
    // name out, true says the tileset lacks that name.
    refusal_lines(level, "palette", false, first, second);
    EXPECT_EQ(first, "Tileset KDATA/LEVSET01.DAT") << "a level naming none uses set 1's";
    EXPECT_EQ(second, "cannot be loaded");
    level.has_tileset = true;
    level.level_tileset = "KDATA/CAVERN.DAT";
    refusal_lines(level, "BARX005", true, first, second);
    EXPECT_EQ(first, "Tileset KDATA/CAVERN.DAT");
    EXPECT_EQ(second, "lacks BARX005");
}

// A demonstration's pointer rests until it glides to its next press, is on
// the pressed point at the press, and holds the button as the script does.
TEST(Demo, PointerGlidesToEachPressAndPressesThere)
{
    ReplayScript script;
    ASSERT_EQ(replay_parse("100 click 500 240\n300 click 100 40\n", script, nullptr), 0);
    // The glide is linear over the DEMO_GLIDE_TICKS before a press. With a quarter of it left
    // before tick 300, the pointer has gone three quarters of the way from (500, 240) to (100,
    // 40), which is (200, 90). The button is down at the press tick and up again one tick later,
    // and after the last press the pointer stays where it is.
    struct {
        long tick;
        int x, y;
        bool left;
    } cases[] = {
        {1, DEMO_REST_X, DEMO_REST_Y, false},
        {100 - DEMO_GLIDE_TICKS, DEMO_REST_X, DEMO_REST_Y, false},
        {100 - DEMO_GLIDE_TICKS / 2, (DEMO_REST_X + 500) / 2, DEMO_REST_Y, false},
        {100, 500, 240, true},
        {101, 500, 240, false},
        {300 - DEMO_GLIDE_TICKS, 500, 240, false},
        {300 - DEMO_GLIDE_TICKS / 4, 200, 90, false},
        {300, 100, 40, true},
        {5000, 100, 40, false},
    };
    for (const auto &c : cases) {
        int x, y;
        bool left;
        demo_pointer(script, c.tick, x, y, left);
        EXPECT_EQ(x, c.x) << c.tick;
        EXPECT_EQ(y, c.y) << c.tick;
        EXPECT_EQ(left, c.left) << c.tick;
    }
}
