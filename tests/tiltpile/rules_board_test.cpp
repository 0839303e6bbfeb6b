// The steps of the board's rules, each alone: layout, sliding, drops, zaps,
// runs, scoring and level-ups, and the events they raise.
#include <gtest/gtest.h>

#include <iterator>

#include "board_cells.h"

using namespace tiltpile;

namespace {

// Each test starts from a fresh board and an empty event list. The steps append to events, so a
// test that loops over cases clears the list itself before it counts.
struct BoardRules : ::testing::Test {
    Board board = board_new(1);
    std::vector<Event> events;
};

int count(const std::vector<Event> &events, EventKind kind)
{
    int n = 0;
    for (const Event &e : events)
        n += e.kind == kind;
    return n;
}

}  // namespace

TEST_F(BoardRules, ResetLaysOutWallsPlayableCellsAndStartingBlocks)
{
    // Rows 1-5 as "W" wall, "." empty, or the starting block's colour digit.
    const char *layout[] = {
        "WWWWWWW", "WWW.WWW", "WW...WW", "WW...WW", "W.2230W", "W01232W", "WWWWWWW",
    };
    // Shapes for rows 4 and 5, columns 1 to 5, hence the index [r - 4][c - 1]. The -1 stands at
    // (4, 1), which the layout leaves empty, so it is never compared.
    const int start_shapes[2][5] = {{-1, 1, 3, 1, 1}, {0, 1, 2, 3, 2}};
    int playable = 0;
    for (int r = 0; r < BOARD_SIZE; r++)
        for (int c = 0; c < BOARD_SIZE; c++) {
            SCOPED_TRACE(testing::Message() << "cell " << r << "," << c);
            const Cell &cell = board.cell[r][c];
            char want = layout[r][c];
            EXPECT_EQ(cell.x_offset, 0);
            EXPECT_EQ(cell.y_offset, 0);
            EXPECT_EQ(cell.matched, 0);
            if (want == 'W') {
                EXPECT_EQ(cell.colour, WALL);
                EXPECT_EQ(cell.shape, WALL);
                continue;
            }
            playable++;
            if (want == '.') {
                EXPECT_EQ(cell.colour, EMPTY);
                EXPECT_EQ(cell.shape, EMPTY);
            } else {
                EXPECT_EQ(cell.colour, want - '0');
                EXPECT_EQ(cell.shape, start_shapes[r - 4][c - 1]);
            }
        }
    // Rows 1 to 5 hold 1 + 3 + 3 + 5 + 5 cells that are not wall.
    EXPECT_EQ(playable, 17);
    EXPECT_EQ(board.zaps, 8);
    EXPECT_EQ(board.level, 1);
    EXPECT_EQ(board.drop_timer, 0);
}

TEST_F(BoardRules, TopBlockSlidesTheWayGravityPoints)
{
    // Odd rows are drawn half a cell, 32 pixels, further right than even ones. A block keeps its
    // place on screen when it changes cell, so its offset points back to where it came from: 32 to
    // the right of (2, 3), or 32 to the left of (2, 4), and 64 above either.
    struct Case {
        int gravity, to_column, x_offset;
    } cases[] = {{0, 3, 32}, {1, 4, -32}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "gravity " << k.gravity);
        board = board_new(1);
        board.gravity_flag = k.gravity;
        put(board, 1, 3, 1, 2);
        gravity_step(board);
        const Cell &to = board.cell[2][k.to_column];
        EXPECT_EQ(board.cell[1][3].colour, EMPTY);
        EXPECT_EQ(board.cell[1][3].shape, 2) << "the emptied cell keeps the shape";
        EXPECT_EQ(to.colour, 1);
        EXPECT_EQ(to.shape, 2);
        // Moved this tick; the slide starts with the next one.
        EXPECT_EQ(to.x_offset, k.x_offset);
        EXPECT_EQ(to.y_offset, -64);
        // Sideways first (32 ticks), then down (64 ticks), then at rest.
        for (int t = 0; t < 32; t++)
            gravity_step(board);
        EXPECT_EQ(to.x_offset, 0);
        // The tick that ends the sideways part also takes the first pixel down, so 63 more ticks
        // are enough and the whole slide takes 95, not 96.
        EXPECT_EQ(to.y_offset, -63);
        for (int t = 0; t < 63; t++)
            gravity_step(board);
        EXPECT_TRUE(at_rest(to));
        EXPECT_EQ(board.cell[2][k.to_column].colour, 1);
    }
}

