// One tick's input through the rules alone: button presses, zaps and
// combos, gravity turns, and the end-of-game combo.
#include <gtest/gtest.h>

#include <cstring>

#include "tiltpile/rules.h"

using namespace tiltpile;

namespace {

struct Spot {
    int row, column;
};
// The resting block (5, 1) of the starting board, and no cell at all.
const Spot BLOCK{5, 1}, MISS{-1, -1};

struct Tick : ::testing::Test {
    Board b{};

    void SetUp() override
    {
        board_reset(b);
        random_seed(b.rng, 1);
        board_start_values(b);
        board_fill_queue(b);
    }

    // One whole tick of the rules.
    void tick(Spot at, bool left, bool right = false)
    {
        rules_tick(b, TickInput{at.row, at.column, left, right});
        match_step(b);
    }
};

}  // namespace

TEST_F(Tick, HeldLeftButtonZapsOnceAndANewPressZapsAgain)
{
    tick(BLOCK, true);
    EXPECT_EQ(b.zaps, 7);
    // The block from (4, 2) slides into (5, 1); holding zaps nothing more.
    for (int t = 0; t < 200; t++)
        tick(BLOCK, true);
    EXPECT_EQ(b.zaps, 7);
    tick(BLOCK, false);
    tick(BLOCK, true);
    EXPECT_EQ(b.zaps, 6);
}

TEST_F(Tick, PressWithoutZapsWaitsUntilZapsReturn)
{
    b.zaps = 0;
    b.combo_points = 50;
    tick(BLOCK, true);
    EXPECT_EQ(b.cell[5][1].colour, 0) << "no zap";
    EXPECT_EQ(b.combo_points, 50) << "an ignored press keeps the combo";
    EXPECT_FALSE(b.left_held);
    // Zaps come back while the button is still held: the zap happens now.
    b.zaps = 1;
    tick(BLOCK, true);
    EXPECT_EQ(b.zaps, 0);
    EXPECT_EQ(b.last_combo, 50);
}

TEST_F(Tick, AnyClickMovesThePendingComboToLastCombo)
{
    b.combo_points = 200;
    b.last_combo = 7;
    tick(MISS, true);
    EXPECT_EQ(b.last_combo, 200);
    EXPECT_EQ(b.combo_points, 0);
    EXPECT_EQ(b.zaps, 8) << "a miss costs nothing";
    // With no combo pending the last one stays on show.
    tick(MISS, false);
    tick(MISS, true);
    EXPECT_EQ(b.last_combo, 200);
}

TEST_F(Tick, RightButtonTurnsGravityOncePerPress)
{
    const bool presses[] = {true, true, true, false, true, false, false};
    const int want[] = {1, 1, 1, 1, 0, 0, 0};
    for (int i = 0; i < 7; i++) {
        tick(MISS, false, presses[i]);
        EXPECT_EQ(b.gravity_flag, want[i]) << "tick " << i;
    }
}

TEST_F(Tick, PendingComboCountsOnceMoreAtTheEnd)
{
    struct Case {
        int combo, score, final_score, last_combo;
    } cases[] = {{200, 1000, 1200, 200}, {0, 1000, 1000, 30}};
    for (const Case &k : cases) {
        b.combo_points = k.combo;
        b.score = k.score;
        b.last_combo = 30;
        board_finish(b);
        EXPECT_EQ(b.score, k.final_score);
        EXPECT_EQ(b.last_combo, k.last_combo);
    }
}

TEST_F(Tick, TwoBoardsPlayedSideBySideEachMatchesOnePlayedAlone)
{
    Board alone = b, other = b;
    for (int t = 0; t < 2000; t++) {
        tick(BLOCK, t % 40 == 0);
        rules_tick(other, TickInput{MISS.row, MISS.column, false, t % 90 == 0});
        match_step(other);
    }
    for (int t = 0; t < 2000; t++) {
        rules_tick(alone, TickInput{BLOCK.row, BLOCK.column, t % 40 == 0, false});
        match_step(alone);
    }
    EXPECT_EQ(std::memcmp(b.cell, alone.cell, sizeof b.cell), 0);
    EXPECT_EQ(std::memcmp(b.next_blocks, alone.next_blocks, sizeof b.next_blocks), 0);
    EXPECT_EQ(b.score, alone.score);
    EXPECT_EQ(b.zaps, alone.zaps);
    EXPECT_EQ(b.game_over, alone.game_over);
}
