// gen_moledata STAGING: draws every picture, palette and the font of
// tunnelix's moledata.dat into STAGING with the manifest that packs them
// in item order (the program addresses items by number).
#include <cstdio>
#include <string>
#include <vector>

#include "art.h"
#include "fontgen.h"
#include "molepal.h"
#include "panels.h"
#include "soils.h"
#include "sprites.h"
#include "title.h"
#include "tunnelix/data_items.h"

using namespace tunnelix;

namespace {

// What the staging needs for one item; filled in item order below.
struct Item {
    const char *type = nullptr;
    std::string name;
    BITMAP *bmp = nullptr; // pictures, palettes (a swatch) and the font grid
    bool title = false;    // drawn in the title palette
    std::string data;      // DATA items
};

BITMAP *swatch(void)
{
    BITMAP *b = create_bitmap_ex(8, 16, 16);
    for (int i = 0; i < 256; i++)
        putpixel(b, i % 16, i / 16, i);
    return b;
}

// Each item's kind as the program's item table has it; the effect names,
// whose kind the program leaves open, are plain data.
const char *kind(int item)
{
    return datafile_type_tag(mole_items[item].type);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s STAGING\n", argv[0]);
        return 2;
    }
    art_start();
    PALETTE game, title;
    make_game_palette(game);
    make_title_palette(title);

    std::vector<Item> items(ITEM_COUNT);
    const char *effects[4] = {"APPLAUSE", "CHING1", "CLICK1", "CLICK2"};
    for (int i = 0; i < 4; i++)
        items[ITEM_APPLAUSE + i] = {kind(ITEM_APPLAUSE + i), effects[i], nullptr, false, std::string("SOUNDFX\\") + effects[i] + ".WAV"};
    items[ITEM_DUG] = {kind(ITEM_DUG), "DUG_EARTH", make_dug_texture(), false, ""};
    items[ITEM_GAME_POINTER] = {kind(ITEM_GAME_POINTER), "GAME_POINTER", make_game_pointer(), false, ""};
    items[ITEM_GAME_PALETTE] = {kind(ITEM_GAME_PALETTE), "GAME_PALETTE", swatch(), false, ""};
    static const char *soil_names[6] = {"SOIL_GARDEN", "SOIL_FIELD", "SOIL_LAWN",
                                        "SOIL_BADLANDS", "SOIL_FLOWERBED", "SOIL_ALIEN"};
    for (int k = 1; k <= 6; k++)
        items[ITEM_SOIL_FIRST + k - 1] = {kind(ITEM_SOIL_FIRST + k - 1), soil_names[k - 1], make_soil(k), false, ""};
    items[ITEM_MENU_POINTER] = {kind(ITEM_MENU_POINTER), "MENU_POINTER", make_menu_pointer(), true, ""};
    items[ITEM_MOLE_STEP] = {kind(ITEM_MOLE_STEP), "MOLE_STEP", make_mole(0), false, ""};
    items[ITEM_MOLE_STAND] = {kind(ITEM_MOLE_STAND), "MOLE_LEFT", make_mole(-1), false, ""};
    items[ITEM_MOLE_STRIDE] = {kind(ITEM_MOLE_STRIDE), "MOLE_RIGHT", make_mole(1), false, ""};
    items[ITEM_PANEL_TOP] = {kind(ITEM_PANEL_TOP), "QUEUE_PANEL", make_queue_panel(), false, ""};
    items[ITEM_PANEL_BOTTOM] = {kind(ITEM_PANEL_BOTTOM), "SCORE_PANEL", make_score_panel(), false, ""};
    items[ITEM_CORNER_TOP] = {kind(ITEM_CORNER_TOP), "CORNER_TOP", make_top_corner(), false, ""};
    items[ITEM_CORNER_BOTTOM] = {kind(ITEM_CORNER_BOTTOM), "CORNER_BOTTOM", make_bottom_corner(), false, ""};
    items[ITEM_OBSTACLE] = {kind(ITEM_OBSTACLE), "OBSTACLE", make_obstacle(), false, ""};
    FontStyle style{DEJAVU_SANS_BOLD, 16, gp::GREY.first + 6, 4};
    items[ITEM_FONT] = {kind(ITEM_FONT), "MOLE_FONT", font_grid(style), false, ""};
    items[ITEM_MENU_PALETTE] = {kind(ITEM_MENU_PALETTE), "TITLE_PALETTE", swatch(), true, ""};
    std::vector<BITMAP *> pieces = make_title_pieces();
    for (int i = 0; i < 8; i++) {
        std::string name = std::string("TITLE_") + title_pieces[i].letter + std::to_string(i + 1);
        items[title_pieces[i].item] = {kind(title_pieces[i].item), name, pieces[i], true, ""};
    }

    std::string dir = argv[1];
    Manifest m = manifest_open(dir);
    for (int i = 0; i < (int)items.size(); i++) {
        Item &it = items[i];
        if (!it.type) {
            std::fprintf(stderr, "item %d was not made\n", i);
            return 1;
        }
        if (it.bmp) {
            manifest_add_bitmap(m, it.type, it.bmp, it.title ? title : game, it.name);
            destroy_bitmap(it.bmp);
        } else {
            write_bytes(dir + "/" + it.name + ".txt", it.data.data(), it.data.size());
            manifest_add(m, it.type, it.name + ".txt", it.name);
        }
    }
    manifest_close(m);
    return 0;
}
