// The rules of the mole game: the ground, the piece queue, the mole and the
// score. Pure: the ground's state and one tick's input in, the tick's
// outcome and events out; nothing here draws, plays, reads the library's
// input or knows where the ground stands on the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/random.h"

namespace tunnelix {

enum {
    GROUND_COLS = 9,
    GROUND_ROWS = 7,
    GROUND_CELLS = GROUND_COLS * GROUND_ROWS,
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

inline int cell_soil(uint8_t c) { return c & 15; }
inline int cell_tunnel(uint8_t c) { return (c >> 4) & 7; }
inline bool cell_dug(uint8_t c) { return (c & CELL_DUG) != 0; }

// A game's ground as the rules play it: the cells, the queue, the mole, the
// pending replacement, the score and the message. A game starts from a
// value-initialised Ground with its level, score and difficulty set; every
// level's set-up (rules_levels.h) puts in the rest.
struct Ground {
    uint8_t cells[GROUND_CELLS];      // index row * 9 + column
    uint8_t dig_passes[GROUND_CELLS]; // +1 per horizontal pass, +2 per vertical

    int piece_queue[6];               // entry 0 is laid by the next click
    int piece_counters[8];            // types 1-7 force themselves into the queue

    int mole_col, mole_row;
    int mole_exit;                    // MOVE_*: the side it will leave by
    int mole_heading;                 // 0-255, clockwise from up
    int mole_step;                    // 0-63 through the current cell
    int mole_wait;
    int mole_speed;
    int start_delay;
    int blocks_left;                  // -1 once the level is won
    bool lost;                        // the mole halted with cells still owed
    int cross_count;
    int cross_repass;

    int alter_timer;                  // drawn frames of a pending replacement
    int alter_col, alter_row;
    int alter_piece;                  // already in bits 4-6

    int score;
    int level;
    int difficulty;                   // 0 easy, 1 medium, 2 hard
    char message[64];
    int message_timer;

    Random rng;                       // the pieces of the queue
};

// What one tick of input asks of the rules: a click (or Enter or Space) at
// cell (col, row), the cell under the pointer, off the ground (-1, -1) when
// the pointer is.
struct TickInput {
    bool lay;
    int col, row;
};

// How a level stands after a tick. The rules end a level by winning or
// losing it; the player leaves it with Esc, which the screen decides
// between ticks.
enum class Outcome { PLAY_ON, WON, LOST, ESCAPED };

enum class EventKind {
    LAID,       // a piece laid on plain ground at (col, row); value: the piece
    REPLACING,  // the piece at (col, row) taken out for the queue's; value: the new piece
    REFUSED,    // a click refused: on a dug cell (col, row), or anywhere (-1, -1)
                // while a replacement is pending; value 0
    LEFT_CELL,  // the mole left (col, row) for the next cell; value 0
    BONUS,      // the mole passed the dug cross (col, row) again; value: the points
    BIG_BONUS,  // the same for the fifth or tenth time in the level
    STUCK,      // the mole cannot go on from (col, row) with cells still owed: lost
    CHARGED,    // at the level's end, a laid piece at (col, row) never dug; value: the points
};

struct Event {
    EventKind kind;
    int col, row;  // a cell, or -1 when the event has none
    int value;
};

struct TickResult {
    Outcome outcome;
    std::vector<Event> events;  // in the order the rules raised them
};

// One tick of a level in play: the click (refused while a replacement is
// pending; laid on any cell of the ground), the mole and the message's
// time. Once a tick has lost the level the screen takes no further tick of
// it; a level won may go on ticking to the end of its frame, its mole at
// rest (and a click still lays).
TickResult rules_tick(Ground &g, const TickInput &in);

// One drawn frame, after all of the frame's ticks: the pending replacement
// runs on frames, not ticks, and puts its new piece in four frames before
// its end. A mole that reaches the replaced cell on the tick its piece is
// due finds it empty; a frame whose ticks ended the level is never drawn,
// so it takes no frame step.
void rules_frame(Ground &g);

// The end of a level won or lost: every laid piece the mole never dug is
// charged, cell by cell in row order (one CHARGED event each).
std::vector<Event> charge_undug_pieces(Ground &g);

// How the level stands: won, lost or in play.
Outcome ground_outcome(const Ground &g);

// The side a piece lets a mole leave by when it enters moving `moving`, or
// MOVE_NONE when the piece refuses it.
int piece_exit(int piece, int moving);

inline int cell_index(int col, int row) { return row * GROUND_COLS + col; }
inline bool on_ground(int col, int row)
{
    return col >= 0 && col < GROUND_COLS && row >= 0 && row < GROUND_ROWS;
}

// The steps of a tick and of a frame, each adding the events it raises to
// `events`.
// Lays the next piece of the queue in cell (col, row), or replaces the
// piece there; a dug cell refuses it. Cells off the ground are ignored.
void lay_piece_at(Ground &g, int col, int row, std::vector<Event> &events);
// One drawn frame of a pending replacement.
void alter_tick(Ground &g);
void mole_tick(Ground &g, std::vector<Event> &events);
void mole_halt(Ground &g, std::vector<Event> &events);

// Values a level starts with, from level and difficulty.
int start_delay_for(int level, int difficulty);
int mole_speed_for(int level, int difficulty);
int blocks_for(int level);

void set_message(Ground &g, const char *text, int ticks);

// A uniformly chosen piece 1-7.
int random_piece(Ground &g);

}  // namespace tunnelix
