// tiltpile's datafile, loaded once for the whole run, and the table of its
// items that the program, the generator and the tests share.
#pragma once

#include <allegro.h>

#include "shell/datafile.h"

namespace tiltpile {

enum TiltItem {
    ITEM_BACKGROUND = 0,  // 640x480 bitmap: title and game background
    ITEM_PAL_HIGH = 1,    // palette: entries 96-255
    ITEM_SHAPE0 = 2,      // 64x64 bitmaps of the four block shapes (2-5)
    ITEM_RAMPS = 6,       // palette: entries 32-47 give the block ramps' intensities
    ITEM_SND_DROP = 7,
    ITEM_SND_BURST = 8,
    ITEM_PAL_MID = 9,     // palette: entries 16-31
    ITEM_GRAVITY_LEFT = 10,
    ITEM_FONT = 11,
    ITEM_POINTER = 12,    // hot spot at (POINTER_HOT_X, POINTER_HOT_Y)
    ITEM_SND_TICK = 13,
    ITEM_PAL_LOW = 14,    // palette: entries 0-15
    ITEM_GRAVITY_RIGHT = 15,
    ITEM_SND_LEVELUP = 16,
    ITEM_COUNT = 17
};

enum { POINTER_HOT_X = 16, POINTER_HOT_Y = 16 };

// Kind, depth and the sizes drawing relies on, in item order: the program
// checks tiltdata.dat against it, the generator takes kinds and names from it.
extern const DatafileItem tilt_items[ITEM_COUNT];
// Object names in the datafile.
extern const char *const tilt_item_names[ITEM_COUNT];

#define TILTDATA_FILE "tiltdata.dat"
extern DATAFILE *tiltdata;

// 0, or -1 when tiltdata.dat cannot be loaded or does not hold the items
// above in their order and kinds.
int load_tiltdata();
void unload_tiltdata();

// Checks a loaded datafile against the table; 0 when it matches.
int check_tiltdata(const DATAFILE *data);

inline BITMAP *item_bitmap(int i) { return (BITMAP *)tiltdata[i].dat; }
inline RLE_SPRITE *item_sprite(int i) { return (RLE_SPRITE *)tiltdata[i].dat; }
inline RGB *item_palette(int i) { return (RGB *)tiltdata[i].dat; }
inline SAMPLE *item_sample(int i) { return (SAMPLE *)tiltdata[i].dat; }
inline FONT *item_font() { return (FONT *)tiltdata[ITEM_FONT].dat; }

}  // namespace tiltpile
