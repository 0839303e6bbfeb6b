// One tick's input through the rules alone: button presses, zaps and
// combos, gravity turns, the tick's outcome and the order of its events,
// and the end-of-game combo.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "board_cells.h"

using namespace tiltpile;

namespace {

struct Spot {
    int row, column;
};
// The resting block (5, 1) of the starting board, and no cell at all.
const Spot BLOCK{5, 1}, MISS{-1, -1};

struct Tick : ::testing::Test {
    Board b = board_new(1);

    TickResult tick(Spot at, bool left, bool right = false, bool escape = false)
    {
        return rules_tick(b, TickInput{at.column, at.row, left, right, escape});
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
        rules_tick(other, TickInput{MISS.column, MISS.row, false, t % 90 == 0, false});
    }
    for (int t = 0; t < 2000; t++)
        rules_tick(alone, TickInput{BLOCK.column, BLOCK.row, t % 40 == 0, false, false});
    EXPECT_EQ(std::memcmp(b.cell, alone.cell, sizeof b.cell), 0);
    EXPECT_EQ(std::memcmp(b.next_blocks, alone.next_blocks, sizeof b.next_blocks), 0);
    EXPECT_EQ(b.score, alone.score);
    EXPECT_EQ(b.zaps, alone.zaps);
    EXPECT_EQ(b.game_over, alone.game_over);
}

TEST_F(Tick, OutcomeOfATick)
{
    // Esc gives the game up before anything of the tick happens.
    const Board before = b;
    TickResult r = tick(BLOCK, true, true, true);
    EXPECT_EQ(r.outcome, Outcome::ESCAPED);
    EXPECT_TRUE(r.events.empty());
    EXPECT_EQ(std::memcmp(b.cell, before.cell, sizeof b.cell), 0) << "nothing moved";
    EXPECT_EQ(b.drop_timer, before.drop_timer) << "nothing dropped";
    EXPECT_EQ(b.zaps, before.zaps);
    EXPECT_EQ(b.gravity_flag, before.gravity_flag);
    EXPECT_FALSE(b.left_held);

    // A drop that finds the top cell taken loses; until then play goes on.
    // Every playable cell holds a block, alternating along each row so that
    // none makes a run.
    for (int r = 1; r <= 5; r++)
        for (int c = 1; c <= 5; c++)
            if (b.cell[r][c].colour != WALL)
                put(b, r, c, c % 2, 2 + c % 2);
    b.drop_timer = 1;
    EXPECT_EQ(tick(MISS, false).outcome, Outcome::PLAY_ON);
    r = tick(MISS, false);
    EXPECT_EQ(r.outcome, Outcome::LOST);
    EXPECT_EQ(b.game_over, 1);
}

TEST_F(Tick, EventsComeZapThenDropThenWhatTheMatchingClears)
{
    // (5, 1) is zapped, the first tick drops a block in, and the resting
    // run of blue at (5, 3)-(5, 5) clears.
    clear_board(b);
    put_row(b, 5, "1.1 -- 2.0 2.1 2.2");
    const int dropped = b.next_blocks[0].colour;
    TickResult r = tick(BLOCK, true);
    EXPECT_EQ(r.outcome, Outcome::PLAY_ON);
    struct Want {
        EventKind kind;
        int col, row, value;
    } want[] = {
        {EventKind::ZAPPED, 1, 5, 1},
        {EventKind::DROPPED, TOP_COLUMN, TOP_ROW, dropped},
        {EventKind::CLEARED, 3, 5, 2},
        {EventKind::CLEARED, 4, 5, 2},
        {EventKind::CLEARED, 5, 5, 2},
    };
    ASSERT_EQ(r.events.size(), std::size(want));
    for (size_t i = 0; i < r.events.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.events[i].kind, want[i].kind);
        EXPECT_EQ(r.events[i].col, want[i].col);
        EXPECT_EQ(r.events[i].row, want[i].row);
        EXPECT_EQ(r.events[i].value, want[i].value);
    }
}
