// The rules of the mole game: the ground, the piece queue, the mole and the
// score. Pure: state and one tick's input in, effects queued out; nothing
// here draws, plays or reads the library's input.
#pragma once

#include <cstdint>

#include "shell/random.h"
#include "tunnelix/effects.h"

namespace tunnelix {

enum {
    GROUND_COLS = 9,
    GROUND_ROWS = 7,
    GROUND_CELLS = GROUND_COLS * GROUND_ROWS,
    CELL_SIZE = 64,
    GROUND_X = 32,  // screen position of cell (0, 0)
    GROUND_Y = 20,
    GROUND_RIGHT = GROUND_X + GROUND_COLS * CELL_SIZE,  // first column and line past the ground
    GROUND_BOTTOM = GROUND_Y + GROUND_ROWS * CELL_SIZE,
};

// Cell byte: bits 0-3 soil, bits 4-6 tunnel piece, bit 7 dug.
enum {
    SOIL_NONE = 0,  // not part of the playfield
    SOIL_HOLE = 12,
    SOIL_OBSTACLE = 13,
    CELL_DUG = 0x80,
    CELL_HOLE = 0x8C,
    CELL_OBSTACLE = 0x8D,
};

enum {
    PIECE_NONE,
    PIECE_HORIZONTAL,
    PIECE_VERTICAL,
    PIECE_CROSS,
    PIECE_CORNER_RB,  // right-bottom
    PIECE_CORNER_LB,  // left-bottom
    PIECE_CORNER_LT,  // left-top
    PIECE_CORNER_RT,  // right-top
};

// Directions of travel, also the side a mole leaves its cell by.
enum { MOVE_NONE, MOVE_UP, MOVE_RIGHT, MOVE_DOWN, MOVE_LEFT };

enum { GAME_PLAYING = 0, GAME_LOST = 1, GAME_QUIT = 2 };

inline int cell_soil(uint8_t c) { return c & 15; }
inline int cell_tunnel(uint8_t c) { return (c >> 4) & 7; }
inline bool cell_dug(uint8_t c) { return (c & CELL_DUG) != 0; }

// What the rules ask the screen to play; the screen plays them in order
// and empties the queue. The rules themselves never call the sound layer.
enum { RULE_EVENTS_MAX = 16 };
struct RuleEvent {
    int effect, speed;
};

struct Rules {
    uint8_t ground[GROUND_CELLS];     // index row * 9 + column
    uint8_t dig_passes[GROUND_CELLS]; // +1 per horizontal pass, +2 per vertical

    int piece_queue[6];               // entry 0 is laid by the next click
    int piece_counters[8];            // types 1-7 force themselves into the queue
    int queue_scroll;                 // 32 after a placement, down to 0

    int mole_col, mole_row;
    int mole_exit;                    // MOVE_*: the side it will leave by
    int mole_heading;                 // 0-255, clockwise from up
    int mole_step;                    // 0-63 through the current cell
    int mole_wait;
    int mole_speed;
    int start_delay;
    int blocks_left;                  // -1 once the level is won
    int cross_count;
    int cross_repass;
    int prev_col, prev_row, prev_redraw;

    bool piece_laid;                  // a piece has been laid in this level
    int alter_timer;                  // drawn frames of a pending replacement
    int alter_col, alter_row;
    int alter_piece;                  // already in bits 4-6

    int score;
    int level;
    int difficulty;                   // 0 easy, 1 medium, 2 hard
    int game_end;                     // GAME_*
    char message[64];
    int message_timer;

    RuleEvent events[RULE_EVENTS_MAX];
    int event_count;
    Random rng;                       // the pieces of the queue
};

// The game in play: screens hand it to the rules, drawing reads it.
extern Rules rules;

void rules_reset(Rules &r);

// Queues an event for the screen: the effect (FX_*) at a speed (1000
// normal). Past the queue's room further events of the tick are dropped.
void rules_event(Rules &r, int effect, int speed);

// The side a piece lets a mole leave by when it enters moving `moving`, or
// MOVE_NONE when the piece refuses it.
int piece_exit(int piece, int moving);

inline int cell_index(int col, int row) { return row * GROUND_COLS + col; }
inline bool on_ground(int col, int row)
{
    return col >= 0 && col < GROUND_COLS && row >= 0 && row < GROUND_ROWS;
}

// Lays the next piece of the queue in cell (col, row), or replaces the
// piece there; a dug cell refuses it. Cells off the ground are ignored.
void lay_piece_at(Rules &r, int col, int row);
// One drawn frame of a pending replacement: its new piece takes the cell
// four frames before the end.
void alter_tick(Rules &r);
void mole_tick(Rules &r);
void mole_halt(Rules &r);

// Charges every laid piece the mole never dug; `charged` (63 entries, may
// be null) gets the charged cells' indices. Returns how many were charged.
int undug_piece_penalty(Rules &r, int *charged);

// Values a level starts with, from level and difficulty.
int start_delay_for(int level, int difficulty);
int mole_speed_for(int level, int difficulty);
int blocks_for(int level);

void set_message(Rules &r, const char *text, int ticks);

// What one tick of input asks of the rules: a click (or Enter or Space) at
// cell (col, row), the cell under the pointer, off the ground when the
// pointer is.
struct TickInput {
    bool lay;
    int col, row;
};

// One tick of a level in play: the click (refused with an alert while a
// replacement is pending; laid on any cell of the ground), the mole, the
// queue's slide and the message's time.
void rules_tick(Rules &r, const TickInput &in);

// One drawn frame, after all of the frame's ticks: the pending replacement
// runs on frames, not ticks. A mole that reaches the replaced cell on the
// tick its piece is due finds it empty; a frame whose ticks ended the level
// is never drawn, so it takes no frame step.
void rules_frame(Rules &r);

// A uniformly chosen piece 1-7.
int random_piece(Rules &r);

}  // namespace tunnelix
