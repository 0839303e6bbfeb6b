// The two palettes of moledata.dat and the ramps the pictures draw from.
//
// Game palette (item 9): every picture of a game uses entries 0-127 only.
// The program rebuilds 128-255 per level as a darker (odd levels) or
// brighter (even levels) copy of 0-127, so a soil pixel with bit 7 set is
// the same ground in shadow or in light; 128 itself becomes a fixed brown.
//
// Title palette (item 28): the attract sequence, menu and options screen
// overwrite 64-193 with their own ramps, so the title letters and the menu
// pointer use entries 1-63 only.
#pragma once

#include <allegro.h>

#include "paint.h"

namespace gp {  // game palette, entries 1-127
const Ramp GREY{1, 10};    // near black (3,3,4) .. white (63,63,63)
const Ramp RED{11, 5};     // dark red (10,1,1) of the score box .. pure red
const Ramp EARTH{16, 16};  // garden loam, field furrows, wood
const Ramp DUG{32, 8};     // the loose earth of dug tunnels
const Ramp GREEN{40, 12};  // grass and leaves
const Ramp CLAY{52, 10};   // badlands
const Ramp SAND{62, 8};    // straw, dry highlights
const Ramp PURPLE{70, 6};  // alien ground
const Ramp TEAL{76, 6};    // alien crystals
const Ramp FLOWER{82, 6};  // single blossom colours, see below
const Ramp FUR{88, 10};    // the mole's velvet
const Ramp SKIN{98, 5};    // snout, paws, tail
const Ramp IVORY{103, 3};  // claws
const Ramp STONE{106, 10}; // rocks and pebbles
const Ramp GOLD{116, 6};   // panel trim
const Ramp BARK{122, 6};   // wood grain, roots

const int BLACK = 0;
const int WHITE = 10;
const int FLOWER_PINK = 82, FLOWER_YELLOW = 83, FLOWER_WHITE = 84, FLOWER_VIOLET = 85,
          FLOWER_ORANGE = 86, FLOWER_DEEP = 87;
}  // namespace gp

namespace tp {  // title palette, entries 1-63
const Ramp GREY{1, 10};    // as in the game palette
const Ramp FACE{11, 20};   // letter faces, deep orange .. pale gold
const Ramp SIDE{31, 8};    // letter depth, dark .. light brown
const Ramp DARK{39, 4};    // outlines
const Ramp GRASS{43, 8};   // tufts on the letters
const Ramp DIRT{51, 8};    // crumbs of earth
const Ramp SHINE{59, 5};   // glints
}  // namespace tp

// First entry the program rebuilds per level, and the brown it puts there.
const int UPPER_HALF = 128;

void make_game_palette(PALETTE pal);
void make_title_palette(PALETTE pal);

// The upper half the program derives for a level (odd: three quarters,
// even: doubled, limited to 63; then entry 128 brown); used by previews
// and for the level-1 look stored in the file.
void derive_upper_half(PALETTE pal, int level);
// The ramps the menu screens write into 64-193, as the program makes them.
void menu_ramps(PALETTE pal);
