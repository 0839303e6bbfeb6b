/*
 * Plays the game on a Board alone, reporting what happened as events. rules_tick applies the
 * buttons, moves blocks, drops a new one when the timer runs out, then clears runs, so a block
 * dropped in a tick first moves in the next. A block changes cell at once and only its offsets
 * show the journey; until they reach 0 it can neither match nor move on. The outer walls keep the
 * neighbour lookups inside the array.
 */
#include "tiltpile/rules.h"

namespace tiltpile {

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
// Rows 0 and 6 end at -1, before they begin, so board_new leaves them all wall.
const int last_column[BOARD_SIZE] = {-1, 3, 4, 4, 5, 5, -1};

struct RunScore {
    int points, zaps, progress;
};

// Expects 3 or more; the default case is a run of 5, as blocks lie only in columns 1-5.
RunScore run_score(int length)
{
    switch (length) {
    case 3: return {50, 1, 1};
    case 4: return {150, 2, 2};
    default: return {500, 3, 3};
    }
}

// Odd rows stand half a cell to the right: above (4, 2) are (3, 1) and (3, 2), above (5, 2) are
// (4, 2) and (4, 3).
Cell &upper_left(Board &b, int r, int c)
{
    return b.cell[r - 1][c - 1 + r % 2];
}

Cell &upper_right(Board &b, int r, int c)
{
    return b.cell[r - 1][c + r % 2];
}

void move_block(Cell &from, Cell &to, int x_offset)
{
    to.colour = from.colour;
    to.shape = from.shape;
    to.x_offset = x_offset;
    to.y_offset = -CELL;
    from.colour = EMPTY;
}

// Sideways first, then down. From (-32, -64) the 32nd call brings x to 0 and y to -63 together, so
// the block rests after 95 calls.
void slide(Cell &c)
{
    if (c.x_offset > 0)
        c.x_offset--;
    else if (c.x_offset < 0)
        c.x_offset++;
    if (c.x_offset == 0 && c.y_offset < 0)
        c.y_offset++;
}

void fill(Board &b, int r, int c)
{
    Cell &cell = b.cell[r][c];
    if (cell.colour != EMPTY)
        return;
    // A block moves in only when the other upper cell holds none; two blocks side by side hold
    // each other up and the gap stays.
    Cell &ul = upper_left(b, r, c), &ur = upper_right(b, r, c);
    if (is_block(ul)) {
        if (!is_block(ur) && at_rest(ul))
            move_block(ul, cell, -CELL / 2);
    } else if (is_block(ur) && at_rest(ur)) {
        move_block(ur, cell, CELL / 2);
    }
}

// The block of (r, c) leaves the board; the event names its colour.
void remove_block(Board &b, int r, int c, EventKind kind, std::vector<Event> &events)
{
    events.push_back(Event{kind, c, r, b.cell[r][c].colour});
    b.cell[r][c].colour = EMPTY;
}

// Length of the run from (r, c) rightward of unmarked resting blocks alike
// by colour (by_shape false) or by shape.
int run_length(const Board &b, int r, int c, bool by_shape)
{
    const Cell &start = b.cell[r][c];
    int n = 1;
    while (c + n < BOARD_SIZE) {
        const Cell &next = b.cell[r][c + n];
        bool alike = by_shape ? next.shape == start.shape : next.colour == start.colour;
        // An empty cell keeps its old shape, so is_block must be tested besides likeness.
        if (!is_block(next) || !alike || !at_rest(next) || next.matched)
            break;
        n++;
    }
    return n;
}

// The top three rows are cleared, the wall positions among them included.
void level_up(Board &b, std::vector<Event> &events)
{
    // The level rises before the bonus: reaching level 2 pays 200. Progress of 12 leaves 2 for the
    // next level.
    b.level++;
    b.level_progress -= LEVEL_STEPS;
    b.score += 100 * b.level;
    events.push_back(Event{EventKind::LEVEL_UP, -1, -1, b.level});
    for (int r = 3; r >= 1; r--)
        for (int c = 1; c <= 5; c++) {
            if (is_block(b.cell[r][c]))
                remove_block(b, r, c, EventKind::CLEARED, events);
            b.cell[r][c].colour = EMPTY;
        }
}

// The buttons of a tick: a zap, a gravity turn.
void buttons(Board &b, const TickInput &in, std::vector<Event> &events)
{
    // Without zaps a press is not recorded in left_held, so it still counts as new when zaps
    // return.
    if (!in.left || b.zaps != 0) {
        const bool press = in.left && !b.left_held;
        b.left_held = in.left;
        if (press) {
            // Any accepted click ends the combo, even one that hits no block.
            if (b.combo_points) {
                b.last_combo = b.combo_points;
                b.combo_points = 0;
            }
            zap_cell(b, in.row, in.col, events);
        }
    }
    if (in.right && !b.right_held)
        b.gravity_flag = 1 - b.gravity_flag;
    b.right_held = in.right;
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

Board board_new(uint64_t seed)
{
    // The zeroed drop_timer makes the first tick drop a block.
    Board b{};
    for (auto &row : b.cell)
        for (Cell &c : row)
            c = Cell{WALL, WALL, 0, 0, 0};
    for (int r = 0; r < BOARD_SIZE; r++)
        for (int c = first_column[r]; c <= last_column[r]; c++)
            b.cell[r][c] = Cell{EMPTY, EMPTY, 0, 0, 0};
    for (const Start &s : start_blocks)
        b.cell[s.row][s.column] = Cell{s.colour, s.shape, 0, 0, 0};
    b.level = 1;
    b.zaps = START_ZAPS;
    random_seed(b.rng, seed);
    for (QueuedBlock &q : b.next_blocks) {
        q.colour = random_below(b.rng, 4);
        q.shape = random_below(b.rng, 4);
    }
    return b;
}

void zap_cell(Board &b, int row, int column, std::vector<Event> &events)
{
    if (row < 0 || row >= BOARD_SIZE || column < 0 || column >= BOARD_SIZE ||
        !is_block(b.cell[row][column]))
        return;
    b.zaps--;
    remove_block(b, row, column, EventKind::ZAPPED, events);
}

void gravity_step(Board &b)
{
    // Bottom row first, so a cell emptied by the row below can be refilled in the same pass.
    for (int r = BOARD_SIZE - 1; r >= 1; r--)
        for (int i = 1; i <= 5; i++) {
            // The column visited first gets the block: with flag 0, a block at (4, 3) above two
            // open cells goes to (5, 2), with flag 1 to (5, 3).
            int c = b.gravity_flag ? 6 - i : i;
            slide(b.cell[r][c]);
            fill(b, r, c);
        }
}

void drop_step(Board &b, std::vector<Event> &events)
{
    if (--b.drop_timer >= 0)
        return;
    b.drop_timer = DROP_INTERVAL;
    Cell &top = b.cell[TOP_ROW][TOP_COLUMN];
    if (top.colour != EMPTY) {
        b.game_over = 1;
        return;
    }
    top.colour = b.next_blocks[0].colour;
    top.shape = b.next_blocks[0].shape;
    top.x_offset = 0;
    top.y_offset = -DROP_FALL;
    for (int i = 0; i < QUEUE_SIZE - 1; i++)
        b.next_blocks[i] = b.next_blocks[i + 1];
    QueuedBlock &last = b.next_blocks[QUEUE_SIZE - 1];
    last.colour = random_below(b.rng, 4);
    last.shape = random_below(b.rng, 4);
    events.push_back(Event{EventKind::DROPPED, TOP_COLUMN, TOP_ROW, top.colour});
}

void match_step(Board &b, std::vector<Event> &events)
{
    int points = 0, zaps = 0;
    for (int r = BOARD_SIZE - 1; r >= 1; r--)
        for (int c = 1; c <= 5; c++) {
            Cell &start = b.cell[r][c];
            if (!is_block(start) || !at_rest(start) || start.matched)
                continue;
            // Colour is tried before shape, and a marked block joins no second run. Runs of 3 and
            // 4 in one tick give 200 points and 3 zaps.
            for (int by_shape = 0; by_shape <= 1 && !start.matched; by_shape++) {
                int n = run_length(b, r, c, by_shape);
                if (n < 3)
                    continue;
                RunScore s = run_score(n);
                points += s.points;
                zaps += s.zaps;
                b.level_progress += s.progress;
                for (int k = 0; k < n; k++)
                    b.cell[r][c + k].matched = 1;
            }
        }
    for (int r = BOARD_SIZE - 1; r >= 1; r--)
        for (int c = 1; c <= 5; c++)
            if (b.cell[r][c].matched) {
                b.cell[r][c].matched = 0;
                remove_block(b, r, c, EventKind::CLEARED, events);
            }
    if (points) {
        b.score += points;
        b.combo_points += points;
    }
    if (zaps)
        b.zaps += zaps;
    while (b.level_progress > LEVEL_STEPS - 1)
        level_up(b, events);
}

TickResult rules_tick(Board &b, const TickInput &in)
{
    TickResult result{Outcome::ESCAPED, {}};
    if (in.escape)
        return result;
    buttons(b, in, result.events);
    gravity_step(b);
    drop_step(b, result.events);
    match_step(b, result.events);
    result.outcome = b.game_over ? Outcome::LOST : Outcome::PLAY_ON;
    return result;
}

void board_finish(Board &b)
{
    // match_step has already scored these points, so 450 with a combo of 150 ends at 600. They are
    // not cleared: call this once per game.
    if (b.combo_points) {
        b.last_combo = b.combo_points;
        b.score += b.combo_points;
    }
}

}  // namespace tiltpile
