// The designer's measures of a level, taken on two small levels whose
// answers can be worked out by hand, and the design targets they feed.
#include <gtest/gtest.h>

#include <algorithm>

#include "kegway/level.h"
#include "kegway/rules.h"
#include "kegway/replay.h"
#include "kegway/tools/level_measures.h"

using namespace kegway;

namespace {

// Barrels roll a cell every 64 steps (speed 0). A start at (2, 4) sends its
// first barrel south at step 200, into (2, 6) at 213, (2, 8) at 277, the end
// at (2, 10) at 341. The straight at (2, 8) is missing; a loose one lies at
// (4, 8), whose centre is (368, 240); (2, 8)'s is (172, 240).
Level gap_level()
{
    Level lv;
    level_clear(lv);
    lv.barrel_speed = 0;
    lv.grid[6][2].p = 7;
    lv.grid[8][4].p = 7;
    lv.points[0] = Point{2, 4, 200, 50, 1, 8, 0, 0, 0};
    lv.grid[4][2].f = CELL_START_BIT;
    lv.points[4] = Point{2, 10, 2000, 50, 1, 1, 0, 0, 0};
    lv.grid[10][2].f = CELL_END_BIT;
    return lv;
}

// Two barrels, 400 steps apart, roll under a fixed bridge at (2, 6) to
// (2, 8), whose bend sends the first south-west to an end at (1, 9). Then
// the bend is swapped for the one at (4, 8), which sends the second
// south-east to an end at (2, 9). The second barrel enters (2, 8) at 577.
Level switch_level()
{
    Level lv = gap_level();
    lv.grid[6][2] = Cell{0, 7, 1, CELL_FIXED};
    lv.grid[8][2].p = 1;   // north to south-west
    lv.grid[8][4].p = 3;   // north to south-east
    lv.points[0] = Point{2, 4, 100, 400, 2, 8, 0, 0, 0};
    lv.points[4] = Point{1, 9, 2000, 50, 1, 1 << 1, 0, 0, 0};
    lv.points[5] = Point{2, 9, 2000, 50, 1, 1 << 5, 0, 0, 0};
    lv.grid[10][2].f = 0;
    lv.grid[9][1].f = CELL_END_BIT;
    lv.grid[9][2].f = CELL_END_BIT << 1;
    return lv;
}

ReplayScript script(const char *text)
{
    ReplayScript s;
    std::string error;
    EXPECT_EQ(replay_parse(text, s, &error), 0) << error;
    return s;
}

const char *const GAP_SOLUTION = "40 click 368 240\n60 click 172 240\n";
const char *const SWITCH_SOLUTION = "300 click 368 240\n320 click 172 240\n";

TEST(LevelMeasures, TheGapLevelByHand)
{
    const LevelMeasures m = measure_level(gap_level(), script(GAP_SOLUTION));
    EXPECT_EQ(m.outcome, 1);
    EXPECT_EQ(m.first_out, 200);
    EXPECT_EQ(m.first_lost, 277) << "bursts where the straight is missing";
    EXPECT_EQ(m.moves, 1);
    EXPECT_EQ(m.swaps, 0);
    EXPECT_EQ(m.presses, 2);
    // The straight goes down a second after the pick-up, by step 277: the
    // pick-up at 40 may wait 177 steps, tried every 6.
    EXPECT_EQ(m.slack, 174);
    // With the pick-up at 40, the presses may lie up to 237 steps apart,
    // tried every 3.
    EXPECT_EQ(m.pace, 237);
    EXPECT_TRUE(m.shift_ok);
    EXPECT_EQ(m.route, 3);
    EXPECT_EQ(idea_list(m.ideas), "fast");
}

TEST(LevelMeasures, TheSwitchLevelByHand)
{
    const LevelMeasures m = measure_level(switch_level(), script(SWITCH_SOLUTION));
    EXPECT_EQ(m.outcome, 1);
    EXPECT_EQ(m.first_out, 100);
    EXPECT_EQ(m.moves, 1);
    EXPECT_EQ(m.swaps, 1);
    // The swap a second after the pick-up, before the second barrel enters
    // (2, 8) at step 577.
    EXPECT_EQ(m.slack, 216);
    EXPECT_EQ(m.route, 3);
    EXPECT_EQ(idea_list(m.ideas), "swap,fixed,bridge,2ends,fast,switch");
    EXPECT_TRUE(m.shift_ok);

    // Swapped before the first barrel passes, both go south-east.
    const LevelMeasures early = measure_level(switch_level(), script("10 click 368 240\n20 click 172 240\n"));
    EXPECT_EQ(early.outcome, 2);
    EXPECT_EQ(early.slack, -1);

    // A set marks each idea on the first level that uses it.
    std::vector<LevelMeasures> set = {measure_level(gap_level(), script(GAP_SOLUTION)), m, m};
    mark_new_ideas(set);
    EXPECT_EQ(set[0].new_ideas, 1u << IDEA_FAST);
    EXPECT_EQ(set[1].new_ideas, m.ideas & ~(1u << IDEA_FAST));
    EXPECT_EQ(set[2].new_ideas, 0u);
}

TEST(LevelMeasures, PressesKeptAsAPlayerKeepsThem)
{
    // One click a second, none before its time, and the swap lock of the
    // second press waited out.
    const std::vector<long> ticks = {10, 20, 300, 310, 320};
    const std::vector<bool> swaps = {false, true, false, false, false};
    EXPECT_EQ(spaced(ticks, swaps, 0, CLICK_GAP), (std::vector<long>{10, 70, 300, 360, 420}));
    EXPECT_EQ(spaced(ticks, swaps, 200, CLICK_GAP), (std::vector<long>{210, 270, 390, 450, 510}));
    EXPECT_EQ(spaced(ticks, {false, false}, 0, 10), (std::vector<long>{10, 20, 300, 310, 320}));

    // A press moves with its release; other lines are left out.
    const ReplayScript s = script("1 fast 1\n10 click 5 6\n20 7 8 1\n30 7 8 0\n");
    EXPECT_EQ(press_ticks(s), (std::vector<long>{10, 20}));
    const ReplayScript moved = retimed(s, {15, 40});
    EXPECT_EQ(replay_serialise(moved), "15 5 6 1\n16 5 6 0\n40 7 8 1\n50 7 8 0\n");
}

TEST(LevelMeasures, RankCorrelation)
{
    EXPECT_DOUBLE_EQ(rank_correlation({1, 2, 3, 10}), 1.0);
    EXPECT_DOUBLE_EQ(rank_correlation({4, 3, 2, 1}), -1.0);
    EXPECT_DOUBLE_EQ(rank_correlation({5}), 0.0);
    // Ties share their mean rank: ranks 1.5, 1.5, 3 against 1, 2, 3.
    EXPECT_NEAR(rank_correlation({2, 2, 7}), 0.8660254, 1e-6);
}

// A set of twelve that meets every target, then one thing wrong at a time.
TEST(LevelMeasures, DesignTargets)
{
    auto good_set = [] {
        std::vector<LevelMeasures> set;
        for (int n = 1; n <= 12; ++n) {
            LevelMeasures m = {};
            m.outcome = 1;
            m.first_out = 5 * 60;
            m.first_lost = 11 * 60;
            m.slack = 9 * 60;
            m.pace = 2 * 60;
            m.shift_ok = true;
            // Level n of the first ten brings idea n - 2 beside the one before it.
            m.ideas = n > 10 ? (1u << IDEA_COUNT) - 1 : n == 1 ? 0 : (3u << (n - 2)) >> 1;
            m.difficulty = n;
            set.push_back(m);
        }
        return set;
    };
    const struct Case {
        const char *what;
        int level;
        void (*spoil)(LevelMeasures &m);
        bool main_set;
        const char *fault;  // empty: none
    } cases[] = {
        {"as made", 1, [](LevelMeasures &) {}, true, ""},
        {"slack on a first level", 5, [](LevelMeasures &m) { m.slack = 7 * 60; }, true,
         "level 5: first-press slack 7.00, below 8.00"},
        {"the same slack in the night set", 5, [](LevelMeasures &m) { m.slack = 7 * 60; }, false, ""},
        {"slack in the tenth", 10, [](LevelMeasures &m) { m.slack = 4 * 60; }, false,
         "level 10: first-press slack 4.00, below 5.00"},
        {"never in time", 11, [](LevelMeasures &m) { m.slack = -1; }, false,
         "level 11: first-press slack -1.00, below 3.00"},
        {"lost early", 3, [](LevelMeasures &m) { m.first_lost = 9 * 60; }, true,
         "level 3: left alone, a barrel lost at 9.00, before 10.00"},
        {"never lost", 3, [](LevelMeasures &m) { m.first_lost = 0; }, true, ""},
        {"sent late", 12, [](LevelMeasures &m) { m.first_out = 13 * 60; }, true,
         "level 12: first barrel out at 13.00, after 12.00"},
        {"slow pace needed", 12, [](LevelMeasures &m) { m.pace = 57; }, false, "level 12: pace 0.95, below 1.00"},
        {"pace in the first ten", 7, [](LevelMeasures &m) { m.pace = 80; }, true, "level 7: pace 1.33, below 1.50"},
        {"a late press", 2, [](LevelMeasures &m) { m.shift_ok = false; }, true,
         "level 2: a press 24 ticks early or 36 late loses"},
        {"two ideas at once", 4, [](LevelMeasures &m) { m.ideas |= 1u << IDEA_TURNING; }, true,
         "level 4: brings bridge,turning at once"},
        {"a new idea among many", 6, [](LevelMeasures &m) { m.ideas = 0x17; }, true,
         "level 6: brings turning beside swap,fixed,bridge"},
        {"easier than the five before", 9, [](LevelMeasures &m) { m.difficulty = 3.5; }, true,
         "level 9: difficulty 3.50, below the easiest of the levels before it, 4.00"},
        {"a weak finale", 12, [](LevelMeasures &m) { m.difficulty = 9.5; }, true,
         "level 12: difficulty of the last level 9.50, out of reach of the hardest, 11.00"},
        {"a loss", 8, [](LevelMeasures &m) { m.outcome = 2; }, true, "level 8: the solution does not win"},
    };
    for (const Case &k : cases) {
        std::vector<LevelMeasures> set = good_set();
        k.spoil(set[k.level - 1]);
        const std::vector<std::string> faults = design_faults(set, k.main_set);
        if (*k.fault == '\0') {
            EXPECT_TRUE(faults.empty()) << k.what << ": " << (faults.empty() ? "" : faults[0]);
        } else {
            ASSERT_FALSE(faults.empty()) << k.what;
            EXPECT_EQ(faults[0], k.fault) << k.what;
        }
    }

    // Difficulty falling all along: the rank correlation is -1.
    std::vector<LevelMeasures> falling = good_set();
    for (size_t i = 0; i < falling.size(); ++i)
        falling[i].difficulty = 100 - double(i);
    const std::vector<std::string> faults = design_faults(falling, true);
    EXPECT_NE(std::find(faults.begin(), faults.end(),
                        "level 12: difficulty's rank correlation with level number -1.00, below 0.90"),
              faults.end());

    // The night set starts no easier than the main set's tenth level.
    const std::vector<LevelMeasures> main_set = good_set();
    std::vector<LevelMeasures> night = good_set();
    EXPECT_TRUE(order_faults(main_set, night).size() == 1);
    night[0].difficulty = 10;
    EXPECT_TRUE(order_faults(main_set, night).empty());
}

}  // namespace
