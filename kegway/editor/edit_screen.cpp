/*
 * Draws the level editor onto Allegro bitmaps and builds the texts that describe its state. A
 * frame is layered by the order of the calls: backgrounds and paths, then overlays and marks, then
 * the cell cursor, tool box, status line and pointer, each over what came before. The loops over
 * cells and the marker records share editor_cell_drawn, so they agree on which cells are on the
 * screen. Tiles come through tile_sprite, so a number without a tile leaves its place empty, or
 * shows "N/A!" in the tool box.
 */
#include "kegway/editor/edit_screen.h"

#include <algorithm>
#include <cstdio>

namespace kegway {

namespace {

enum {
    EVEN_ROW_COLS = 9,  // columns drawn on even rows
    ODD_ROW_COLS = 8,
    // Points of the hexagon inside its 64x64 box.
    HEX_LEFT_TOP = 14,
    HEX_RIGHT_TOP = 48,
    // The left and right corners are two pixels high, rows 31 and 32, which keeps the outline
    // symmetrical in a box of 64 rows.
    HEX_MID_UPPER = 31,
    HEX_MID_LOWER = 32,
    HEX_LAST = 63,
    // Texts written over a cell, centred across it, between the arrows
    // of its sides: a start's or end's label above its barrel count, which
    // stands where the game draws it (several labels on one cell go up
    // one over the other); on other cells the cell's number in the middle.
    LABEL_Y = 12, LABEL_STEP = -9,
    COUNT_Y = 22, COUNT_SHADOW = 2,
    CELL_NUMBER_Y = 28,
    TEXT_SHADOW = 1,
    POINTER_HOT = 2,
    NO_POINTER_COLOUR = 50,
    // Tool box.
    BOX_BORDER = 2,
    // From -2 to 65 is 68 pixels, a 64-pixel tile with two pixels to spare on each side.
    BOX_INNER = 65,     // far corner from the box's place
    NA_X = 16, NA_Y = 28,
    // Status line, and the solver's progress line.
    STATUS_MARGIN = 4, STATUS_TEXT_DY = 2,
    // The bar fills rows 15 to 19 of the line, so these values must stay below CHECK_LINE_H, 24.
    CHECK_TEXT_DY = 4, CHECK_BAR_DY = 15, CHECK_BAR_H = 5,
    // Help box, around the screen's centre.
    HELP_HALF_W = 240, HELP_HALF_H = 160,
    HELP_TITLE_Y = 8, HELP_SHADOW = 2,
    HELP_TEXT_X = 24,      // from the box's left edge
    HELP_CLOSE_FROM_BOTTOM = 16
};

// Lines of the help box, y from the box's top edge.
struct HelpLine {
    int y;
    const char *text;
};

// Lines are 10 pixels apart, 15 between groups. The closing line is drawn at 319 - 16 = 303 from
// the box's top, so the last entry must end above that.
const HelpLine HELP_LINES[] = {
    {42, "Left button  = Paint the tool box's tile (or drag)"},
    {52, "Right button = Erase the current layer"},
    {62, "Middle or Alt+Left = Pick the tile under the pointer"},
    {72, "Up/Down    = Layer (background, path, overlay)"},
    {82, "Left/Right = Tile number of the layer"},
    {97, "1 to 4= Toggle Start (up to 4 starts)"},
    {107, "5 to 8= Toggle End (up to 4 ends)"},
    {117, "9 = Toggle placeable/unplaceable"},
    {127, "0 = Toggle placeable/unplaceable frame"},
    {142, "F1 = Show help screen"},
    {152, "F3 = Load level tileset"},
    {162, "F4 = Load level"},
    {172, "F5 = Save level (choose the file)"},
    {182, "F6 = Edit level properties"},
    {192, "F7 = Edit level name"},
    {202, "F8 = Edit author name"},
    {212, "F9 = Show a solution (a plan found plays the level)"},
    {227, "Ctrl+S = Save level to the same file again"},
    {237, "Ctrl+Z = Undo   Ctrl+Y or Ctrl+Shift+Z = Redo"},
    {252, "SPACE = Toggle tool box and status line"},
    {262, "ESC   = Exit level editor"},
    {272, "T     = Playtest level (checked first: can it be won?)"},
    {287, "In dialogs: Enter = OK, Esc = Cancel"},
};

// These are snprintf formats, indexed by tool layer: each must hold exactly one %d, as the callers
// pass one int.
const char *const LAYER_LABELS[TOOL_LAYERS] = {"BACK %d", "PATH %d", "OVER %d"};

// Worked out on each call because makecol's result depends on the colour format in use.
int white() { return makecol(255, 255, 255); }
int black() { return makecol(0, 0, 0); }

void draw_tile(BITMAP *bmp, RLE_SPRITE *sprite, int x, int y)
{
    if (sprite)
        draw_rle_sprite(bmp, sprite, x, y);
}

// Light text over a dark copy one pixel down and right.
void shadowed(BITMAP *bmp, FONT *f, const char *text, int centre_x, int y)
{
    const int left = centre_x - text_length(f, text) / 2;
    // The dark copy goes first so that the light one covers it; the background of -1 leaves the
    // picture behind the text visible.
    textout_ex(bmp, f, text, left + TEXT_SHADOW, y + TEXT_SHADOW, black(), -1);
    textout_ex(bmp, f, text, left, y, white(), -1);
}

// A record read from a file may name a cell off the screen, so its position is tested as well as
// the -1 of an unplaced one.
bool drawn_record(const Point &p)
{
    return p.x != -1 && editor_cell_drawn(p.x, p.y);
}

// Searches the records, not the flag bits of the cell, just as draw_markers does; a cell therefore
// loses its number only where a label is drawn.
bool marker_cell(const Level &level, int col, int row)
{
    for (const Point &p : level.points)
        if (drawn_record(p) && p.x == col && p.y == row)
            return true;
    return false;
}

// A start's or end's open sides as the game shows them when a level
// begins: an end's arrows lit while it needs barrels; a start's first side
// lit, the others not, and none while it has no barrels to send.
void draw_arrows(BITMAP *bmp, const Tileset &t, const Point &p, bool end, int x, int y)
{
    if (!end && p.b == 0)
        return;
    // Computed for ends too, but used only to choose a start's lit arrow.
    const int first = first_direction(p.a);
    for (int side = 0; side < SIDES; side++) {
        if (!(p.a & (1 << side)))
            continue;
        RLE_SPRITE *s;
        if (end)
            s = p.b != 0 ? t.arrow_in_yes[side] : t.arrow_in_no[side];
        else
            s = side == first ? t.arrow_out_yes[side] : t.arrow_out_no[side];
        draw_tile(bmp, s, x, y);
    }
}

// Draws each placed record in turn: arrows, then the barrel count, then the label. Records below
// FIRST_END are starts, the rest ends.
void draw_markers(BITMAP *bmp, const Editor &e, FONT *count_font)
{
    const Level &level = e.level;
    for (int i = 0; i < POINT_RECORDS; i++) {
        const Point &p = level.points[i];
        if (!drawn_record(p))
            continue;
        const bool end = i >= FIRST_END;
        int x, y;
        cell_origin(p.x, p.y, x, y);
        draw_arrows(bmp, e.tiles, p, end, x, y);
        char text[32];
        std::snprintf(text, sizeof text, "%d", p.b);
        const int cx = x + CELL_CENTRE;
        const int count_left = cx - text_length(count_font, text) / 2;
        textout_ex(bmp, count_font, text, count_left + COUNT_SHADOW, y + COUNT_Y + COUNT_SHADOW, black(), -1);
        // A count of 0 shows in red; -1 keeps the colours of a colour font.
        textout_ex(bmp, count_font, text, count_left, y + COUNT_Y, p.b == 0 ? makecol(255, 0, 0) : -1, -1);
        // Several markers on one cell: each label under the one before.
        int stacked = 0;
        // Counts the earlier markers on this cell, and each lifts the label by 9 pixels. The third
        // marker has stacked = 2 and its label goes to 12 - 18 = -6, above the cell's box.
        for (int j = 0; j < i; j++)
            stacked += drawn_record(level.points[j]) && level.points[j].x == p.x && level.points[j].y == p.y;
        // Both kinds are numbered from 1: record 0 is START1 and record FIRST_END is END1.
        std::snprintf(text, sizeof text, end ? "END%d" : "START%d", end ? i - FIRST_END + 1 : i + 1);
        shadowed(bmp, font, text, cx, y + LABEL_Y + LABEL_STEP * stacked);
    }
}

// A layer out of range falls back to the background's label, so snprintf gets a valid format
// whatever the layer.
const char *layer_label(int layer)
{
    return LAYER_LABELS[layer >= 0 && layer < TOOL_LAYERS ? layer : TOOL_BACK];
}

}  // namespace

bool editor_cell_drawn(int col, int row)
{
    if (row < 0 || row >= GRID_ROWS || col < 0)
        return false;
    // Column 8 exists on even rows only: cell 8,2 is drawn, cell 8,3 is not.
    return col < (row % 2 ? ODD_ROW_COLS : EVEN_ROW_COLS);
}

// The inner loop may end at the first undrawn column because the drawn ones run from 0 without a
// gap.
void draw_editor_cells(BITMAP *bmp, const Editor &e)
{
    for (int row = 0; row < GRID_ROWS; row++)
        for (int col = 0; editor_cell_drawn(col, row); col++) {
            const Cell &c = e.level.grid[row][col];
            int x, y;
            cell_origin(col, row, x, y);
            draw_tile(bmp, tile_sprite(e.tiles.back_tiles, c.b), x, y);
            // On paths 0 means none, while background 0 is an ordinary tile and is drawn.
            if (c.p != 0)
                draw_tile(bmp, tile_sprite(e.tiles.path_tiles, c.p), x, y);
        }
}

void draw_editor_info(BITMAP *bmp, const Editor &e, FONT *count_font)
{
    const int w = white();
    char number[32];
    for (int row = 0; row < GRID_ROWS; row++)
        for (int col = 0; editor_cell_drawn(col, row); col++) {
            const Cell &c = e.level.grid[row][col];
            int x, y;
            cell_origin(col, row, x, y);
            if (c.o != 0)
                draw_tile(bmp, tile_sprite(e.tiles.overlay_tiles, c.o), x, y);
            if (c.f & CELL_FIXED) {
                // Two diagonals and a line across the middle put a star on a fixed cell.
                line(bmp, x + HEX_LEFT_TOP, y, x + HEX_RIGHT_TOP, y + HEX_LAST, w);
                line(bmp, x + HEX_RIGHT_TOP, y, x + HEX_LEFT_TOP, y + HEX_LAST, w);
                line(bmp, x, y + HEX_MID_LOWER, x + HEX_LAST, y + HEX_MID_LOWER, w);
            }
            if (marker_cell(e.level, col, row))
                continue;  // its label says what it is; the status line gives its number
            std::snprintf(number, sizeof number, "%d,%d", col, row);
            shadowed(bmp, font, number, x + CELL_CENTRE, y + CELL_NUMBER_Y);
        }
    // Drawn after the loop, because a label can reach above its own cell and the overlays of other
    // cells would cover it.
    draw_markers(bmp, e, count_font ? count_font : font);
}

// The cell may lie outside the grid, as only its origin is used and Allegro clips the lines at the
// bitmap's edge.
void draw_cell_cursor(BITMAP *bmp, int mouse_x, int mouse_y)
{
    const CellPos cell = cell_at(mouse_x, mouse_y);
    int x, y;
    cell_origin(cell.col, cell.row, x, y);
    const int w = white();
    line(bmp, x + HEX_LEFT_TOP, y, x + HEX_RIGHT_TOP, y, w);
    line(bmp, x + HEX_RIGHT_TOP, y, x + HEX_LAST, y + HEX_MID_UPPER, w);
    line(bmp, x + HEX_LAST, y + HEX_MID_LOWER, x + HEX_RIGHT_TOP, y + HEX_LAST, w);
    line(bmp, x + HEX_RIGHT_TOP, y + HEX_LAST, x + HEX_LEFT_TOP, y + HEX_LAST, w);
    line(bmp, x + HEX_LEFT_TOP, y + HEX_LAST, x, y + HEX_MID_LOWER, w);
    line(bmp, x, y + HEX_MID_UPPER, x + HEX_LEFT_TOP, y, w);
}

void draw_editor_pointer(BITMAP *bmp, const Editor &e, int mouse_x, int mouse_y)
{
    // Puts pixel 2,2 of the sprite, its tip, on the mouse position.
    if (e.tiles.pointer_sprite)
        draw_rle_sprite(bmp, e.tiles.pointer_sprite, mouse_x - POINTER_HOT, mouse_y - POINTER_HOT);
    else
        textout_ex(bmp, font, "X", mouse_x - POINTER_HOT, mouse_y - POINTER_HOT, NO_POINTER_COLOUR, -1);
}

// The box's place is the top left corner of the tile; the border lies outside it.
void draw_tool_box(BITMAP *bmp, const Editor &e)
{
    const int x = e.tool_box_x, y = e.tool_box_y;
    rectfill(bmp, x - BOX_BORDER, y - BOX_BORDER, x + BOX_INNER, y + BOX_INNER, black());
    rect(bmp, x - BOX_BORDER, y - BOX_BORDER, x + BOX_INNER, y + BOX_INNER, white());
    const int layer = e.tool_layer;
    const int number = e.tool_number[layer];
    // In the order of the TOOL_* values, as the layer is the index.
    RLE_SPRITE *const *tables[TOOL_LAYERS] = {e.tiles.back_tiles, e.tiles.path_tiles,
                                              e.tiles.overlay_tiles};
    // A path or overlay of number 0 erases: there is no tile to show.
    if (layer == TOOL_BACK || number != 0) {
        RLE_SPRITE *tile = tile_sprite(tables[layer], number);
        if (tile)
            draw_rle_sprite(bmp, tile, x, y);
        else
            textout_ex(bmp, font, "N/A!", x + NA_X, y + NA_Y, white(), -1);
    }
    char label[32];
    std::snprintf(label, sizeof label, layer_label(layer), number);
    textout_ex(bmp, font, label, x, y, white(), -1);
}

std::string editor_file_label(const Editor &e)
{
    std::string name = "new level";
    if (!e.file_path.empty()) {
        const size_t slash = e.file_path.find_last_of("/\\");
        // Cuts after the last slash of either kind: "data/set/a.txt" gives "a.txt". A path without
        // a slash is already the name.
        name = slash == std::string::npos ? e.file_path : e.file_path.substr(slash + 1);
    }
    return e.modified ? name + " *" : name;
}

// snprintf cuts the line at 159 characters, so a very long file name loses its end instead of
// overrunning the buffer. Number 0 is marked as erasing on paths and overlays but not on the
// background, where it is a tile.
std::string status_text(const Editor &e, CellPos cell)
{
    char tool[32];
    const int number = e.tool_number[e.tool_layer];
    std::snprintf(tool, sizeof tool, layer_label(e.tool_layer), number);
    char text[160];
    std::snprintf(text, sizeof text, "Cell %d,%d   %s%s   %s", cell.col, cell.row, tool,
                  e.tool_layer != TOOL_BACK && number == 0 ? " (erase)" : "", editor_file_label(e).c_str());
    return text;
}

void draw_status_line(BITMAP *bmp, const Editor &e, int mouse_x, int mouse_y)
{
    const int top = SCREEN_H - STATUS_LINE_H;
    rectfill(bmp, 0, top, SCREEN_W - 1, SCREEN_H - 1, black());
    hline(bmp, 0, top, SCREEN_W - 1, white());
    const std::string text = status_text(e, cell_at(mouse_x, mouse_y));
    textout_ex(bmp, font, text.c_str(), STATUS_MARGIN, top + STATUS_TEXT_DY, white(), -1);
    textout_right_ex(bmp, font, "F1: help", SCREEN_W - STATUS_MARGIN, top + STATUS_TEXT_DY, white(), -1);
}

// Covers the bottom CHECK_LINE_H rows, which include those of the status line.
void draw_check_progress(BITMAP *bmp, const std::string &text, long done, long total)
{
    const int top = SCREEN_H - CHECK_LINE_H;
    rectfill(bmp, 0, top, SCREEN_W - 1, SCREEN_H - 1, black());
    hline(bmp, 0, top, SCREEN_W - 1, white());
    textout_ex(bmp, font, text.c_str(), STATUS_MARGIN, top + CHECK_TEXT_DY, white(), -1);
    const int left = STATUS_MARGIN, right = SCREEN_W - 1 - STATUS_MARGIN;
    const int bar_top = top + CHECK_BAR_DY, bar_bottom = bar_top + CHECK_BAR_H - 1;
    rect(bmp, left, bar_top, right, bar_bottom, white());
    // Multiplies before dividing, or the fraction would round down to 0. On a 640-pixel screen the
    // bar is 635 - 4 = 631 wide, and half the work fills 315. The min keeps work past the total
    // inside the frame, and a total of 0 gives an empty bar.
    const long filled = total > 0 ? (right - left) * std::min(done, total) / total : 0;
    if (filled > 0)
        rectfill(bmp, left, bar_top, left + static_cast<int>(filled), bar_bottom, white());
}

void draw_editor_help(BITMAP *bmp, FONT *title_font)
{
    // On a 640x480 screen the box runs from 80,80 to 559,399, that is 480 by 320 pixels; the -1 on
    // the far edges makes the size exact.
    const int left = SCREEN_W / 2 - HELP_HALF_W, top = SCREEN_H / 2 - HELP_HALF_H;
    const int right = SCREEN_W / 2 + HELP_HALF_W - 1, bottom = SCREEN_H / 2 + HELP_HALF_H - 1;
    const int b = black();
    rectfill(bmp, left, top, right, bottom, white());
    rect(bmp, left, top, right, bottom, b);
    FONT *title = title_font ? title_font : font;
    const int cx = SCREEN_W / 2;
    textout_centre_ex(bmp, title, "Kegway Level Editor Help", cx + HELP_SHADOW, top + HELP_TITLE_Y + HELP_SHADOW,
                      b, -1);
    textout_centre_ex(bmp, title, "Kegway Level Editor Help", cx, top + HELP_TITLE_Y, -1, -1);
    for (const HelpLine &l : HELP_LINES)
        textout_ex(bmp, font, l.text, left + HELP_TEXT_X, top + l.y, b, -1);
    textout_centre_ex(bmp, font, "=== Press F1 to exit help ===", cx, bottom - HELP_CLOSE_FROM_BOTTOM, b, -1);
}

}  // namespace kegway