TEST_F(BoardRules, CellFillsOnlyFromExactlyOneRestingUpperNeighbour)
{
    // (5, 3) has (4, 3) up-left and (4, 4) up-right.
    struct Case {
        const char *name;
        bool left, right, left_moving, right_moving;
        // The left block has colour 0 and the right one colour 1, so the colour found in (5, 3)
        // tells which of them came down. A neighbour that is still moving cannot fill the cell,
        // yet it still blocks the other one.
        int filled_colour;
    } cases[] = {
        {"left alone", true, false, false, false, 0},
        {"right alone", false, true, false, false, 1},
        {"both", true, true, false, false, EMPTY},
        {"both, right moving", true, true, false, true, EMPTY},
        {"left moving", true, false, true, false, EMPTY},
        {"right moving", false, true, false, true, EMPTY},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        board = board_new(1);
        clear_board(board);
        if (k.left)
            board.cell[4][3] = Cell{0, 0, 0, k.left_moving ? -5 : 0, 0};
        if (k.right)
            board.cell[4][4] = Cell{1, 1, 0, k.right_moving ? -5 : 0, 0};
        // Keep everything else from falling: only row 5's (5, 3) is open.
        for (int c : {1, 2, 4, 5})
            put(board, 5, c, 3, 3);
        // With the rest of row 5 taken, (5, 3) is the one cell either block can enter, so neither
        // can slip away to its other side.
        gravity_step(board);
        EXPECT_EQ(board.cell[5][3].colour, k.filled_colour);
    }
}

// A cell has to be emptied before the one above it is handled, or that one finds its way blocked.
// A pass from the top down would move just the lowest block of the chain in this tick.
TEST_F(BoardRules, RestingColumnMovesDownTogetherInOneTick)
{
    clear_board(board);
    // A straight diagonal chain (1,3) -> (2,3) -> (3,2) -> (4,2) -> (5,1)
    // with every lower cell empty: each block moves one step this tick.
    put(board, 1, 3, 0, 0);
    put(board, 2, 3, 1, 1);
    put(board, 3, 2, 2, 2);
    put(board, 4, 2, 3, 3);
    gravity_step(board);
    EXPECT_EQ(board.cell[5][1].colour, 3);
    EXPECT_EQ(board.cell[4][2].colour, 2);
    EXPECT_EQ(board.cell[3][2].colour, 1);
    EXPECT_EQ(board.cell[2][3].colour, 0);
    EXPECT_EQ(board.cell[1][3].colour, EMPTY);
    // Just moved, so not at rest: nothing moves on the next tick.
    gravity_step(board);
    // (5, 2) lies open below this block, so it is the slide under way that holds it back, not a
    // lack of room.
    EXPECT_EQ(board.cell[4][2].colour, 2);
}

// Both upper neighbours of these cells are walls: (1, 1) and (1, 2) above (2, 2), (3, 0) and (3,
// 1) above (4, 1). No block can slide in, whichever way gravity points. The loop lasts for at most
// 12 drops, and a game over ends it sooner.
TEST_F(BoardRules, UnreachableCellsStayEmpty)
{
    // Drops in both gravity directions, with zaps clearing the bottom row now
    // and then, never fill (2, 2) or (4, 1).
    for (int t = 0; t < 257 * 12 && !board.game_over; t++) {
        // Tick 0 counts too, so gravity is already turned when the first block drops.
        if (t % 500 == 0)
            board.gravity_flag ^= 1;
        gravity_step(board);
        drop_step(board, events);
        if (t % 300 == 299)
            for (int c = 1; c <= 5; c++)
                zap_cell(board, 5, c, events);
        ASSERT_EQ(board.cell[2][2].colour, EMPTY);
        ASSERT_EQ(board.cell[4][1].colour, EMPTY);
    }
}

TEST_F(BoardRules, DropsOnFirstTickThenEvery257Ticks)
{
    // Copied beforehand because the drop takes the first block and moves the others up.
    QueuedBlock queue[QUEUE_SIZE];
    for (int i = 0; i < QUEUE_SIZE; i++)
        queue[i] = board.next_blocks[i];

    drop_step(board, events);
    const Cell &top = board.cell[1][3];
    EXPECT_EQ(top.colour, queue[0].colour);
    EXPECT_EQ(top.shape, queue[0].shape);
    // Row 1 is drawn at 20 + 64 = 84, so an offset of -84 starts the block at the top edge of the
    // screen.
    EXPECT_EQ(top.y_offset, -84) << "starts at the height of the queue";
    EXPECT_EQ(board.drop_timer, 256);
    // The last place is left out: it has no old neighbour behind it to compare with.
    for (int i = 0; i < QUEUE_SIZE - 1; i++)
        EXPECT_EQ(board.next_blocks[i].colour, queue[i + 1].colour);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::DROPPED);
    EXPECT_EQ(events[0].col, 3);
    EXPECT_EQ(events[0].row, 1);
    EXPECT_EQ(events[0].value, queue[0].colour);

    // The top cell occupied between drops is fine...
    for (int t = 0; t < 256; t++)
        drop_step(board, events);
    EXPECT_EQ(board.game_over, 0);
    // The timer went from 256 to 0 in 256 calls without a drop. The drop falls due on the call
    // that finds it at 0, which makes the interval 257.
    EXPECT_EQ(board.drop_timer, 0);
    // ...at the moment of the next drop it ends the game, with no drop.
    drop_step(board, events);
    EXPECT_EQ(board.game_over, 1);
    EXPECT_EQ(events.size(), 1u);

    // With the top free the drop interval does not depend on the level.
    board = board_new(1);
    board.level = 7;
    int drops = 0;
    for (int t = 0; t < 257 * 3; t++) {
        drop_step(board, events);
        if (board.cell[1][3].colour != EMPTY) {
            drops++;
            // No gravity step runs here, so the test empties the top cell itself; otherwise the
            // second drop would end the game. Drops come at t = 0, 257 and 514.
            board.cell[1][3].colour = EMPTY;
        }
    }
    EXPECT_EQ(drops, 3);
}

