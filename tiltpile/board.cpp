/*
 * Runs the rules of a falling-block puzzle on one global board; bursts, drops and level-ups are
 * queued as events for others to act on. In a tick, rules_tick reads the buttons, lets blocks
 * slide and refill empty cells from the row above, then drops a new block when the timer runs out.
 * match_step marks runs of three or more by colour or shape, removes them and pays points, zaps
 * and level progress. board_reset replaces the whole board, so board.rng has to be seeded after
 * it.
 */
#include "tiltpile/board.h"

#include <cstdlib>

namespace tiltpile {

Board board;

namespace {

struct Start {
    int row, column, colour, shape;
};

const Start start_blocks[] = {
    {4, 2, 2, 1}, {4, 3, 2, 3}, {4, 4, 3, 1}, {4, 5, 0, 1},
    {5, 1, 0, 0}, {5, 2, 1, 1}, {5, 3, 2, 2}, {5, 4, 3, 3}, {5, 5, 2, 2},
};

// Playable columns of rows 1-5; everything else is wall.
const int first_column[BOARD_SIZE] = {0, 3, 2, 2, 1, 1, 0};
const int last_column[BOARD_SIZE] = {-1, 3, 4, 4, 5, 5, -1};

struct RunScore {
    int points, zaps, progress;
};

RunScore run_score(int length)
{
    switch (length) {
    case 3: return {50, 1, 1};
    case 4: return {150, 2, 2};
    default: return {500, 3, 3};
    }
}

// Odd rows stand half a cell to the right, so the neighbours above depend on the row's parity: (5,
// 2) has (4, 2) and (4, 3) above it, while (4, 2) has (3, 1) and (3, 2). Needs r of at least 1.
Cell &upper_left(int r, int c)
{
    return board.cell[r - 1][c - 1 + r % 2];
}

Cell &upper_right(int r, int c)
{
    return board.cell[r - 1][c + r % 2];
}

// The block changes cell at once, but the offsets keep it on screen where it was until slide works
// them off. Only the colour is cleared in the old cell; its shape goes stale, so is_block has to
// be asked before shapes are compared.
void move_block(Cell &from, Cell &to, int x_offset)
{
    to.colour = from.colour;
    to.shape = from.shape;
    to.x_offset = x_offset;
    to.y_offset = -CELL;
    from.colour = EMPTY;
}

// Sideways first, then down, one pixel a call. From (-32, -64) the 32nd call reaches x 0 and
// already moves y to -63; the 95th brings the block to rest.
void slide(Cell &c)
{
    if (c.x_offset > 0)
        c.x_offset--;
    else if (c.x_offset < 0)
        c.x_offset++;
    if (c.x_offset == 0 && c.y_offset < 0)
        c.y_offset++;
}

void fill(int r, int c)
{
    Cell &cell = board.cell[r][c];
    if (cell.colour != EMPTY)
        return;
    Cell &ul = upper_left(r, c), &ur = upper_right(r, c);
    // With blocks on both sides above, neither enters and the cell stays empty. A lone block
    // enters once it has finished its own slide.
    if (is_block(ul)) {
        if (!is_block(ur) && at_rest(ul))
            move_block(ul, cell, -CELL / 2);
    } else if (is_block(ur) && at_rest(ur)) {
        move_block(ur, cell, CELL / 2);
    }
}

void queue_event(int kind, int row, int column, int colour)
{
    if (board.event_count < BOARD_EVENTS_MAX)
        board.events[board.event_count++] = BoardEvent{kind, row, column, colour};
}

void burst(int r, int c)
{
    queue_event(EVENT_BURST, r, c, board.cell[r][c].colour);
}

void remove_block(int r, int c)
{
    burst(r, c);
    board.cell[r][c].colour = EMPTY;
}

// Length of the run from (r, c) rightward of unmarked resting blocks alike
// by colour (by_shape false) or by shape.
int run_length(int r, int c, bool by_shape)
{
    const Cell &start = board.cell[r][c];
    int n = 1;
    while (c + n < BOARD_SIZE) {
        const Cell &next = board.cell[r][c + n];
        bool alike = by_shape ? next.shape == start.shape : next.colour == start.colour;
        if (!is_block(next) || !alike || !at_rest(next) || next.matched)
            break;
        n++;
    }
    return n;
}

void level_up()
{
    // The level rises before the bonus is worked out, so going from 1 to 2 adds 200. Progress
    // beyond LEVEL_STEPS carries over.
    board.level++;
    board.level_progress -= LEVEL_STEPS;
    board.score += 100 * board.level;
    queue_event(EVENT_LEVEL_UP, 0, 0, 0);
    for (int r = 3; r >= 1; r--)
        for (int c = 1; c <= 5; c++) {
            if (is_block(board.cell[r][c]))
                burst(r, c);
            board.cell[r][c].colour = EMPTY;
        }
}

}  // namespace

bool is_block(const Cell &c)
{
    return c.colour >= 0;
}

bool at_rest(const Cell &c)
{
    return c.x_offset == 0 && c.y_offset == 0;
}

void board_reset()
{
    board = Board{};
    for (auto &row : board.cell)
        for (Cell &c : row)
            c = Cell{WALL, WALL, 0, 0, 0};
    for (int r = 0; r < BOARD_SIZE; r++)
        for (int c = first_column[r]; c <= last_column[r]; c++)
            board.cell[r][c] = Cell{EMPTY, EMPTY, 0, 0, 0};
    for (const Start &s : start_blocks)
        board.cell[s.row][s.column] = Cell{s.colour, s.shape, 0, 0, 0};
}

void board_start_values()
{
    board.game_over = 0;
    board.combo_points = 0;
    board.score = 0;
    board.last_combo = 0;
    board.drop_timer = 0;
    board.level = 1;
    board.level_progress = 0;
    board.gravity_flag = 0;
    board.zaps = START_ZAPS;
    board.left_held = board.right_held = false;
}

void board_fill_queue()
{
    for (QueuedBlock &b : board.next_blocks) {
        b.colour = random_below(board.rng, 4);
        b.shape = random_below(board.rng, 4);
    }
}

void zap_cell(int row, int column)
{
    if (row < 0 || row >= BOARD_SIZE || column < 0 || column >= BOARD_SIZE ||
        !is_block(board.cell[row][column]))
        return;
    board.zaps--;
    remove_block(row, column);
}

void gravity_step()
{
    // Bottom row first, so that a cell emptied by the row below can be refilled in the same pass.
    for (int r = BOARD_SIZE - 1; r >= 1; r--)
        for (int i = 1; i <= 5; i++) {
            // A block with two free cells below goes to the one visited first: left with flag 0,
            // right with flag 1.
            int c = board.gravity_flag ? 6 - i : i;
            slide(board.cell[r][c]);
            fill(r, c);
        }
}

void drop_step()
{
    // With the timer starting at 0 the first call drops at once; after that a drop comes due every
    // DROP_INTERVAL + 1 calls.
    if (--board.drop_timer >= 0)
        return;
    board.drop_timer = DROP_INTERVAL;
    Cell &top = board.cell[TOP_ROW][TOP_COLUMN];
    if (top.colour != EMPTY) {
        board.game_over = 1;
        return;
    }
    top.colour = board.next_blocks[0].colour;
    top.shape = board.next_blocks[0].shape;
    top.x_offset = 0;
    top.y_offset = -cell_screen_y(TOP_ROW);
    for (int i = 0; i < QUEUE_SIZE - 1; i++)
        board.next_blocks[i] = board.next_blocks[i + 1];
    QueuedBlock &last = board.next_blocks[QUEUE_SIZE - 1];
    last.colour = random_below(board.rng, 4);
    last.shape = random_below(board.rng, 4);
    queue_event(EVENT_DROP, 0, 0, 0);
}

void match_step()
{
    int points = 0, zaps = 0;
    for (int r = BOARD_SIZE - 1; r >= 1; r--)
        for (int c = 1; c <= 5; c++) {
            Cell &start = board.cell[r][c];
            if (!is_block(start) || !at_rest(start) || start.matched)
                continue;
            // Colour is tried before shape, and a run scored by colour is marked, so it does not
            // score again by shape.
            for (int by_shape = 0; by_shape <= 1 && !start.matched; by_shape++) {
                int n = run_length(r, c, by_shape);
                if (n < 3)
                    continue;
                RunScore s = run_score(n);
                points += s.points;
                zaps += s.zaps;
                board.level_progress += s.progress;
                for (int k = 0; k < n; k++)
                    board.cell[r][c + k].matched = 1;
            }
        }
    for (int r = BOARD_SIZE - 1; r >= 1; r--)
        for (int c = 1; c <= 5; c++)
            if (board.cell[r][c].matched) {
                // move_block leaves this mark alone, so one left behind would make the next
                // match_step remove whatever has moved in.
                board.cell[r][c].matched = 0;
                remove_block(r, c);
            }
    if (points) {
        board.score += points;
        board.combo_points += points;
    }
    if (zaps)
        board.zaps += zaps;
    while (board.level_progress > LEVEL_STEPS - 1)
        level_up();
}

void rules_tick(const TickInput &in)
{
    if (!in.left || board.zaps != 0) {
        const bool press = in.left && !board.left_held;
        board.left_held = in.left;
        if (press) {
            if (board.combo_points) {
                board.last_combo = board.combo_points;
                board.combo_points = 0;
            }
            zap_cell(in.row, in.column);
        }
    }
    if (in.right && !board.right_held)
        board.gravity_flag = 1 - board.gravity_flag;
    board.right_held = in.right;
    // Gravity goes first so that a block leaving the top cell in this tick makes room before
    // drop_step tests that cell for game over.
    gravity_step();
    drop_step();
}

void board_finish()
{
    if (board.combo_points) {
        board.last_combo = board.combo_points;
        board.score += board.combo_points;
    }
}

}  // namespace tiltpile
