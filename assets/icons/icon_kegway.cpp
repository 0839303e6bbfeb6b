/*
 * Composes the icon from three named sprites of one level datafile, each centred on the one
 * before, and copies the palette object from the same file. The sprites are drawn from back to
 * front, and the icon counts as complete when all three were found.
 */
#include "icons.h"

// A barrel on a straight path tile of the first level tileset.
int draw_kegway_icon(const std::string &game_dir, BITMAP *icon, RGB *pal)
{
    DATAFILE *data = load_datafile((game_dir + "/KDATA/LEVSET01.DAT").c_str());
    if (!data)
        return -1;
    static const char *const layers[] = {"BACK000", "PATH006", "BARA000"};
    int found = 0;
    for (const char *name : layers) {
        const DATAFILE *d = find_datafile_object(data, name);
        if (!d || d->type != DAT_RLE_SPRITE)
            continue;
        const RLE_SPRITE *s = (const RLE_SPRITE *)d->dat;
        draw_rle_sprite(icon, s, (ICON_SIZE - s->w) / 2, (ICON_SIZE - s->h) / 2);
        found++;
    }
    for (int i = 0; data[i].type != DAT_END; i++)
        if (data[i].type == DAT_PALETTE)
            for (int k = 0; k < PAL_SIZE; k++)
                pal[k] = ((const RGB *)data[i].dat)[k];
    // Sprites and palette live inside the datafile, so it is released only after both have been
    // drawn or copied out.
    unload_datafile(data);
    return found == 3 ? 0 : -1;
}
