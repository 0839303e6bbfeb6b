// A level in memory and its text file. Parsing and writing are pure
// functions over bytes; the game's and the editor's readers and the editor's
// writer are thin wrappers (kegway/level_io.h).
#pragma once

#include <string>

namespace kegway {

enum {
    GRID_COLS = 10,
    GRID_ROWS = 18,
    POINT_RECORDS = 8,    // records 0-3 are starts, 4-7 ends
    FIRST_END = 4,
    TILE_VALUES = 16,     // B, P and O index tables of this size
    LEVEL_TEXT_MAX = 255, // name, author, tileset: longer values are cut
    BARREL_SPEED_TEXT_MAX = 31,
    LEVEL_FILE_MAX = 100000,
    SIDES = 6
};

// Cell flag bits.
enum {
    CELL_FIXED = 1,        // the player can neither take nor put a path here
    CELL_START_BIT = 16,   // start k: CELL_START_BIT << k, k = 0-3
    CELL_END_BIT = 256,    // end k (record 4 + k): CELL_END_BIT << k
    CELL_MARKER_BITS = 0xff0
};

struct Cell {
    int b, p, o, f;  // background, path, overlay (kept as read), flags
};

struct Point {
    int x, y;        // cell of the record; x = -1: not in use
    int f, d, b, a;  // as read (see the rules for their meaning)
    // Working values of the game.
    int time_left, barrels_left, direction;
};

struct Level {
    Cell grid[GRID_ROWS][GRID_COLS];
    Point points[POINT_RECORDS];
    std::string level_name, level_author, level_tileset;
    bool has_tileset;             // a LEVELTILESET line was present
    int barrel_speed;             // the game's reading: 0 or more, default 3
    std::string barrel_speed_text;// the editor's: the text as read, default "3"
    int panel_x, panel_y;         // score panel corner, default 16, 16
};

// Which reader's rules apply: the game reads PANELX/PANELY and the barrel
// speed as a number; the editor keeps the barrel speed as text.
enum LevelReader { LEVEL_GAME, LEVEL_EDITOR };

// A new, empty level: cells 0, records unused, empty texts, speed 3,
// panel at (16, 16).
void level_clear(Level &level);

enum { LEVEL_OK = 0, LEVEL_BAD = -1 };

// Reads level file text. LEVEL_BAD for a wrong header or grid size (then
// `out` is untouched) or a missing row (then `out` holds what was read).
int level_parse(const char *data, long size, LevelReader reader, Level &out);

// The level file text exactly as the editor writes it (CR LF line ends).
std::string level_serialise(const Level &level);

// A record's first direction: the lowest set bit among sides 0-5 of A, 0
// when none is set.
int first_direction(int a);

}  // namespace kegway
