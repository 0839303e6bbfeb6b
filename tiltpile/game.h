// One game as the game screen holds it from its start to the table: what
// the rules play, what the screen moves beside them, and what a frame
// shows of the pointer. The screen makes it, ticks it and draws it.
#pragma once

#include "tiltpile/particles.h"
#include "tiltpile/rules.h"

namespace tiltpile {

// The pointer as a frame shows it: where it is, and the block at rest
// under it that the frame outlines (col and row -1 when there is none).
struct PointerView {
    int x, y;
    int col, row;
};

struct Game {
    Board board;          // the rules' state
    Particles particles;  // the bursts of removed blocks and the dust pile
    int top_score;        // the table's best, shown unchanged through a game
    PointerView pointer;
};

}  // namespace tiltpile
