// gen_tiltdata STAGING_DIR: writes tiltpile's pictures, palettes, font and
// samples and the manifest that packs them into tiltdata.dat in item order.
#include <cstdio>

#include "art.h"
#include "fontgen.h"
#include "tilt_gen.h"
#include "tiltpile/data.h"

using namespace tiltpile;

namespace {

// A palette object: a 1x1 picture carrying entries first..last of `full`.
void add_palette(Manifest &m, const PALETTE full, int first, int last, int item)
{
    PALETTE part;
    for (int i = 0; i < PAL_SIZE; i++)
        part[i] = i >= first && i <= last ? full[i] : RGB{0, 0, 0, 0};
    BITMAP *b = create_bitmap_ex(8, 1, 1);
    clear_bitmap(b);
    manifest_add_bitmap(m, datafile_type_tag(tilt_items[item].type), b, part, tilt_item_names[item]);
    destroy_bitmap(b);
}

void add_picture(Manifest &m, BITMAP *b, const PALETTE pal, int item)
{
    manifest_add_bitmap(m, datafile_type_tag(tilt_items[item].type), b, pal, tilt_item_names[item]);
    destroy_bitmap(b);
}

void add_sound(Manifest &m, const Sound &s, int item)
{
    std::string file = std::string(tilt_item_names[item]) + ".wav";
    save_wav(s, m.dir + "/" + file);
    manifest_add(m, datafile_type_tag(tilt_items[item].type), file, tilt_item_names[item]);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_tiltdata STAGING_DIR\n");
        return 1;
    }
    art_start();
    PALETTE pal, ramps;
    make_palette(pal);
    make_ramp_intensities(ramps);

    FontStyle style{DEJAVU_SANS_BOLD, 12, FONT_RAMP, FONT_RAMP_N};
    style.shadow = FONT_SHADOW;
    style.spacing = -1;  // the shadow column may overhang: letters keep their advance
    // The HUD's first line is drawn at the top edge: every line keeps a few
    // pixels below where it is drawn.
    style.top = 3;

    Manifest m = manifest_open(argv[1]);
    add_picture(m, make_background(), pal, ITEM_BACKGROUND);
    add_palette(m, pal, 96, 255, ITEM_PAL_HIGH);
    for (int k = 0; k < 4; k++)
        add_picture(m, make_shape(k), pal, ITEM_SHAPE0 + k);
    add_palette(m, ramps, 32, 47, ITEM_RAMPS);
    add_sound(m, make_drop_sound(), ITEM_SND_DROP);
    add_sound(m, make_burst_sound(), ITEM_SND_BURST);
    add_palette(m, pal, 16, 31, ITEM_PAL_MID);
    add_picture(m, make_gravity_indicator(false), pal, ITEM_GRAVITY_LEFT);
    add_picture(m, font_grid(style), pal, ITEM_FONT);
    add_picture(m, make_pointer(), pal, ITEM_POINTER);
    add_sound(m, make_tick_sound(), ITEM_SND_TICK);
    add_palette(m, pal, 0, 15, ITEM_PAL_LOW);
    add_picture(m, make_gravity_indicator(true), pal, ITEM_GRAVITY_RIGHT);
    add_sound(m, make_levelup_sound(), ITEM_SND_LEVELUP);
    manifest_close(m);
    return 0;
}
