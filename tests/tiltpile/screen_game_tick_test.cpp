// The screen's side of a tick: the rules' events played in order, the
// burst sound re-armed, the hover tick.
#include "fixture.h"
#include "tiltpile/draw_particles.h"
#include "tiltpile/screen_game_tick.h"
#include "tiltpile/data.h"

using namespace tiltpile;

using Input = Game;

namespace {

// Over the resting block (5, 1) of the starting board; the top cell is
// kept free by the test where drops would matter.
const int BLOCK_X = 64 + 32 + 64 + 10, BLOCK_Y = 20 + 64 * 5 + 10;
const int MISS_X = 600, MISS_Y = 300;

}  // namespace

TEST_F(Input, TickRunsTheRulesInOrderAndRearmsTheBurstSound)
{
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
