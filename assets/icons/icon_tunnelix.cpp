/*
 * Fills the icon with one bitmap of the datafile, centres a second one over it and copies the game
 * palette out before unloading.
 */
#include "icons.h"
#include "tunnelix/data_items.h"

using namespace tunnelix;

// The mole standing in its dug start hole.
int draw_tunnelix_icon(const std::string &game_dir, BITMAP *icon, RGB *pal)
{
    DATAFILE *data = load_datafile((game_dir + "/moledata.dat").c_str());
    // The null test comes first so a failed load is not indexed, and the types are checked before
    // `dat` is cast.
    if (!data || data[ITEM_DUG].type != DAT_BITMAP || data[ITEM_MOLE_STAND].type != DAT_BITMAP ||
        data[ITEM_GAME_PALETTE].type != DAT_PALETTE) {
        if (data)
            unload_datafile(data);
        return -1;
    }
    BITMAP *dug = (BITMAP *)data[ITEM_DUG].dat;
    BITMAP *mole = (BITMAP *)data[ITEM_MOLE_STAND].dat;
    const RGB *game = (const RGB *)data[ITEM_GAME_PALETTE].dat;
    for (int i = 0; i < PAL_SIZE; i++)
        pal[i] = game[i];
    // stretch_blit copies every pixel, while draw_sprite skips colour 0, so the background shows
    // around the mole.
    stretch_blit(dug, icon, 0, 0, dug->w, dug->h, 0, 0, ICON_SIZE, ICON_SIZE);
    draw_sprite(icon, mole, (ICON_SIZE - mole->w) / 2, (ICON_SIZE - mole->h) / 2);
    unload_datafile(data);
    return 0;
}
