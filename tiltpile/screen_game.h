// One game from the click on the title screen to the high-score entry.
#pragma once

#include <allegro.h>

namespace tiltpile {

// Plays datafile samples for the rules and sets up the high-score table;
// call once the datafile is loaded.
void tiltpile_setup();

// When the board fills up, the last board stays this many ticks (1.5 s)
// with GAME_OVER on a plate at GAME_OVER_Y before the table.
#define GAME_OVER "Game over"
enum { GAME_OVER_TICKS = 150, GAME_OVER_Y = 226, GAME_OVER_MARGIN = 24 };

void play_game();

}  // namespace tiltpile
