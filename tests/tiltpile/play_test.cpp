// Input around the rules: button latches, zaps and combos, gravity turns,
// the hover tick and the end-of-game combo.
#include "fixture.h"
#include "particles.h"
#include "play.h"
#include "tiltdata.h"

using Input = Game;

namespace {

// Over the resting block (5, 1) of the starting board; the top cell is
// kept free by the test where drops would matter.
const int BLOCK_X = 64 + 32 + 64 + 10, BLOCK_Y = 20 + 64 * 5 + 10;
const int MISS_X = 600, MISS_Y = 300;

}  // namespace

TEST_F(Input, HeldLeftButtonZapsOnceAndANewPressZapsAgain)
{
    play_start_game();
    play_tick(BLOCK_X, BLOCK_Y, LEFT_BUTTON);
    EXPECT_EQ(board.zaps, 7);
    // The block from (4, 2) slides into (5, 1); holding zaps nothing more.
    for (int t = 0; t < 200; t++)
        play_tick(BLOCK_X, BLOCK_Y, LEFT_BUTTON);
    EXPECT_EQ(board.zaps, 7);
    play_tick(BLOCK_X, BLOCK_Y, 0);
    play_tick(BLOCK_X, BLOCK_Y, LEFT_BUTTON);
    EXPECT_EQ(board.zaps, 6);
}

TEST_F(Input, PressWithoutZapsWaitsUntilZapsReturn)
{
    play_start_game();
    board.zaps = 0;
    board.combo_points = 50;
    play_tick(BLOCK_X, BLOCK_Y, LEFT_BUTTON);
    EXPECT_EQ(board.cell[5][1].colour, 0) << "no zap";
    EXPECT_EQ(board.combo_points, 50) << "an ignored press keeps the combo";
    EXPECT_FALSE(play.left.held);
    // Zaps come back while the button is still held: the zap happens now.
    board.zaps = 1;
    play_tick(BLOCK_X, BLOCK_Y, LEFT_BUTTON);
    EXPECT_EQ(board.zaps, 0);
    EXPECT_EQ(board.last_combo, 50);
}

TEST_F(Input, AnyClickMovesThePendingComboToLastCombo)
{
    play_start_game();
    board.combo_points = 200;
    board.last_combo = 7;
    play_tick(MISS_X, MISS_Y, LEFT_BUTTON);
    EXPECT_EQ(board.last_combo, 200);
    EXPECT_EQ(board.combo_points, 0);
    EXPECT_EQ(board.zaps, 8) << "a miss costs nothing";
    // With no combo pending the last one stays on show.
    play_tick(MISS_X, MISS_Y, 0);
    play_tick(MISS_X, MISS_Y, LEFT_BUTTON);
    EXPECT_EQ(board.last_combo, 200);
}

TEST_F(Input, RightButtonTurnsGravityOncePerPress)
{
    play_start_game();
    const int presses[] = {RIGHT_BUTTON, RIGHT_BUTTON, RIGHT_BUTTON, 0, RIGHT_BUTTON, 0, 0};
    const int want[] = {1, 1, 1, 1, 0, 0, 0};
    for (int i = 0; i < 7; i++) {
        play_tick(MISS_X, MISS_Y, presses[i]);
        EXPECT_EQ(board.gravity_flag, want[i]) << "tick " << i;
    }
}

TEST_F(Input, TickRunsTheRulesInOrderAndRearmsTheBurstSound)
{
    play_start_game();
    // First tick: the drop comes in; zapping in the same tick bursts once.
    play_tick(BLOCK_X, BLOCK_Y, LEFT_BUTTON);
    EXPECT_NE(board.cell[1][3].colour, EMPTY);
    EXPECT_EQ(board.drop_timer, 256);
    std::vector<Played> first{{ITEM_SND_BURST, 1000}, {ITEM_SND_DROP, 1000}};
    EXPECT_EQ(played, first);
    // The next tick may sound a burst again.
    played.clear();
    play_tick(BLOCK_X, BLOCK_Y, 0);
    play_tick(64 + 64 * 4 + 10, 20 + 64 * 4 + 10, LEFT_BUTTON);  // (4, 4)
    EXPECT_EQ(played, (std::vector<Played>{{ITEM_SND_BURST, 1000}}));
}

TEST_F(Input, HoverTicksOnceForEachNewRestingBlock)
{
    struct Step {
        const char *name;
        int x, y;
        bool tick;
    } steps[] = {
        {"onto (5, 1)", BLOCK_X, BLOCK_Y, true},
        {"still (5, 1)", BLOCK_X + 20, BLOCK_Y + 20, false},
        {"empty (4, 1)", 64 + 64 + 10, 20 + 64 * 4 + 10, false},
        {"back to (5, 1)", BLOCK_X, BLOCK_Y, false},
        {"onto (5, 2)", BLOCK_X + 64, BLOCK_Y, true},
        {"off the board", MISS_X, MISS_Y, false},
        {"sliding (4, 3)", 64 + 64 * 3 + 10, 20 + 64 * 4 + 10, false},
    };
    board.cell[4][3].x_offset = 12;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        played.clear();
        play_hover(s.x, s.y);
        EXPECT_EQ(played.size(), s.tick ? 1u : 0u);
        if (s.tick) {
            EXPECT_EQ(played[0], (Played{ITEM_SND_TICK, 2000}));
        }
    }
    // The remembered cell starts at (0, 0) and outlives a game.
    play_reset();
    EXPECT_EQ(play.hover_column, 0);
    EXPECT_EQ(play.hover_row, 0);
}

TEST_F(Input, PendingComboCountsOnceMoreAtTheEnd)
{
    struct Case {
        int combo, score, final_score, last_combo;
    } cases[] = {{200, 1000, 1200, 200}, {0, 1000, 1000, 30}};
    for (const Case &k : cases) {
        board.combo_points = k.combo;
        board.score = k.score;
        board.last_combo = 30;
        play_finish();
        EXPECT_EQ(board.score, k.final_score);
        EXPECT_EQ(board.last_combo, k.last_combo);
    }
}
