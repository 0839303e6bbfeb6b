// The rules of a game: the staggered board, drops, sliding, zaps, runs,
// scoring and level-ups. Pure logic over a `Board` and its cells, with one
// tick's input in: it draws nothing, plays nothing and reads no input, but
// queues events (a burst at a cell, a drop, a level-up) that the screen
// turns into particles and sounds.
#pragma once

#include "shell/random.h"

namespace tiltpile {

enum { BOARD_SIZE = 7, QUEUE_SIZE = 8 };

enum { WALL = -2, EMPTY = -1 };  // `colour` of a cell that holds no block

// Screen geometry of the board: cell (r, c) has its corner at
// (BOARD_X + 64c + 32(r mod 2), BOARD_Y + 64r).
enum { BOARD_X = 64, BOARD_Y = 20, CELL = 64 };
inline int cell_screen_x(int row, int column) { return BOARD_X + CELL * column + (CELL / 2) * (row % 2); }
inline int cell_screen_y(int row) { return BOARD_Y + CELL * row; }

enum { TOP_ROW = 1, TOP_COLUMN = 3 };  // where new blocks come in
enum { DROP_INTERVAL = 256 };          // drop_timer after a drop: one drop per 257 ticks
enum { START_ZAPS = 8, LEVEL_STEPS = 10 };

struct Cell {
    int colour;    // WALL, EMPTY or 0-3 (red, green, blue, yellow)
    int shape;     // 0-3; -2 on walls, -1 never used; kept when the block leaves
    int x_offset;  // drawing offsets of a block still sliding or falling in
    int y_offset;
    int matched;   // marked for removal within one match step
};

struct QueuedBlock {
    int colour;
    int shape;
};

enum { EVENT_BURST, EVENT_DROP, EVENT_LEVEL_UP };
enum { BOARD_EVENTS_MAX = 64 };  // more than one tick's rules can queue

struct BoardEvent {
    int kind;              // EVENT_*
    int row, column;       // the cell of a burst
    int colour;            // the colour of the block that burst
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
    BoardEvent events[BOARD_EVENTS_MAX];  // in the order the rules raised them
    int event_count;
    Random rng;  // the colours and shapes of the blocks to come
};

// The game in play: screens hand it to the rules, drawing reads it.
extern Board board;

// Every counter 0, walls everywhere, the 17 playable cells empty, then the
// starting blocks; no events queued.
void board_reset(Board &b);
// The start values of a game's counters, both buttons up (board cells
// untouched).
void board_start_values(Board &b);
// Fills the queue from the board's generator: colour, then shape, entry by entry.
void board_fill_queue(Board &b);

bool is_block(const Cell &c);
bool at_rest(const Cell &c);

// Zaps the block in cell (row, column); a wall, an empty cell or a cell
// off the grid costs nothing.
void zap_cell(Board &b, int row, int column);

void gravity_step(Board &b);
void drop_step(Board &b);
void match_step(Board &b);

// What one tick of input is: the cell under the pointer (-1 off the grid)
// and the two buttons.
struct TickInput {
    int row, column;
    bool left, right;
};

// A tick's rules are rules_tick, then match_step; the screen moves its
// particles between the two, so a zap's burst flies in the tick of the
// click and a run's from the next. rules_tick: a new left press zaps the
// cell (and ends the pending combo) while zaps last; without zaps a press
// waits and acts once they return, if still held. A new right press turns
// gravity. Then gravity and the drop.
void rules_tick(Board &b, const TickInput &in);

// The end of a game: a pending combo counts once more.
void board_finish(Board &b);

}  // namespace tiltpile
