// The game screen's side of a tick and a frame, around the board's rules:
// screen points to cells, the tick's input, the rules' events turned into
// particles and sounds, and the pointer over the board.
#pragma once

#include <vector>

#include "tiltpile/game.h"

namespace tiltpile {

// Screen point to cell, -1 outside the 7x7 grid.
int cell_column_at(int x, int y);
int cell_row_at(int x, int y);

// A tick's events shown and heard, in the order raised: a burst for every
// block zapped or cleared (the burst sound once a tick), the drop and the
// level-up sounds. A zap's burst flies in the tick of the click, a run's
// from the next: the particles move once, after the zap and the drop and
// before what the matching cleared.
void play_events(Game &game, const std::vector<Event> &events);

// One tick of a game with the pointer at (px, py), the buttons down
// (MOUSE_* bits) and whether the player gives up: the rules, then what
// their events show and sound.
Outcome play_tick(Game &game, int px, int py, int buttons, bool escape);

// The resting block last pointed at; (0, 0) at the program's start and
// kept from game to game.
struct Hover {
    int col, row;
};

// The pointer of the coming frame: where it is and the block at rest under it.
void point_at(Game &game, int px, int py);
// The pointer over a resting block other than the last one plays the tick.
void play_hover(Hover &hover, const PointerView &pointer);

}  // namespace tiltpile
