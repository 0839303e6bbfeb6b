// The editor's rules: pure functions over the level and the tool state.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kegway/editor/editor.h"
#include "shell/textfile.h"

namespace kegway {

namespace {

enum {
    STROKE_STEP = 8  // finer than the narrowest part of a cell
};

// Frame of key 0: rows wholly or partly off the top and bottom, then the
// columns at the left and right edges of the rows between.
const int FRAME_FULL_ROWS[] = {0, 1, 15, 16};
// Rows 2 to 14 lie between the full rows 0, 1 and 15, 16, so the two lists together cover the grid
// from row 0 to row 16 without overlap.
const int FRAME_FIRST_MID_ROW = 2, FRAME_LAST_MID_ROW = 14;
const int FRAME_LEFT_COL = 0, FRAME_RIGHT_COL = 7, FRAME_ODD_RIGHT_COL = 6;
// This cell stands in for the whole frame when its state is read, so it must be a frame cell
// itself: row 1 is one of the full rows.
const int FRAME_PROBE_COL = 1, FRAME_PROBE_ROW = 1;

}  // namespace

// Leaves e.tiles alone, which lets run_editor call it after the tileset is loaded.
void editor_start_state(Editor &e, int screen_w, int screen_h)
{
    level_clear(e.level);
    e.tool_layer = TOOL_BACK;
    for (int &n : e.tool_number)
        n = 0;
    e.tool_box_shown = 1;
    e.tool_box_x = screen_w - TOOL_BOX_INSET;
    e.tool_box_y = screen_h - TOOL_BOX_INSET;
    e.stroke = false;
    history_clear(e.history);
    // Copied after level_clear, so that level and saved agree and the editor starts without
    // unsaved changes.
    e.saved = e.level;
    e.modified = false;
    e.file_path.clear();
}

// A marker is kept twice, as a flag bit in the cell and as a position in its record, and both must
// change together. Number n counts from 1: n = 3 uses CELL_START_BIT << 2 and points[2].
void toggle_marker(Level &level, int col, int row, int n)
{
    if (n < 1 || n > POINT_RECORDS || !in_grid(col, row))
        return;
    const int bit = CELL_START_BIT << (n - 1);
    Point &record = level.points[n - 1];
    Cell &cell = level.grid[row][col];
    if (cell.f & bit) {
        cell.f &= ~bit;
        // An x of -1 means the marker is not placed. The record's other fields stay, so placing it
        // again brings its settings back.
        record.x = record.y = -1;
        return;
    }
    // A record read from a file may name a cell outside the grid: nothing
    // to clear there.
    if (record.x != -1 && in_grid(record.x, record.y))
        level.grid[record.y][record.x].f &= ~bit;
    cell.f |= bit;
    record.x = col;
    record.y = row;
}

void toggle_fixed(Level &level, int col, int row)
{
    if (in_grid(col, row))
        level.grid[row][col].f ^= CELL_FIXED;
}

bool frame_cell(int col, int row)
{
    if (!in_grid(col, row))
        return false;
    for (int r : FRAME_FULL_ROWS)
        if (row == r)
            return true;
    if (row < FRAME_FIRST_MID_ROW || row > FRAME_LAST_MID_ROW)
        return false;
    if (col == FRAME_LEFT_COL || col == FRAME_RIGHT_COL)
        return true;
    // Odd rows between the full rows have two frame cells on the right, columns 6 and 7.
    return (row % 2 == 1) && col == FRAME_ODD_RIGHT_COL;
}

// One cell decides for the whole frame, so a frame with mixed cells comes out uniform, where
// flipping each cell would keep the mixture.
void toggle_fixed_frame(Level &level)
{
    const bool fixed = level.grid[FRAME_PROBE_ROW][FRAME_PROBE_COL].f & CELL_FIXED;
    for (int row = 0; row < GRID_ROWS; row++)
        for (int col = 0; col < GRID_COLS; col++)
            if (frame_cell(col, row)) {
                int &f = level.grid[row][col].f;
                f = fixed ? (f & ~CELL_FIXED) : (f | CELL_FIXED);
            }
}

// Stops at the first and last layer and returns false there; handle_keys waits for the key's
// release only after a real step.
bool tool_step_layer(Editor &e, int delta)
{
    const int layer = e.tool_layer + delta;
    if (layer < TOOL_BACK || layer > TOOL_OVER)
        return false;
    e.tool_layer = layer;
    return true;
}

bool tool_step_number(Editor &e, int delta)
{
    int &n = e.tool_number[e.tool_layer];
    if (n + delta < 0 || n + delta > TOOL_NUMBER_MAX)
        return false;
    n += delta;
    return true;
}

// Sends the box to the far side when the pointer comes near an edge, each axis on its own. Between
// the two edge zones no test holds and the box stays where it was, so it does not jump about.
void tool_box_follow(Editor &e, int mouse_x, int mouse_y, int screen_w, int screen_h)
{
    if (mouse_x <= TOOL_BOX_NEAR - 1)
        e.tool_box_x = screen_w - TOOL_BOX_INSET;
    if (mouse_x > screen_w - TOOL_BOX_NEAR)
        e.tool_box_x = TOOL_BOX_FAR_SIDE;
    if (mouse_y <= TOOL_BOX_NEAR - 1)
        e.tool_box_y = screen_h - TOOL_BOX_INSET;
    if (mouse_y > screen_h - TOOL_BOX_NEAR)
        e.tool_box_y = TOOL_BOX_FAR_SIDE;
}

bool tool_pick(Editor &e, CellPos cell)
{
    if (!in_grid(cell.col, cell.row))
        return false;
    const Cell &c = e.level.grid[cell.row][cell.col];
    // The order must follow the TOOL_* values, since the layer is the index.
    const int values[TOOL_LAYERS] = {c.b, c.p, c.o};
    const int value = values[e.tool_layer];
    int &number = e.tool_number[e.tool_layer];
    if (value < 0 || value > TOOL_NUMBER_MAX || value == number)
        return false;
    number = value;
    return true;
}

// Null stands both for a number outside the table and for a slot without a sprite, so callers need
// one test.
RLE_SPRITE *tile_sprite(RLE_SPRITE *const table[TILE_VALUES], int value)
{
    if (value < 0 || value >= TILE_VALUES)
        return nullptr;
    return table[value];
}

// Writes a number only if the tileset has a tile for it. On paths and overlays 0 is also allowed
// and erases; on the background 0 is a tile like the others and must exist.
bool paint_cell(Level &level, const Tileset &tiles, int layer, int number, CellPos cell)
{
    if (!in_grid(cell.col, cell.row))
        return false;
    Cell &c = level.grid[cell.row][cell.col];
    int *value = nullptr;
    bool allowed = false;
    switch (layer) {
    case TOOL_BACK:
        value = &c.b;
        allowed = tile_sprite(tiles.back_tiles, number) != nullptr;
        break;
    case TOOL_PATH:
        value = &c.p;
        allowed = number == 0 || tile_sprite(tiles.path_tiles, number) != nullptr;
        break;
    case TOOL_OVER:
        value = &c.o;
        allowed = number == 0 || tile_sprite(tiles.overlay_tiles, number) != nullptr;
        break;
    default:
        return false;
    }
    if (!allowed || *value == number)
        return false;
    *value = number;
    return true;
}

// Paints along the line from the last pointer position to this one, so that a fast drag leaves no
// gaps.
bool paint_stroke(Level &level, const Tileset &tiles, int layer, int number,
                  int x0, int y0, int x1, int y1)
{
    bool changed = false;
    const int dx = x1 - x0, dy = y1 - y0;
    const int span = std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
    // The added 1 keeps the divisor above zero when the pointer stands still. With dx = 20 and dy
    // = 5 there are 20 / 8 + 1 = 3 steps, and x moves by 0, 6, 13 and 20.
    const int steps = span / STROKE_STEP + 1;
    for (int i = 0; i <= steps; i++) {
        const int x = x0 + dx * i / steps, y = y0 + dy * i / steps;
        // The |= still calls paint_cell after a change; a short-circuit || would stop painting
        // there.
        changed |= paint_cell(level, tiles, layer, number, cell_at(x, y));
    }
    return changed;
}

void property_form_fill(const Level &level, PropertyForm &form)
{
    for (int k = 0; k < POINT_RECORDS; k++) {
        const Point &p = level.points[k];
        PropertyRow &row = form.rows[k];
        // property_form_apply reads the texts back in this same order.
        const int values[ROW_FIELDS] = {p.f, p.d, p.b};
        for (int i = 0; i < ROW_FIELDS; i++)
            std::snprintf(row.text[i], FIELD_TEXT, "%d", values[i]);
        row.sides = p.a & SIDE_BITS;
    }
}

// Writes a number only where its text was edited, so an untouched field keeps its stored value
// even if its text was cut to FIELD_TEXT.
void property_form_apply(const PropertyForm &shown, const PropertyForm &edited, Level &level)
{
    for (int k = 0; k < POINT_RECORDS; k++) {
        Point &p = level.points[k];
        int *values[ROW_FIELDS] = {&p.f, &p.d, &p.b};
        for (int i = 0; i < ROW_FIELDS; i++)
            if (std::strcmp(shown.rows[k].text[i], edited.rows[k].text[i]) != 0)
                *values[i] = text_decimal(edited.rows[k].text[i]);
        // Bits of p.a outside SIDE_BITS are not on the form and must survive it.
        p.a = (p.a & ~SIDE_BITS) | (edited.rows[k].sides & SIDE_BITS);
    }
}

bool level_text_char_ok(int c)
{
    return c >= FIRST_KEPT_CHAR && c <= LAST_KEPT_CHAR;
}

// Gives a path starting with DATA_FOLDER_NAME for a folder within data_dir, and the full path
// otherwise. With data_dir "/g/data", the folder "/g/data/sub/" leaves the rest "/sub". data_dir
// must come without a trailing slash, or nothing matches.
std::string stored_path(const std::string &chosen_dir, const std::string &name,
                        const std::string &data_dir, bool &inside)
{
    std::string dir = chosen_dir;
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    // The slash in the prefix keeps a sibling such as "/g/database" from counting as inside
    // "/g/data".
    inside = !data_dir.empty() &&
             (dir == data_dir || dir.compare(0, data_dir.size() + 1, data_dir + "/") == 0);
    if (!inside)
        return (dir == "/" ? dir : dir + "/") + name;
    std::string rest = dir.substr(data_dir.size());  // "" or "/sub..."
    return std::string(DATA_FOLDER_NAME) + rest + "/" + name;
}

}  // namespace kegway
