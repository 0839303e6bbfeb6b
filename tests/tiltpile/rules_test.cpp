// One tick's input through the rules alone: button presses, zaps and
// combos, gravity turns, and the end-of-game combo.
#include <gtest/gtest.h>

#include "tiltpile/board.h"

using namespace tiltpile;

namespace {

struct Spot {
    int row, column;
};
// The resting block (5, 1) of the starting board, and no cell at all.
const Spot BLOCK{5, 1}, MISS{-1, -1};

// One whole tick of the rules.
void tick(Spot at, bool left, bool right = false)
{
    rules_tick(TickInput{at.row, at.column, left, right});
    match_step();
}

struct Tick : ::testing::Test {
    void SetUp() override
    {
        board_reset();
        random_seed(board.rng, 1);
        board_start_values();
        board_fill_queue();
    }
};

}  // namespace

TEST_F(Tick, HeldLeftButtonZapsOnceAndANewPressZapsAgain)
{
    tick(BLOCK, true);
    EXPECT_EQ(board.zaps, 7);
    // The block from (4, 2) slides into (5, 1); holding zaps nothing more.
    for (int t = 0; t < 200; t++)
        tick(BLOCK, true);
    EXPECT_EQ(board.zaps, 7);
    tick(BLOCK, false);
    tick(BLOCK, true);
    EXPECT_EQ(board.zaps, 6);
}

TEST_F(Tick, PressWithoutZapsWaitsUntilZapsReturn)
{
    board.zaps = 0;
    board.combo_points = 50;
    tick(BLOCK, true);
    EXPECT_EQ(board.cell[5][1].colour, 0) << "no zap";
    EXPECT_EQ(board.combo_points, 50) << "an ignored press keeps the combo";
    EXPECT_FALSE(board.left_held);
    // Zaps come back while the button is still held: the zap happens now.
    board.zaps = 1;
    tick(BLOCK, true);
    EXPECT_EQ(board.zaps, 0);
    EXPECT_EQ(board.last_combo, 50);
}

TEST_F(Tick, AnyClickMovesThePendingComboToLastCombo)
{
    board.combo_points = 200;
    board.last_combo = 7;
    tick(MISS, true);
    EXPECT_EQ(board.last_combo, 200);
    EXPECT_EQ(board.combo_points, 0);
    EXPECT_EQ(board.zaps, 8) << "a miss costs nothing";
    // With no combo pending the last one stays on show.
    tick(MISS, false);
    tick(MISS, true);
    EXPECT_EQ(board.last_combo, 200);
}

TEST_F(Tick, RightButtonTurnsGravityOncePerPress)
{
    const bool presses[] = {true, true, true, false, true, false, false};
    const int want[] = {1, 1, 1, 1, 0, 0, 0};
    for (int i = 0; i < 7; i++) {
        tick(MISS, false, presses[i]);
        EXPECT_EQ(board.gravity_flag, want[i]) << "tick " << i;
    }
}

TEST_F(Tick, PendingComboCountsOnceMoreAtTheEnd)
{
    struct Case {
        int combo, score, final_score, last_combo;
    } cases[] = {{200, 1000, 1200, 200}, {0, 1000, 1000, 30}};
    for (const Case &k : cases) {
        board.combo_points = k.combo;
        board.score = k.score;
        board.last_combo = 30;
        board_finish();
        EXPECT_EQ(board.score, k.final_score);
        EXPECT_EQ(board.last_combo, k.last_combo);
    }
}
