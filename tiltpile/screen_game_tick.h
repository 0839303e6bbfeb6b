// One game's input and view around the board's rules: screen points to
// cells, the pointer's hover tick, and the board's events turned into
// particles and sounds.
#pragma once

#include "shell/input.h"

namespace tiltpile {

enum { LEFT_BUTTON = MOUSE_LEFT, RIGHT_BUTTON = MOUSE_RIGHT };

struct Play {
    int top_score;    // best of the table, shown unchanged through a game
    int hover_column; // the resting block last pointed at; kept across games
    int hover_row;
};

extern Play play;

void play_reset();       // as at program start: hover cell (0, 0)

// Screen point to cell, -1 outside the 7x7 grid.
int cell_column_at(int x, int y);
int cell_row_at(int x, int y);

// Zaps the block under the screen point (x, y); a miss costs nothing.
void zap_at_mouse(int x, int y);

// Turns the board's queued events into bursts and sounds, in order, and
// empties the queue.
void play_board_events();

// One tick with the sampled mouse: burst sound re-armed, the rules' tick
// (rules_tick, its events, the particles, match_step, its events).
void play_tick(int px, int py, int buttons);

// The pointer over a resting block other than the last one plays the tick.
void play_hover(int px, int py);

// The block under the pointer that may be outlined, or false.
bool hovered_block(int px, int py, int *column, int *row);

}  // namespace tiltpile
