// The game screen's side of a tick and a frame: screen points to cells,
// the rules' events turned into bursts and sounds in order, the burst
// sound once a tick, the pointer's outline and hover tick.
#include "fixture.h"
#include "shell/input.h"
#include "tiltpile/data.h"
#include "tiltpile/screen_game_tick.h"

using namespace tiltpile;

using Screen = GameFixture;

namespace {

// Over the resting block (5, 1) of the starting board; the top cell is
// kept free by the test where drops would matter.
const int BLOCK_X = 64 + 32 + 64 + 10, BLOCK_Y = 20 + 64 * 5 + 10;
const int MISS_X = 600, MISS_Y = 300;

}  // namespace

TEST(Pointing, ScreenPointsMapToStaggeredCells)
{
    struct Case {
        int x, y, column, row;
    } cases[] = {
        {63, 100, -1, -1},             // left of the board
        {100, 19, -1, -1},             // above it
        {64, 20, 0, 0},                // the corner of (0, 0)
        {64 + 10, 20 + 64 + 5, 0, 1},  // odd row: the half cell on the left is column 0
        {64 + 32 + 64 * 3, 84, 3, 1},  // the top cell (1, 3)
        {64 + 64 * 3 + 63, 20 + 64 * 2 + 63, 3, 2},
        {64 + 64 * 7, 30, -1, -1},     // column 7
        {100, 20 + 64 * 7, -1, -1},    // row 7
        {64 + 64 * 6 + 40, 20 + 64 * 5, 6, 5},  // the wall column still counts
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "point " << k.x << "," << k.y);
        EXPECT_EQ(cell_column_at(k.x, k.y), k.column);
        EXPECT_EQ(cell_row_at(k.x, k.y), k.row);
    }
}

TEST_F(Screen, TickRunsTheRulesInOrderAndRearmsTheBurstSound)
{
    // First tick: the drop comes in; zapping in the same tick bursts once.
    EXPECT_EQ(play_tick(game, BLOCK_X, BLOCK_Y, MOUSE_LEFT, false), Outcome::PLAY_ON);
    EXPECT_NE(board.cell[1][3].colour, EMPTY);
    EXPECT_EQ(board.drop_timer, 256);
    EXPECT_EQ(particles.count, 500);
    std::vector<Played> first{{ITEM_SND_BURST, 1000}, {ITEM_SND_DROP, 1000}};
    EXPECT_EQ(played, first);
    // The next tick may sound a burst again.
    played.clear();
    play_tick(game, BLOCK_X, BLOCK_Y, 0, false);
    play_tick(game, 64 + 64 * 4 + 10, 20 + 64 * 4 + 10, MOUSE_LEFT, false);  // (4, 4)
    EXPECT_EQ(played, (std::vector<Played>{{ITEM_SND_BURST, 1000}}));
    // A click off the board zaps nothing.
    played.clear();
    play_tick(game, MISS_X, MISS_Y, 0, false);
    play_tick(game, MISS_X, MISS_Y, MOUSE_LEFT, false);
    EXPECT_EQ(board.zaps, 6);
    EXPECT_TRUE(played.empty());

    // Esc ends the game before anything moves, particles included.
    const Particle grain = particles.particle[0];
    EXPECT_EQ(play_tick(game, MISS_X, MISS_Y, 0, true), Outcome::ESCAPED);
    EXPECT_EQ(particles.particle[0].y, grain.y);
}

TEST_F(Screen, ZapBurstsFlyInTheirTickClearedOnesFromTheNext)
{
    // One tick's events: a zap, a drop, a run of two cleared by the
    // matching and a level-up.
    const std::vector<Event> events = {
        {EventKind::ZAPPED, 1, 5, 0},  {EventKind::DROPPED, 3, 1, 2}, {EventKind::CLEARED, 2, 5, 1},
        {EventKind::CLEARED, 3, 5, 1}, {EventKind::LEVEL_UP, -1, -1, 2},
    };
    // The same bursts, none moved: the zap's from the picture of (5, 1),
    // the run's from (5, 2) and (5, 3).
    Particles spawned{};
    spawned.rng = particles.rng;
    spawn_burst(spawned, 64 + 32 + 64, 20 + 64 * 5, 0);
    spawn_burst(spawned, 64 + 32 + 128, 20 + 64 * 5, 1);
    spawn_burst(spawned, 64 + 32 + 192, 20 + 64 * 5, 1);

    play_events(game, events);
    std::vector<Played> want{{ITEM_SND_BURST, 1000}, {ITEM_SND_DROP, 1000}, {ITEM_SND_LEVELUP, 500}};
    EXPECT_EQ(played, want) << "three bursts, one sound";
    ASSERT_EQ(particles.count, 1500);
    for (int i = 0; i < particles.count; i++) {
        const Particle &p = particles.particle[i], &s = spawned.particle[i];
        const bool moved = i < BURST_SIZE;
        ASSERT_EQ(p.colour, s.colour) << i;
        ASSERT_EQ(p.x, moved ? s.x + s.vx : s.x) << i;
        ASSERT_EQ(p.y, moved ? s.y + s.vy : s.y) << i;
        ASSERT_EQ(p.vy, moved ? s.vy + PULL : s.vy) << i;
    }
}

TEST_F(Screen, PointerOutlinesRestingBlocksAndTicksOnceForEachNewOne)
{
    struct Step {
        const char *name;
        int x, y;
        int col, row;  // the outlined block, -1 none
        bool tick;
    } steps[] = {
        {"onto (5, 1)", BLOCK_X, BLOCK_Y, 1, 5, true},
        {"still (5, 1)", BLOCK_X + 20, BLOCK_Y + 20, 1, 5, false},
        {"empty (4, 1)", 64 + 64 + 10, 20 + 64 * 4 + 10, -1, -1, false},
        {"back to (5, 1)", BLOCK_X, BLOCK_Y, 1, 5, false},
        {"onto (5, 2)", BLOCK_X + 64, BLOCK_Y, 2, 5, true},
        {"off the board", MISS_X, MISS_Y, -1, -1, false},
        {"sliding (4, 3)", 64 + 64 * 3 + 10, 20 + 64 * 4 + 10, -1, -1, false},
        {"a wall", 64 + 10, 20 + 64 * 5 + 10, -1, -1, false},
    };
    board.cell[4][3].x_offset = 12;
    Hover hover{};  // as at the program's start: (0, 0)
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        played.clear();
        point_at(game, s.x, s.y);
        EXPECT_EQ(game.pointer.x, s.x);
        EXPECT_EQ(game.pointer.y, s.y);
        EXPECT_EQ(game.pointer.col, s.col);
        EXPECT_EQ(game.pointer.row, s.row);
        play_hover(hover, game.pointer);
        EXPECT_EQ(played.size(), s.tick ? 1u : 0u);
        if (s.tick) {
            EXPECT_EQ(played[0], (Played{ITEM_SND_TICK, 2000}));
        }
    }
}
