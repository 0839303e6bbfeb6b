// Level tilesets: datafiles whose run-length sprites are recognised by name
// into the tables the level drawing uses. The game's loader and the
// editor's share one table of names.
#pragma once

#include <allegro.h>

#include "kegway/level.h"

namespace kegway {

enum { BARREL_FRAMES = 16, BURST_FRAMES = 8 };

struct Tileset {
    DATAFILE *datafile;  // null: no tileset loaded
    RLE_SPRITE *pointer_sprite, *pointer_locked_sprite;
    RLE_SPRITE *outline_no, *outline_yes, *outline_swap;
    RLE_SPRITE *panel_sprite, *timer_sprite;
    RLE_SPRITE *back_tiles[TILE_VALUES];
    RLE_SPRITE *path_tiles[TILE_VALUES];     // [P]: slot 0 stays empty
    RLE_SPRITE *overlay_tiles[TILE_VALUES];  // [O]: slot 0 stays empty
    RLE_SPRITE *barrel_a[BARREL_FRAMES], *barrel_b[BARREL_FRAMES];
    RLE_SPRITE *barrel_c[BARREL_FRAMES], *barrel_x[BARREL_FRAMES];
    RLE_SPRITE *arrow_in_no[SIDES], *arrow_in_yes[SIDES];
    RLE_SPRITE *arrow_out_no[SIDES], *arrow_out_yes[SIDES];
    RGB *level_palette;  // the last palette object, null without one
    FONT *font;          // the last font object, null without one
};

// The game's loaded tileset.
extern Tileset tileset;

void tileset_reset();  // unloads the game's tileset

// The slot a sprite of this name fills, or null. `editor`: only the names
// the editor takes (MOUSEPTR1, BACK, PATH, OVER and the start and end
// arrows).
RLE_SPRITE **tileset_slot(Tileset &t, const char *name, bool editor);

// Empties every table of `t` from `data` and fills them walking its objects
// in order (later objects win; the last palette and font win).
void tileset_fill(Tileset &t, DATAFILE *data, bool editor);

// "KDATA/LEVSET%02d.DAT" for number >= 0, else `name`. 0, or -1 when the
// datafile cannot be loaded (then no tileset is loaded). A font in the
// tileset becomes common.game_font until unload_level_tileset.
int load_level_tileset(const char *name, int number);
// The file of a tileset: "KDATA/LEVSET%02d.DAT" for number >= 0, else the
// name as stored.
std::string tileset_path(const char *name, int number);
void unload_level_tileset();

// The editor's loader, into its own Tileset: as load_level_tileset, but
// only MOUSEPTR1, BACK, PATH, OVER and the arrows are taken, and a datafile without an
// object whose NAME begins with "BARA000" is no level graphics set: -1,
// with the datafile kept loaded in `t` and every table empty. The screen
// side (palettes, the mouse pointer bitmap) is the editor's.
int editor_tileset_load(Tileset &t, const char *name, int number);
// Unloads `t` and gives common.game_font back to the common font.
void editor_tileset_unload(Tileset &t);

// What drawing a level needs from the tileset: every B, P and O value the
// level uses (values above 15 draw nothing and need nothing), the first
// barrel pictures, the eight burst frames, both pointers, the outlines, the
// panel and the palette. Null when all are there, else the first missing
// name (for the player's message).
const char *tileset_missing(const Tileset &t, const Level &level);

}  // namespace kegway
