// One game from the click on the title screen to the high-score entry.
#pragma once

#include "tiltpile/screen_game_tick.h"

namespace tiltpile {

// Plays a game, then hands its score and level to the high-score table;
// `hover` is the block last pointed at, which the game keeps up to date.
void play_game(Hover &hover);

}  // namespace tiltpile
