#include "tunnelix/data_items.h"

namespace tunnelix {

enum { PICTURE_DEPTH = 8 };
// The mole is turned about its picture's centre, 20 pixels from the near
// (left) edge of its 48x48 save area: a pixel further out would be left
// behind on the ground when the mole moves on.
enum { MOLE_TURN_RADIUS = 19 };

// Sizes: the ground is tiled in 64-pixel squares; the mole is turned inside
// a 48x48 save area; the pointers fit their save areas and the obstacle its cell.
const DatafileItem mole_items[ITEM_COUNT] = {
    {0, 0, 0, 0, 0, 0},                                          // 0 applause
    {0, 0, 0, 0, 0, 0},                                          // 1 ching
    {0, 0, 0, 0, 0, 0},                                          // 2 click
    {0, 0, 0, 0, 0, 0},                                          // 3 click
    {DAT_BITMAP, 64, 64, PICTURE_DEPTH, 0, 0},                   // 4 dug earth
    {DAT_BITMAP, 0, 0, PICTURE_DEPTH, 0, 0},                     // 5 title
    {DAT_BITMAP, 0, 0, PICTURE_DEPTH, 0, 0},                     // 6 title
    {DAT_BITMAP, 0, 0, PICTURE_DEPTH, 0, 0},                     // 7 title
    {DAT_RLE_SPRITE, 0, 0, PICTURE_DEPTH, 12, 22},               // 8 game pointer
    {DAT_PALETTE, 0, 0, 0, 0, 0},                                // 9 game palette
    {DAT_BITMAP, 64, 64, PICTURE_DEPTH, 0, 0},                   // 10 soil 1
    {DAT_BITMAP, 64, 64, PICTURE_DEPTH, 0, 0},                   // 11 soil 2
    {DAT_BITMAP, 64, 64, PICTURE_DEPTH, 0, 0},                   // 12 soil 3
    {DAT_BITMAP, 64, 64, PICTURE_DEPTH, 0, 0},                   // 13 soil 4
    {DAT_BITMAP, 64, 64, PICTURE_DEPTH, 0, 0},                   // 14 soil 5
    {DAT_BITMAP, 64, 64, PICTURE_DEPTH, 0, 0},                   // 15 soil 6
    {DAT_BITMAP, 0, 0, PICTURE_DEPTH, 0, 0},                     // 16 title
    {DAT_RLE_SPRITE, 0, 0, PICTURE_DEPTH, 16, 22},               // 17 menu pointer
    {DAT_BITMAP, 0, 0, PICTURE_DEPTH, 0, 0},                     // 18 title
    {DAT_BITMAP, 28, 44, PICTURE_DEPTH, 0, 0, MOLE_TURN_RADIUS},  // 19 mole step
    {DAT_BITMAP, 28, 44, PICTURE_DEPTH, 0, 0, MOLE_TURN_RADIUS},  // 20 mole stand
    {DAT_BITMAP, 28, 44, PICTURE_DEPTH, 0, 0, MOLE_TURN_RADIUS},  // 21 mole stride
    {DAT_BITMAP, 0, 0, PICTURE_DEPTH, 0, 0},                     // 22 title
    {DAT_BITMAP, 128, 48, PICTURE_DEPTH, 0, 0},                  // 23 queue panel
    {DAT_BITMAP, 128, 48, PICTURE_DEPTH, 0, 0},                  // 24 score panel
    {DAT_RLE_SPRITE, 0, 0, PICTURE_DEPTH, 64, 64},               // 25 obstacle
    {DAT_BITMAP, 0, 0, PICTURE_DEPTH, 0, 0},                     // 26 title
    {DAT_FONT, 0, 0, 0, 0, 0},                                   // 27 font
    {DAT_PALETTE, 0, 0, 0, 0, 0},                                // 28 menu palette
    {DAT_BITMAP, 0, 0, PICTURE_DEPTH, 0, 0},                     // 29 title
    {DAT_BITMAP, 160, 84, PICTURE_DEPTH, 0, 0},                  // 30 top corner
    {DAT_BITMAP, 160, 76, PICTURE_DEPTH, 0, 0},                  // 31 bottom corner
};

}  // namespace tunnelix
