// One game from the click on the title screen to the high-score entry,
// and the title screen around it.
#pragma once

enum { TITLE_PLAY = 1, TITLE_QUIT = 5 };

// Plays datafile samples for the rules and sets up the shared high-score
// table for tiltpile; call once the datafile is loaded.
void tiltpile_setup();

void play_game();
int title_screen();
