// kegway's drawn data: the common datafile (title logo, menu buttons,
// pointer, rolling barrel, font, palettes) and the level tilesets, plus the
// painting helpers they share (hexagon cell geometry, lit height fields,
// shading that tiles across the hexagonal layout).
#pragma once

#include <allegro.h>

#include <functional>
#include <string>
#include <vector>

#include "paint.h"

// ---- Cell geometry -------------------------------------------------------

const int CELL = 64;        // a cell's box
const int CELL_DX = 98;     // between cells of one row
const int ROW_DY = 32;      // between rows
const int ODD_SHIFT = 49;   // odd rows sit this far right
const int CENTRE = 32;      // the cell centre inside its box

// True when box pixel (x, y) belongs to the cell itself rather than to a
// neighbour: the same split of the plane that maps a screen point to a cell.
bool hex_inside(int x, int y);

// Sides clockwise from the top: 0 north .. 5 north-west.
// Barrel centre in the box for the side s and distance d (0 at the side's
// midpoint, 31 at the centre), as the rolling rules place it.
void barrel_offset(int side, int d, int &x, int &y);

// The two sides each path value 1..9 joins (index 0 unused).
extern const int path_sides[10][2];

// ---- Painting --------------------------------------------------------------

// Light comes from the upper left, a little above; `h` gives heights
// anywhere (outside the picture too, for seamless tiles).
float light_at(const std::function<float(float, float)> &h, float x, float y, float relief);

// Noise that repeats with the hexagonal layout (every 98 across, every
// (49, 32) diagonally), so a tile drawn with it joins its copies without a
// seam. Values 0..1; `wavelength` in pixels.
float hex_noise(float x, float y, float wavelength, uint32_t seed);
// The same summed over octaves (each half the wavelength, half the weight).
float hex_fbm(float x, float y, float wavelength, int octaves, uint32_t seed);

// Cell-like stones: distance to the nearest and second-nearest seed of a
// pattern that repeats with the hexagonal layout; `id` names the stone.
struct Voronoi {
    float d1, d2;
    int id;
};
Voronoi hex_voronoi(float x, float y, int seeds_per_cell, uint32_t seed);

// An 8-bit picture cleared to 0.
BITMAP *blank(int w, int h);
// Every pixel of `bmp` outside the cell's hexagon becomes 0.
void clip_to_hex(BITMAP *bmp);
// A one-pixel outline drawn only on the lower right (the shadow side) in
// `dark`, and on the upper left in `light` (or nowhere when light < 0).
void rim(BITMAP *bmp, int dark, int light);

// ---- Common datafile -------------------------------------------------------

namespace cp {  // colour layout of the title and menu palettes
// Logo halves: entries 0-47 (pieces that flash with +144) and 48-95 (+96).
const int HALF = 48;
const Ramp FACE{1, 24};     // letter faces, +HALF in the second half
const Ramp SIDE{25, 14};    // letter depth
const int DARK = 39;        // letter outline
const Ramp SHINE{40, 8};    // glints on the faces
// Menu entries 144-255 (object 7).
const Ramp WOOD{144, 16};   // button staves
const Ramp WOOD_HI{160, 16};
const Ramp FONT{176, 8};    // the font's shading, bright to dark
const Ramp POINTER{184, 8}; // dark outline .. white
const Ramp IRON{192, 16};   // button hoops
const Ramp BRASS{208, 16};  // highlighted hoops
const Ramp LABEL{224, 16};  // button lettering
const Ramp LABEL_HI{240, 16};
// Title animation entries 192-255 (object 9): the rolling barrel.
const Ramp OAK{192, 32};
const Ramp HOOP{224, 16};
const Ramp END_GRAIN{240, 16};
}  // namespace cp

// Object numbers of the logo pieces in the order they are placed, and
// where each goes relative to the logo's corner.
struct LogoPiece {
    int object;
    int dx, dy;
    int lo, hi;  // palette entries it may use
    char letter;
};
extern const LogoPiece logo_pieces[6];
const int LOGO_X = 90;

struct MenuButton {
    const char *label;
    int normal, highlight;  // object numbers
    int x, y;
};
extern const MenuButton menu_buttons[5];

void make_menu_palette(PALETTE pal);   // objects 4, 5 and 7
void make_title_palette(PALETTE pal);  // object 9: the barrel's entries
std::vector<BITMAP *> make_logo();     // in logo_pieces order
BITMAP *make_common_pointer();
BITMAP *make_title_barrel();
BITMAP *make_button(int index, bool highlighted);
BITMAP *make_common_font();

// ---- Level tilesets --------------------------------------------------------

namespace lp {  // ranges of a level palette
const int BACK_LO = 0, BACK_HI = 127;
const int PATH_LO = 128, PATH_HI = 159;
const int BARREL_LO = 160, BARREL_HI = 175;
const int TEXT_LO = 176, TEXT_HI = 183;
const int POINTER_LO = 184, POINTER_HI = 191;
const int PANEL_LO = 192, PANEL_HI = 255;
}  // namespace lp

// One named picture of a tileset, with the type `dat` packs it as.
struct TileObject {
    std::string type;  // "RLE", "PAL" or "FONT"
    std::string name;
    BITMAP *bmp;
};

// Draws every object of tileset `set` (1 or 2) in packing order; `pal`
// receives the set's palette.
std::vector<TileObject> make_tileset(int set, PALETTE pal);
