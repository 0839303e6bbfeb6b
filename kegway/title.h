// The title sequence and the main menu.
#pragma once

#include <allegro.h>

enum { MENU_PLAY = 1, MENU_EDITOR = 2, MENU_QUIT = 5 };

// Runs the title animation and the menu; MENU_PLAY, MENU_EDITOR or
// MENU_QUIT, or -1 when its working memory cannot be had.
int title_sequence(DATAFILE *common_datafile);
