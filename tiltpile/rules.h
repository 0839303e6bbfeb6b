// The rules of a game: the staggered board, drops, sliding, zaps, runs,
// scoring and level-ups. Pure logic over a `Board`: one tick's input in,
// the tick's outcome and events out (a block zapped or cleared, a drop, a
// level-up), which the screen turns into particles and sounds. It draws
// nothing, plays nothing and knows nothing of where the board stands on
// the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/random.h"

namespace tiltpile {

enum { BOARD_SIZE = 7, QUEUE_SIZE = 8 };

enum { WALL = -2, EMPTY = -1 };  // `colour` of a cell that holds no block

// A cell is CELL pixels square: a block that moves in slides CELL / 2
// sideways, then falls CELL, one pixel a tick.
enum { CELL = 64 };

enum { TOP_ROW = 1, TOP_COLUMN = 3 };  // where new blocks come in
// A dropped block falls this far into the top cell: from the height at
// which the queue shows it.
enum { DROP_FALL = 84 };
enum { DROP_INTERVAL = 256 };  // drop_timer after a drop: one drop per 257 ticks
enum { START_ZAPS = 8, LEVEL_STEPS = 10 };

struct Cell {
    int colour;    // WALL, EMPTY or 0-3 (red, green, blue, yellow)
    int shape;     // 0-3; -2 on walls, -1 never used; kept when the block leaves
    int x_offset;  // pixel offsets of a block still sliding or falling in
    int y_offset;
    int matched;   // marked for removal within one match step
};

struct QueuedBlock {
    int colour;
    int shape;
};

struct Board {
    Cell cell[BOARD_SIZE][BOARD_SIZE];  // [row][column]
    QueuedBlock next_blocks[QUEUE_SIZE];  // entry 0 drops next
    int drop_timer;
    int gravity_flag;  // 0: free blocks go down-left first, 1: down-right
    int score;
    int combo_points;  // points from runs since the last zap click
    int last_combo;
    int zaps;
    int level;
    int level_progress;  // 10 make a level
    int game_over;
    bool left_held;   // the button as the last tick that read it saw it:
    bool right_held;  // a press acts once, until the button is up again
    Random rng;  // the colours and shapes of the blocks to come
};

// One tick's input: the cell under the pointer (-1, -1 off the grid), the
// two buttons, and the player giving the game up.
struct TickInput {
    int col, row;
    bool left, right;
    bool escape;
};

enum class Outcome {
    PLAY_ON,
    LOST,     // a new block found the top cell taken
    ESCAPED,  // the player gave the game up
};

// A tick raises its events in this order: the zap, the drop, then what its
// matching clears (runs, and the top rows at a level-up).
enum class EventKind {
    ZAPPED,    // the player zapped the block of (col, row); value: its colour
    DROPPED,   // a new block came into the top cell (col, row); value: its colour
    CLEARED,   // a run or a level-up removed the block of (col, row); value: its colour
    LEVEL_UP,  // value: the level reached
};

struct Event {
    EventKind kind;
    int col, row;  // the cell, or -1 when the kind has none
    int value;
};

struct TickResult {
    Outcome outcome;
    std::vector<Event> events;  // in the order the rules raised them
};

// A new game: walls everywhere, the 17 playable cells empty but for the
// starting blocks, the start values of the counters, both buttons up, and
// the queue filled from the generator seeded with `seed` (colour, then
// shape, entry by entry).
Board board_new(uint64_t seed);

bool is_block(const Cell &c);
bool at_rest(const Cell &c);

// One tick: Esc ends the game at once. A new left press zaps the cell (and
// ends the pending combo) while zaps last; without zaps a press waits and
// acts once they return, if still held. A new right press turns gravity.
// Then gravity, the drop and the matching.
TickResult rules_tick(Board &b, const TickInput &in);

// The steps of a tick, in rules_tick's order, each adding the events it
// raises to `events`.
// Zaps the block in cell (row, column); a wall, an empty cell or a cell
// off the grid costs nothing.
void zap_cell(Board &b, int row, int column, std::vector<Event> &events);
void gravity_step(Board &b);
void drop_step(Board &b, std::vector<Event> &events);
void match_step(Board &b, std::vector<Event> &events);

// The end of a game: a pending combo counts once more.
void board_finish(Board &b);

}  // namespace tiltpile
