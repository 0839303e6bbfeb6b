#include "kegway/data_common.h"

#include "shell/system.h"

namespace kegway {

Common common;

void common_reset()
{
    if (common.common_datafile)
        unload_datafile(common.common_datafile);
    common = Common{};
}

enum { COMMON_DEPTH = 8 };
static const DatafileItem SPRITE = {DAT_RLE_SPRITE, 0, 0, COMMON_DEPTH};
static const DatafileItem PICTURE = {DAT_BITMAP, 0, 0, COMMON_DEPTH};
static const DatafileItem PALETTE_ITEM = {DAT_PALETTE, 0, 0, 0};
static const DatafileItem FONT_ITEM = {DAT_FONT, 0, 0, 0};

const DatafileItem COMMON_ITEMS[COMMON_OBJECTS] = {
    SPRITE, SPRITE, SPRITE, SPRITE,   // 0-3 logo pieces
    PALETTE_ITEM, PALETTE_ITEM,       // 4, 5 logo flash palettes
    FONT_ITEM,                        // 6 the game's font
    PALETTE_ITEM,                     // 7 menu palette
    SPRITE,                           // 8 mouse pointer
    PALETTE_ITEM,                     // 9 title palette
    PICTURE,                          // 10 rolling barrel
    SPRITE,                           // 11 logo piece
    SPRITE, PICTURE,                  // 12, 13 Quit: normal, highlighted and hit mask
    SPRITE, PICTURE,                  // 14, 15 High scores
    SPRITE, PICTURE,                  // 16, 17 Editor
    SPRITE, PICTURE,                  // 18, 19 Options
    SPRITE, PICTURE,                  // 20, 21 Play
    SPRITE,                           // 22 logo piece
};

DATAFILE *load_common_datafile(const char *path)
{
    return load_datafile_items(native_path(path).c_str(), COMMON_ITEMS, COMMON_OBJECTS);
}

}  // namespace kegway
