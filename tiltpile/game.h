// One game from the click on the title screen to the high-score entry,
// and the title screen around it.
#pragma once

#include <allegro.h>

namespace tiltpile {

enum { TITLE_PLAY = 1, TITLE_QUIT = 5 };

// The check value divisor of tiltpile's table; kegway uses another, so one
// program's table fails the check in the other.
enum { SCORE_DIVISOR = 7 };
#define SCORE_TABLE "scores"

// The shared high-score table as tiltpile has it: scores.txt, its own
// divisor, default name, heading and Level column, all text in `font`.
void score_table_setup(FONT *font);

// Plays datafile samples for the rules and sets up the high-score table;
// call once the datafile is loaded.
void tiltpile_setup();

// Effects through the shared sound layer: started before the display opens,
// stopped at the program's end.
void tiltpile_sound_start();
void tiltpile_sound_stop();

// When the board fills up, the last board stays this many ticks (1.5 s)
// with GAME_OVER on a plate at GAME_OVER_Y before the table.
#define GAME_OVER "Game over"
enum { GAME_OVER_TICKS = 150, GAME_OVER_Y = 226, GAME_OVER_MARGIN = 24 };

void play_game();
int title_screen();

}  // namespace tiltpile
