// The level editor.
#pragma once

#include <allegro.h>

#include <string>

#include "kegway/editor/edit_history.h"
#include "kegway/rules_hexgrid.h"
#include "kegway/level.h"
#include "kegway/tileset.h"
#include "shell/input.h"

namespace kegway {

// Edits levels with the tileset of level set `set_number`; -1 when that
// tileset cannot be loaded (after telling the player which file), else 0
// when the maker leaves with Esc or the program is asked to quit.
int run_editor(int set_number);

enum { TOOL_BACK = 0, TOOL_PATH = 1, TOOL_OVER = 2, TOOL_LAYERS = 3 };

enum {
    TOOL_NUMBER_MAX = 15,  // the largest number a layer paints
    TOOL_BOX_INSET = 80,   // the tool box's home corner from the screen's far edges
    TOOL_BOX_NEAR = 100,   // the mouse this close to an edge pushes the box across
    TOOL_BOX_FAR_SIDE = 16 // where the box goes when pushed from the far side
};

struct Editor {
    Level level;             // the level being edited (the editor's own copy)
    Tileset tiles;           // the editor's tileset, apart from the game's
    bool tileset_ok;         // tiles hold a level graphics set
    BITMAP *pointer_bitmap;  // MOUSEPTR1 as a bitmap for the library's pointer
    int tool_layer;          // TOOL_BACK, TOOL_PATH or TOOL_OVER
    int tool_number[TOOL_LAYERS];  // what each layer paints, kept across layer changes
    int tool_box_shown;
    int tool_box_x, tool_box_y;
    // Painting follows the mouse from the last sampled point, so a fast
    // stroke paints every cell it crosses even at one sample per tick.
    bool stroke;
    int stroke_x, stroke_y;
    Level stroke_before;     // the level when the stroke began: one drag is one step

    EditHistory history;
    Level saved;             // the level as last loaded, saved or begun
    bool modified;           // the level differs from `saved`
    bool discard_agreed;     // the maker agreed to lose the changes as a quit request came
    std::string file_path;   // the file last loaded or saved; empty for a new level
    std::string tileset_path;// where the editor's tileset was loaded from
    int start_set;           // the level set whose tileset the editor opened with
    std::string shown_title; // the window title last set
    Latch undo_key, redo_key, save_key, pick_button;
    bool keys_ignored[INPUT_KEYS];  // held as a library screen closed: typed there, not commands
};

extern Editor editor;

// Frees the pointer bitmap and the tileset, then a new level with the tools
// at their starting values.
void editor_reset();
// A new level with no file, no history and nothing to save, and the tools
// at their starting values (nothing freed).
void editor_start_state(Editor &e, int screen_w, int screen_h);

// ---- Rules: pure, over the level and the tool state ----

// Places start 1-4 (n = 1-4, records 0-3) or end 1-4 (n = 5-8, records
// 4-7) on the cell, moving it from its old cell, or takes it away when the
// cell already carries it.
void toggle_marker(Level &level, int col, int row, int n);
// Key 9: the fixed flag of one cell.
void toggle_fixed(Level &level, int col, int row);
// The cells that lie partly or wholly off the screen's edge.
bool frame_cell(int col, int row);
// Key 0: all frame cells fixed, or all not fixed when row 1, column 1 is.
void toggle_fixed_frame(Level &level);

// The eyedropper: the current layer's number becomes the cell's value
// there (values no tool can paint are not taken). True when it changed.
bool tool_pick(Editor &e, CellPos cell);

// Arrow keys: the layer (Up -1, Down +1) and the layer's number (Left -1,
// Right +1), kept within their ranges. True when something changed.
bool tool_step_layer(Editor &e, int delta);
bool tool_step_number(Editor &e, int delta);
// The tool box keeps out of the mouse's way: near one edge it jumps to the
// other side, in between it stays.
void tool_box_follow(Editor &e, int mouse_x, int mouse_y, int screen_w, int screen_h);

// The table slot a value draws, or null (empty slot or a value outside the
// table, as files from anywhere may hold).
RLE_SPRITE *tile_sprite(RLE_SPRITE *const table[TILE_VALUES], int value);
// Paints the current layer's number into a cell: a background only when its
// tile exists; a path or overlay when the number is 0 (erasing) or its tile
// exists. True when the cell changed.
bool paint_cell(Level &level, const Tileset &tiles, int layer, int number, CellPos cell);
// Paints every cell along the mouse's way from (x0, y0) to (x1, y1). True
// when a cell changed.
bool paint_stroke(Level &level, const Tileset &tiles, int layer, int number,
                  int x0, int y0, int x1, int y1);

// ---- Level properties (F6) as texts ----

enum {
    FIELD_FIRST_DELAY = 0,
    FIELD_DELAY = 1,
    FIELD_BARRELS = 2,
    ROW_FIELDS = 3,
    FIELD_TEXT = 64,       // any 32-bit value fits whole, and what may be typed
    SIDE_BITS = 63         // the six sides of A
};

struct PropertyRow {
    char text[ROW_FIELDS][FIELD_TEXT];  // F, D and B as the player sees them
    int sides;                          // A's bits 0-5, one per side button
};

struct PropertyForm {
    PropertyRow rows[POINT_RECORDS];
};

// The records' F, D, B as "%d" texts and A's side bits.
void property_form_fill(const Level &level, PropertyForm &form);
// Back into the records: a text left as it was shown keeps its value;
// an edited one is read as a decimal number (text after the digits is
// ignored, no digits gives 0). A takes the buttons' sides; bits above the
// six sides, which only a file can hold, are kept.
void property_form_apply(const PropertyForm &shown, const PropertyForm &edited, Level &level);

// ---- Texts and paths ----

// Level name and author keep only characters 32-126 (what the level reader
// keeps); anything else is refused as it is typed.
enum { FIRST_KEPT_CHAR = 32, LAST_KEPT_CHAR = 126 };
bool level_text_char_ok(int c);

// The game's data folder as levels name it.
inline constexpr char DATA_FOLDER_NAME[] = "KDATA";
// The path to store or use for a file the maker chose: `chosen_dir` is the
// folder chosen, resolved (no links, no "."/"..", no trailing separator)
// and `name` the file's name in it; `data_dir` is the program's own data
// folder, resolved the same way. Inside that folder (or below it) the path
// is "KDATA/..." as the game finds it; anywhere else the chosen folder and
// name as they are. `inside` tells which.
std::string stored_path(const std::string &chosen_dir, const std::string &name,
                        const std::string &data_dir, bool &inside);

}  // namespace kegway
