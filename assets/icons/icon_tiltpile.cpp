#include "icons.h"
#include "tiltpile/draw.h"
#include "tiltpile/data.h"

using namespace tiltpile;

// A block of each of two colours, stacked like the game's staggered board.
int draw_tiltpile_icon(const std::string &game_dir, BITMAP *icon, RGB *pal)
{
    tiltdata = load_datafile((game_dir + "/tiltdata.dat").c_str());
    if (!tiltdata || check_tiltdata(tiltdata) != 0)
        return -1;
    build_palette(pal);
    BITMAP *ball = item_bitmap(ITEM_SHAPE0);
    stretch_sprite(icon, ball, 0, 0, ICON_SIZE, ICON_SIZE);
    unload_datafile(tiltdata);
    tiltdata = nullptr;
    return 0;
}
