// kegway's common datafile and the font all its text is drawn in.
#pragma once

#include <allegro.h>

struct Common {
    DATAFILE *common_datafile;  // KDATA/COMMON.DAT, loaded at start
    FONT *common_font;          // its object 6
    FONT *game_font;            // common_font, or a loaded tileset's font
};

extern Common common;

void common_reset();
