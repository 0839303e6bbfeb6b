// What the program takes from moledata.dat, by item number.
#pragma once

#include <allegro.h>

#include "shell/datafile.h"

namespace tunnelix {

enum {
    ITEM_APPLAUSE = 0,  // items 0-3 only name the four effects
    ITEM_CHING1 = 1,
    ITEM_CLICK1 = 2,
    ITEM_CLICK2 = 3,
    ITEM_DUG = 4,       // dug-tunnel texture and start hole, 64x64
    ITEM_GAME_POINTER = 8,
    ITEM_GAME_PALETTE = 9,
    ITEM_SOIL_FIRST = 10,  // soils 1-6 are items 10-15
    ITEM_MENU_POINTER = 17,
    ITEM_MOLE_STEP = 19,
    ITEM_MOLE_STAND = 20,
    ITEM_MOLE_STRIDE = 21,
    ITEM_PANEL_TOP = 23,
    ITEM_PANEL_BOTTOM = 24,
    ITEM_OBSTACLE = 25,
    ITEM_FONT = 27,
    ITEM_MENU_PALETTE = 28,
    ITEM_CORNER_TOP = 30,     // 160x84 bitmap at (0, 0), under the queue panel
    ITEM_CORNER_BOTTOM = 31,  // 160x76 bitmap at (480, 404), under the score panel
    ITEM_COUNT = 32,
};

// Kind, depth and the sizes drawing relies on for every item, in item
// order: the program checks moledata.dat against it, the generator takes
// each item's kind from it. Items 0-3 only name the effects: any kind.
extern const DatafileItem mole_items[ITEM_COUNT];

// The loaded datafile's objects, or null when the item is not there.
BITMAP *item_bitmap(int item);
RLE_SPRITE *item_rle(int item);
RGB *item_palette(int item);
// The datafile's font, or the library's own when the datafile has none.
FONT *item_font();

}  // namespace tunnelix
