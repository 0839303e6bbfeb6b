// The editor's screen: drawing only reads the editor's state.
#pragma once

#include <allegro.h>

#include "kegway/editor/editor.h"

// Backgrounds, then paths, of every drawn cell.
void draw_editor_cells(BITMAP *bmp, const Editor &e);
// Overlays, fixed marks, cell numbers and start/end labels.
void draw_editor_info(BITMAP *bmp, const Editor &e);
// The hexagon of the cell under the point.
void draw_cell_cursor(BITMAP *bmp, int mouse_x, int mouse_y);
// The editor's own pointer (MOUSEPTR1, or an "X" without one).
void draw_editor_pointer(BITMAP *bmp, const Editor &e, int mouse_x, int mouse_y);
// The tool box at its place, showing what a click paints.
void draw_tool_box(BITMAP *bmp, const Editor &e);
// The help box over whatever the page holds.
void draw_editor_help(BITMAP *bmp, FONT *title_font);

// Whether a cell is drawn on the 640x480 screen (columns 0-8 of even rows,
// 0-7 of odd rows).
bool editor_cell_drawn(int col, int row);
