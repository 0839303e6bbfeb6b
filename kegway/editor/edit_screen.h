// The editor's screen: drawing only reads the editor's state.
#pragma once

#include <allegro.h>

#include <string>

#include "kegway/editor/editor.h"

namespace kegway {

enum {
    STATUS_LINE_H = 12,  // the status line along the bottom edge
    CHECK_LINE_H = 24    // the solver's progress line, over it
};

// Backgrounds, then paths, of every drawn cell.
void draw_editor_cells(BITMAP *bmp, const Editor &e);
// Overlays, fixed marks, cell numbers, and the starts and ends as the game
// draws them (open sides as arrows, barrel counts in `count_font`) with
// their labels. Texts are light over a dark shadow on any tileset.
void draw_editor_info(BITMAP *bmp, const Editor &e, FONT *count_font);
// The hexagon of the cell under the point.
void draw_cell_cursor(BITMAP *bmp, int mouse_x, int mouse_y);
// The editor's own pointer (MOUSEPTR1, or an "X" without one).
void draw_editor_pointer(BITMAP *bmp, const Editor &e, int mouse_x, int mouse_y);
// The tool box at its place, showing what a click paints.
void draw_tool_box(BITMAP *bmp, const Editor &e);
// The bottom line: the cell under the pointer, the layer and its tile, the
// file and "F1: help".
void draw_status_line(BITMAP *bmp, const Editor &e, int mouse_x, int mouse_y);
// The solver's progress line along the bottom edge: what it does and a bar
// of `done` out of `total`.
void draw_check_progress(BITMAP *bmp, const std::string &text, long done, long total);
// The help box over whatever the page holds.
void draw_editor_help(BITMAP *bmp, FONT *title_font);

// The file's name (or "new level"), with " *" while there are unsaved
// changes.
std::string editor_file_label(const Editor &e);
// What the status line says.
std::string status_text(const Editor &e, CellPos cell);

// Whether a cell is drawn on the 640x480 screen (columns 0-8 of even rows,
// 0-7 of odd rows).
bool editor_cell_drawn(int col, int row);

}  // namespace kegway
