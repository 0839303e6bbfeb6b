// The five pieces of music.
#pragma once
#include "xm.h"

XmModule song_kegway_title();     // title and menus
XmModule song_kegway_game();      // in a level set
XmModule song_kegway_scores();    // high-score table
XmModule song_tunnelix_title();   // attract sequence and menu (K_PBOX.XM)
XmModule song_tunnelix_game();    // a game and the options screen (LURID.XM)
