// One game's input and view around the board's rules: screen points to
// cells, button latches, zaps, gravity turns, the pointer's hover tick, the
// end-of-game combo, and the board's events turned into particles and
// sounds.
#pragma once

#include "shell/input.h"

enum { LEFT_BUTTON = MOUSE_LEFT, RIGHT_BUTTON = MOUSE_RIGHT };

struct Play {
    int top_score;    // best of the table, shown unchanged through a game
    Latch left;       // a press acts once, until the button is up again
    Latch right;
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
void play_start_game();  // latches clear for a new game

// One tick with the sampled mouse: burst sound re-armed, latches, a zap on a
// new left press (while zaps last), a gravity turn on a new right press,
// then gravity, drop, particles and matching.
void play_tick(int px, int py, int buttons);

// The pointer over a resting block other than the last one plays the tick.
void play_hover(int px, int py);

// The block under the pointer that may be outlined, or false.
bool hovered_block(int px, int py, int *column, int *row);

// A pending combo counts once more when the game ends.
void play_finish();
