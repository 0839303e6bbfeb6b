#include "tunnelix/data.h"

#include "shell/datafile.h"

#include "tunnelix/data_items.h"

namespace tunnelix {

Resources res;

// A file with fewer or other items than these would have the program read
// past the object list or take one kind of object for another.
bool mole_datafile_usable(const DATAFILE *data)
{
    return datafile_items_check(data, mole_items, ITEM_COUNT) == 0;
}

int load_mole_datafile()
{
    if (!res.data) {
        res.data = load_datafile_items("moledata.dat", mole_items, ITEM_COUNT);
    }
    return res.data ? 0 : -1;
}

void unload_mole_datafile()
{
    if (res.data)
        unload_datafile(res.data);
    res.data = nullptr;
}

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

}  // namespace tunnelix
