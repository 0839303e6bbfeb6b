// gen_kegdata STAGING common | gen_kegdata STAGING levset N
// Draws the objects of KDATA/COMMON.DAT (in the object order the program
// addresses them by) or of level tileset N into STAGING, with the manifest
// that packs them.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "art.h"
#include "kart.h"

namespace {

// Each palette index fills exactly one pixel of this 16 by 16 picture, so it carries the whole
// palette in order: index 200 sits at column 8, row 12.
BITMAP *swatch()
{
    BITMAP *b = blank(16, 16);
    for (int i = 0; i < 256; i++)
        b->line[i / 16][i % 16] = i;
    return b;
}

struct Object {
    const char *type = nullptr;
    std::string name;
    BITMAP *bmp = nullptr;
    bool title = false;  // saved with the title palette (the rolling barrel)
};

int make_common(const std::string &dir)
{
    PALETTE menu, title;
    make_menu_palette(menu);
    make_title_palette(title);
    // The index is the object number. Six logo pieces, seven fixed entries (4 to 10) and ten
    // button pictures fill the 23 slots, so two entries given the same number would leave another
    // slot empty for the check below to catch.
    std::vector<Object> objects(23);
    std::vector<BITMAP *> logo = make_logo();
    for (int i = 0; i < 6; i++)
        objects[logo_pieces[i].object] = {"RLE", std::string("LOGO_") + logo_pieces[i].letter, logo[i]};
    objects[4] = {"PAL", "LOGO_PALETTE_A", swatch()};
    objects[5] = {"PAL", "LOGO_PALETTE_B", swatch()};
    objects[6] = {"FONT", "MENU_FONT", make_common_font()};
    objects[7] = {"PAL", "MENU_PALETTE", swatch()};
    objects[8] = {"RLE", "MENU_POINTER", make_common_pointer()};
    objects[9] = {"PAL", "TITLE_PALETTE", swatch(), true};
    objects[10] = {"BMP", "TITLE_BARREL", make_title_barrel(), true};
    for (int i = 0; i < 5; i++) {
        const MenuButton &b = menu_buttons[i];
        std::string n = b.label;
        // Labels become object names: "High scores" would turn into BUTTON_HIGH_SCORES, with _LIT
        // added for the highlighted picture.
        for (char &c : n)
            c = c == ' ' ? '_' : (char)toupper(c);
        objects[b.normal] = {"RLE", "BUTTON_" + n, make_button(i, false)};
        objects[b.highlight] = {"BMP", "BUTTON_" + n + "_LIT", make_button(i, true)};
    }
    Manifest m = manifest_open(dir);
    for (int i = 0; i < (int)objects.size(); i++) {
        Object &o = objects[i];
        // A null type means that no assignment reached this slot. Stopping here keeps later
        // objects from moving down one number.
        if (!o.type) {
            std::fprintf(stderr, "object %d was not made\n", i);
            return 1;
        }
        manifest_add_bitmap(m, o.type, o.bmp, o.title ? title : menu, o.name);
        destroy_bitmap(o.bmp);
    }
    manifest_close(m);
    return 0;
}

int make_levset(const std::string &dir, int set)
{
    PALETTE pal;
    // The call also fills pal, so it must come before the loop that hands pal to the manifest.
    std::vector<TileObject> objects = make_tileset(set, pal);
    Manifest m = manifest_open(dir);
    for (TileObject &o : objects) {
        manifest_add_bitmap(m, o.type.c_str(), o.bmp, pal, o.name);
        destroy_bitmap(o.bmp);
    }
    manifest_close(m);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    std::string what = argc >= 3 ? argv[2] : "";
    // The levset form needs a fourth argument, because argv[3] is read below without another
    // check.
    if (what != "common" && !(what == "levset" && argc >= 4)) {
        std::fprintf(stderr, "usage: %s STAGING common | %s STAGING levset N\n", argv[0], argv[0]);
        return 2;
    }
    art_start();
    if (what == "common")
        return make_common(argv[1]);
    return make_levset(argv[1], std::atoi(argv[3]));
}
