// Drawing the ground: cells with their soil, pieces and dug state, the
// preview under the pointer, the replacement marker, the cell being dug
// and the mole, and where the ground stands on the screen. Reads the
// rules' state and changes none of it.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "tunnelix/rules.h"

namespace tunnelix {

enum {
    CELL_SIZE = 64,  // a cell's pixels each way; a mole's step is one of them
    GROUND_X = 32,   // screen position of cell (0, 0)
    GROUND_Y = 20,
    GROUND_RIGHT = GROUND_X + GROUND_COLS * CELL_SIZE,  // first column and line past the ground
    GROUND_BOTTOM = GROUND_Y + GROUND_ROWS * CELL_SIZE,
};

// The drawing's own state of a game, owned by the game screen: its
// pictures (the masks of a level, made by make_tunnel_masks, and the two
// working pictures of a game), where the mole's picture stands and which
// of its pictures shows.
struct GroundArt {
    BITMAP *tunnel_masks[8];    // 128 inside the tunnel, 0 outside; per piece
    BITMAP *tunnel_rims[8];     // TUNNEL_RIM just outside each mask's tunnel, 0 elsewhere
    BITMAP *mole_cell_picture;  // the mole's cell as dug so far
    BITMAP *obstacle_tile;      // the level's soil with the obstacle on it
    int mole_x, mole_y;         // top-left corner of the mole's picture
    int anim_counter;           // 0-31, one per tick
};

// The masks and their rims; 0, or -1 when a picture cannot be made.
int make_tunnel_masks(GroundArt &art);
void free_tunnel_masks(GroundArt &art);

// Palette entry of the line that outlines every laid piece, dug or not, so
// that a piece stands out from the soil on every level (the darkest grey
// of the game palette).
enum { TUNNEL_RIM = 1 };

// The soil picture of a cell's soil kind, or null for none.
BITMAP *soil_picture(const GroundArt &art, int soil);

// The level's palette: `base` with its upper half made from the lower half,
// darker on odd levels and brighter on even ones.
void make_level_palette(const RGB *base, int level, RGB *out);

// Dug tunnels use the lower half of the palette on odd levels, the upper
// half on even ones.
void tint_dug_texture(BITMAP *texture, int level);

// Screen points and ground cells: the screen's view of the rules' cells.
// True inside the ground's rectangle, corners and unused cells included.
bool over_ground(int x, int y);
// The cell under (x, y); false off the ground.
bool ground_cell_under(int x, int y, int *col, int *row);
// The cell byte under a screen point, 0 off the ground.
uint8_t ground_cell_at(const Ground &g, int x, int y);
// What a tick asks of the rules: a click or not, at the cell under (x, y).
TickInput tick_input_at(bool lay, int x, int y);

void draw_ground_cell(BITMAP *page, const GroundArt &art, const Ground &g, int col, int row);
void draw_ground(BITMAP *page, const GroundArt &art, const Ground &g);
void draw_piece_preview(BITMAP *page, const GroundArt &art, const Ground &g, int x, int y);
void draw_alter_marker(BITMAP *page, const Ground &g);

// One tick of the digging picture of the mole's cell.
void dig_step(GroundArt &art, const Ground &g);
void draw_mole_cell(BITMAP *page, const GroundArt &art, const Ground &g);
// Where the mole's picture stands for the mole's place in its cell; x and
// y are left as they are while the mole is off the ground.
void mole_sprite_position(const Ground &g, int &x, int &y);
void draw_mole(BITMAP *page, const GroundArt &art, const Ground &g);

// The mole's picture for the current animation frame.
BITMAP *mole_picture(const GroundArt &art);

}  // namespace tunnelix
