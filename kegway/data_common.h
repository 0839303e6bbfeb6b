// kegway's common datafile and the font all its text is drawn in.
#pragma once

#include <allegro.h>

#include "shell/datafile.h"

namespace kegway {

struct Common {
    DATAFILE *common_datafile;  // KDATA/COMMON.DAT, loaded at start
    FONT *common_font;          // its object 6
    FONT *game_font;            // common_font, or a loaded tileset's font
};

extern Common common;

void common_reset();  // unloads the common datafile

// What the title and menus use of COMMON.DAT, by index: logo sprites,
// palettes, the font, the pointer, the rolling barrel and the buttons.
enum { COMMON_OBJECTS = 23, COMMON_FONT = 6 };

// The fonts' own colours: glyph shading from FONT_SHADE_FIRST down to the
// darkest edge, FONT_EDGE.
enum { FONT_SHADE_FIRST = 176, FONT_EDGE = 183 };
extern const DatafileItem COMMON_ITEMS[COMMON_OBJECTS];

// Loads the common datafile after checking its structure and items; null
// when it is missing, damaged or not what the game uses.
DATAFILE *load_common_datafile(const char *path);

}  // namespace kegway
