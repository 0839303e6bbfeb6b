#include "resources.h"

#include "items.h"

Resources res;

void resources_reset()
{
    res.data = nullptr;
    res.display_switched = 0;
}

// The kind of every item the program draws with; 0 for the effect names,
// whose contents are not used.
static const int item_kinds[ITEM_COUNT] = {
    0,          0,           0,          0,          DAT_BITMAP,     // 0-4
    DAT_BITMAP, DAT_BITMAP,  DAT_BITMAP, DAT_RLE_SPRITE, DAT_PALETTE, // 5-9
    DAT_BITMAP, DAT_BITMAP,  DAT_BITMAP, DAT_BITMAP, DAT_BITMAP,     // 10-14
    DAT_BITMAP, DAT_BITMAP,  DAT_RLE_SPRITE, DAT_BITMAP, DAT_BITMAP, // 15-19
    DAT_BITMAP, DAT_BITMAP,  DAT_BITMAP, DAT_BITMAP, DAT_BITMAP,     // 20-24
    DAT_RLE_SPRITE, DAT_BITMAP, DAT_FONT, DAT_PALETTE, DAT_BITMAP,   // 25-29
};

// A file with fewer or other items than these would have the program read
// past the object list or take one kind of object for another.
bool mole_datafile_usable(const DATAFILE *data)
{
    for (int i = 0; i < ITEM_COUNT; i++) {
        if (data[i].type == DAT_END)
            return false;
        if (item_kinds[i] && data[i].type != item_kinds[i])
            return false;
    }
    const BITMAP *dug = (const BITMAP *)data[ITEM_DUG].dat;
    if (dug->w != 64 || dug->h != 64 || bitmap_color_depth((BITMAP *)dug) != 8)
        return false;
    for (int i = 0; i < 6; i++) {
        const BITMAP *soil = (const BITMAP *)data[ITEM_SOIL_FIRST + i].dat;
        if (soil->w != 64 || soil->h != 64)
            return false;
    }
    return true;
}

int load_mole_datafile()
{
    if (!res.data) {
        res.data = load_datafile("moledata.dat");
        if (res.data && !mole_datafile_usable(res.data)) {
            unload_datafile(res.data);
            res.data = nullptr;
        }
    }
    return res.data ? 0 : -1;
}

void unload_mole_datafile()
{
    if (res.data)
        unload_datafile(res.data);
    res.data = nullptr;
}

void mole_switch_handler()
{
    res.display_switched = 1;
}
END_OF_FUNCTION(mole_switch_handler)

static void *item(int n, int type)
{
    if (!res.data || n < 0 || n >= ITEM_COUNT || res.data[n].type != type)
        return nullptr;
    return res.data[n].dat;
}

BITMAP *item_bitmap(int n)
{
    return (BITMAP *)item(n, DAT_BITMAP);
}

RLE_SPRITE *item_rle(int n)
{
    return (RLE_SPRITE *)item(n, DAT_RLE_SPRITE);
}

RGB *item_palette(int n)
{
    return (RGB *)item(n, DAT_PALETTE);
}

FONT *item_font()
{
    FONT *f = (FONT *)item(ITEM_FONT, DAT_FONT);
    return f ? f : font;
}
