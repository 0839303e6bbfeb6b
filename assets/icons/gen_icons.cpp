// gen_icons GAME_DIR OUT_DIR: writes GAME.bmp per game into OUT_DIR.
#include <cstdio>
#include <cstring>

#include "art.h"
#include "icons.h"

struct IconGame {
    const char *name;
    int (*draw)(const std::string &, BITMAP *, RGB *);
};

static const IconGame games[] = {
    {"kegway", draw_kegway_icon},
    {"tunnelix", draw_tunnelix_icon},
    {"tiltpile", draw_tiltpile_icon},
};

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: gen_icons GAME_DIR OUT_DIR\n");
        return 2;
    }
    art_start();
    const std::string game_dir = argv[1], out = argv[2];
    int failed = 0;
    for (const IconGame &g : games) {
        BITMAP *icon = create_bitmap_ex(8, ICON_SIZE, ICON_SIZE);
        PALETTE pal;
        std::memset(pal, 0, sizeof pal);
        clear_to_color(icon, 0);
        if (g.draw(game_dir, icon, pal) != 0) {
            std::fprintf(stderr, "gen_icons: no art for %s in %s\n", g.name, game_dir.c_str());
            failed = 1;
        } else {
            // Colour 0 is transparent in every game; give it a colour the
            // scaling step can key out.
            pal[0] = RGB{63, 0, 63, 0};
            art_save(icon, pal, out + "/" + g.name + ".bmp");
        }
        destroy_bitmap(icon);
    }
    return failed;
}