TEST_F(BoardRules, ZapCostsOneOnlyWhenItHitsABlock)
{
    struct Case {
        const char *name;
        int row, column;
        int zaps_after;
    } cases[] = {
        {"block (5,1)", 5, 1, 7},
        {"empty (4,1)", 4, 1, 8},
        {"wall (5,0)", 5, 0, 8},
        {"off the grid", -1, -1, 8},
        {"past the grid", 7, 3, 8},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        board = board_new(1);
        events.clear();
        int blocks = blocks_on_board(board);
        zap_cell(board, k.row, k.column, events);
        EXPECT_EQ(board.zaps, k.zaps_after);
        // A new board has 8 zaps, so 7 left means the zap hit. The same flag then gives the
        // expected loss of one block and the single event.
        bool hit = k.zaps_after == 7;
        EXPECT_EQ(blocks_on_board(board), blocks - hit);
        ASSERT_EQ(events.size(), hit ? 1u : 0u);
        if (hit) {
            EXPECT_EQ(events[0].kind, EventKind::ZAPPED);
            // zap_cell takes the row before the column, so the hit at (5, 1) must come back as col
            // 1, row 5.
            EXPECT_EQ(events[0].col, 1);
            EXPECT_EQ(events[0].row, 5);
            EXPECT_EQ(events[0].value, 0) << "the colour of the block zapped";
        }
    }
    // A block still falling can be zapped.
    board = board_new(1);
    board.cell[5][1].y_offset = -30;
    zap_cell(board, 5, 1, events);
    EXPECT_EQ(board.cell[5][1].colour, EMPTY);
}

TEST_F(BoardRules, RunsScoreByLengthColourBeforeShape)
{
    struct Case {
        const char *name;
        const char *row5;  // colour.shape from column 1; "--" empty
        int points, zaps, progress, removed;
    } cases[] = {
        {"five of a colour, not again as shapes", "2.1 2.1 2.1 2.1 2.1", 500, 3, 3, 5},
        {"four of a colour", "0.0 1.1 1.2 1.3 1.0", 150, 2, 2, 4},
        {"three of a shape", "0.2 1.2 2.2 3.1 0.0", 50, 1, 1, 3},
        {"colour run first, its cells not reused as shapes", "0.1 0.1 0.1 1.1 2.1", 50, 1, 1, 3},
        {"a marked cell starts no shape run", "3.0 3.1 3.2 2.2 2.2", 50, 1, 1, 3},
        {"gaps break runs", "1.1 1.1 -- 1.1 1.1", 0, 0, 0, 0},
        {"two alike are not a run", "0.0 0.0 1.1 2.2 3.3", 0, 0, 0, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        board = board_new(1);
        clear_board(board);
        put_row(board, 5, k.row5);
        events.clear();
        int before = blocks_on_board(board);
        int zaps = board.zaps;
        match_step(board, events);
        EXPECT_EQ(board.score, k.points);
        EXPECT_EQ(board.combo_points, k.points);
        EXPECT_EQ(board.zaps, zaps + k.zaps);
        EXPECT_EQ(board.level_progress, k.progress);
        EXPECT_EQ(blocks_on_board(board), before - k.removed);
        EXPECT_EQ(count(events, EventKind::CLEARED), k.removed);
        // The total equals the CLEARED count, so a run raises no event of another kind here.
        EXPECT_EQ((int)events.size(), k.removed);
        for (int c = 1; c <= 5; c++)
            EXPECT_EQ(board.cell[5][c].matched, 0);
    }

    // A colour run in one row and a shape run in another add up.
    board = board_new(1);
    clear_board(board);
    // Three of colour 0 below and three of shape 2 above give 50 points, one zap and one progress
    // each: 100 points, 8 + 2 zaps and progress 2.
    put_row(board, 5, "0.0 0.1 0.2 1.3 2.3");
    put_row(board, 4, "1.2 2.2 3.2 -- --");
    match_step(board, events);
    EXPECT_EQ(board.score, 100);
    EXPECT_EQ(board.zaps, 10);
    EXPECT_EQ(board.level_progress, 2);
}

TEST_F(BoardRules, MovingBlocksAndLeftShapesNeverMakeRuns)
{
    clear_board(board);
    put_row(board, 5, "0.0 0.0 0.0 1.1 2.2");
    // One pixel short of rest is enough to leave the block out, and the two beside it are no run.
    board.cell[5][3].y_offset = -1;  // still falling into place
    match_step(board, events);
    EXPECT_EQ(board.score, 0);

    // An emptied cell keeps the shape of the block that left; it is no block.
    board = board_new(1);
    clear_board(board);
    put_row(board, 5, "0.3 1.3 -- 2.0 2.1");
    // If left shapes counted, columns 1 to 3 would make a run of shape 3 here, and columns 2 to 4
    // of row 4 a run of shape 2.
    board.cell[5][3].shape = 3;
    put_row(board, 4, "-- 3.2 0.2 -- 1.0");
    board.cell[4][4].shape = 2;
    match_step(board, events);
    EXPECT_EQ(board.score, 0);
}

TEST_F(BoardRules, LevelUpScoresAndClearsTheTopThreeRows)
{
    clear_board(board);
    put(board, 1, 3, 0, 0);
    board.cell[2][3] = Cell{1, 1, 0, -20, 0};  // falling blocks burst too
    put(board, 3, 4, 2, 2);
    put(board, 4, 2, 3, 3);
    // A level takes 10 progress and the rest carries over: 8 + 3 = 11 gives level 2 with 1 left.
    // The bonus is 100 times the new level, hence 200 on top of the run's 500.
    board.level_progress = 8;
    put_row(board, 5, "1.0 1.1 1.2 1.3 1.0");  // +3 progress: 8 -> 11
    match_step(board, events);
    EXPECT_EQ(board.level, 2);
    EXPECT_EQ(board.level_progress, 1) << "the HUD shows 9 to go";
    EXPECT_EQ(board.score, 500 + 100 * 2);
    EXPECT_EQ(board.combo_points, 500) << "the level bonus is not part of the combo";
    EXPECT_EQ(board.cell[4][2].colour, 3) << "row 4 stays";
    for (int r = 1; r <= 3; r++)
        for (int c = 1; c <= 5; c++)
            EXPECT_EQ(board.cell[r][c].colour, EMPTY) << r << "," << c;
    // Clearing the top rows must leave the walls standing, since they bound the cells that blocks
    // can slide into.
    EXPECT_EQ(board.cell[1][0].colour, WALL);
    EXPECT_EQ(board.cell[0][3].colour, WALL);
    // The run's five, the level-up, then the top rows' blocks, bottom up.
    struct Want {
        // A level-up belongs to no cell, so col and row are -1 and value holds the new level. For
        // CLEARED, value is the colour the cell had before it was emptied.
        EventKind kind;
        int col, row, value;
    } want[] = {
        {EventKind::CLEARED, 1, 5, 1}, {EventKind::CLEARED, 2, 5, 1}, {EventKind::CLEARED, 3, 5, 1},
        {EventKind::CLEARED, 4, 5, 1}, {EventKind::CLEARED, 5, 5, 1}, {EventKind::LEVEL_UP, -1, -1, 2},
        {EventKind::CLEARED, 4, 3, 2}, {EventKind::CLEARED, 3, 2, 1}, {EventKind::CLEARED, 3, 1, 0},
    };
    // This must stop the test on a mismatch, because the loop below indexes want by the number of
    // events.
    ASSERT_EQ(events.size(), std::size(want));
    for (size_t i = 0; i < events.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].kind, want[i].kind);
        EXPECT_EQ(events[i].col, want[i].col);
        EXPECT_EQ(events[i].row, want[i].row);
        EXPECT_EQ(events[i].value, want[i].value);
    }

    // Enough progress for two levels at once gives both bonuses.
    board = board_new(1);
    clear_board(board);
    // 18 + 3 = 21 pays for levels 2 and 3 and leaves 1. Each level adds its own bonus, 200 and
    // then 300, rather than one bonus for the last level reached.
    board.level_progress = 18;
    put_row(board, 5, "2.0 2.1 2.2 2.3 2.0");
    match_step(board, events);
    EXPECT_EQ(board.level, 3);
    EXPECT_EQ(board.level_progress, 1);
    EXPECT_EQ(board.score, 500 + 200 + 300);
}
