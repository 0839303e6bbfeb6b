#include "kegway/editor/edit_screen.h"

#include <cstdio>

namespace {

enum {
    EVEN_ROW_COLS = 9,  // columns drawn on even rows
    ODD_ROW_COLS = 8,
    // Points of the hexagon inside its 64x64 box.
    HEX_LEFT_TOP = 14,
    HEX_RIGHT_TOP = 48,
    HEX_MID_UPPER = 31,
    HEX_MID_LOWER = 32,
    HEX_LAST = 63,
    // Texts written over a cell.
    CELL_NUMBER_X = 20, CELL_NUMBER_Y = 28,
    START_LABEL_X = 8, END_LABEL_X = 16, LABEL_Y = 18,
    POINTER_HOT = 2,
    NO_POINTER_COLOUR = 50,
    // Tool box.
    BOX_BORDER = 2,
    BOX_INNER = 65,     // far corner from the box's place
    NA_X = 16, NA_Y = 28,
    // Help box, around the screen's centre.
    HELP_HALF_W = 160, HELP_HALF_H = 100,
    HELP_TITLE_Y = -96, HELP_SHADOW = 2,
    HELP_TEXT_X = -150,
    HELP_CLOSE_Y = 88
};

struct HelpLine {
    int y;
    const char *text;
};

const HelpLine HELP_LINES[] = {
    {-66, "F1 = Show help screen"},
    {-56, "F3 = Load level tileset"},
    {-46, "F4 = Load level"},
    {-36, "F5 = Save level"},
    {-26, "F6 = Edit level properties"},
    {-16, "F7 = Edit level name"},
    {-6, "F8 = Edit author name"},
    {9, "1 to 4= Toggle Start (up to 4 starts)"},
    {19, "5 to 8= Toggle End (up to 4 ends)"},
    {29, "9 = Toggle placeable/unplaceable"},
    {39, "0 = Toggle placeable/unplaceable frame"},
    {54, "SPACE = Toggle info overlay"},
    {64, "ESC   = Exit level editor"},
    {74, "T     = Playtest level"},
};

const char *const LAYER_LABELS[TOOL_LAYERS] = {"BACK %d", "PATH %d", "OVER %d"};

int white() { return makecol(255, 255, 255); }
int black() { return makecol(0, 0, 0); }

void draw_tile(BITMAP *bmp, RLE_SPRITE *sprite, int x, int y)
{
    if (sprite)
        draw_rle_sprite(bmp, sprite, x, y);
}

}  // namespace

bool editor_cell_drawn(int col, int row)
{
    if (row < 0 || row >= GRID_ROWS || col < 0)
        return false;
    return col < (row % 2 ? ODD_ROW_COLS : EVEN_ROW_COLS);
}

void draw_editor_cells(BITMAP *bmp, const Editor &e)
{
    for (int row = 0; row < GRID_ROWS; row++)
        for (int col = 0; editor_cell_drawn(col, row); col++) {
            const Cell &c = e.level.grid[row][col];
            int x, y;
            cell_origin(col, row, x, y);
            draw_tile(bmp, tile_sprite(e.tiles.back_tiles, c.b), x, y);
            if (c.p != 0)
                draw_tile(bmp, tile_sprite(e.tiles.path_tiles, c.p), x, y);
        }
}

void draw_editor_info(BITMAP *bmp, const Editor &e)
{
    const int w = white(), b = black();
    char number[32];
    for (int row = 0; row < GRID_ROWS; row++)
        for (int col = 0; editor_cell_drawn(col, row); col++) {
            const Cell &c = e.level.grid[row][col];
            int x, y;
            cell_origin(col, row, x, y);
            if (c.o != 0)
                draw_tile(bmp, tile_sprite(e.tiles.overlay_tiles, c.o), x, y);
            if (c.f & CELL_FIXED) {
                line(bmp, x + HEX_LEFT_TOP, y, x + HEX_RIGHT_TOP, y + HEX_LAST, w);
                line(bmp, x + HEX_RIGHT_TOP, y, x + HEX_LEFT_TOP, y + HEX_LAST, w);
                line(bmp, x, y + HEX_MID_LOWER, x + HEX_LAST, y + HEX_MID_LOWER, w);
            }
            std::snprintf(number, sizeof number, "%d,%d", col, row);
            textout_ex(bmp, font, number, x + CELL_NUMBER_X, y + CELL_NUMBER_Y, b, -1);
            for (int k = 0; k < FIRST_END; k++) {
                char label[16];
                if (c.f & (CELL_START_BIT << k)) {
                    std::snprintf(label, sizeof label, "START%d", k + 1);
                    textout_ex(bmp, font, label, x + START_LABEL_X, y + LABEL_Y, w, -1);
                }
            }
            for (int k = 0; k < POINT_RECORDS - FIRST_END; k++) {
                char label[16];
                if (c.f & (CELL_END_BIT << k)) {
                    std::snprintf(label, sizeof label, "END%d", k + 1);
                    textout_ex(bmp, font, label, x + END_LABEL_X, y + LABEL_Y, w, -1);
                }
            }
        }
}

void draw_cell_cursor(BITMAP *bmp, int mouse_x, int mouse_y)
{
    const CellPos cell = cell_at_point(mouse_x, mouse_y);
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
    if (e.tiles.pointer_sprite)
        draw_rle_sprite(bmp, e.tiles.pointer_sprite, mouse_x - POINTER_HOT, mouse_y - POINTER_HOT);
    else
        textout_ex(bmp, font, "X", mouse_x - POINTER_HOT, mouse_y - POINTER_HOT, NO_POINTER_COLOUR, -1);
}

void draw_tool_box(BITMAP *bmp, const Editor &e)
{
    const int x = e.tool_box_x, y = e.tool_box_y;
    rectfill(bmp, x - BOX_BORDER, y - BOX_BORDER, x + BOX_INNER, y + BOX_INNER, black());
    rect(bmp, x - BOX_BORDER, y - BOX_BORDER, x + BOX_INNER, y + BOX_INNER, white());
    const int layer = e.tool_layer;
    const int number = e.tool_number[layer];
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
    std::snprintf(label, sizeof label, LAYER_LABELS[layer], number);
    textout_ex(bmp, font, label, x, y, white(), -1);
}

void draw_editor_help(BITMAP *bmp, FONT *title_font)
{
    const int cx = SCREEN_W / 2, cy = SCREEN_H / 2;
    const int b = black();
    rectfill(bmp, cx - HELP_HALF_W, cy - HELP_HALF_H, cx + HELP_HALF_W - 1, cy + HELP_HALF_H - 1, white());
    rect(bmp, cx - HELP_HALF_W, cy - HELP_HALF_H, cx + HELP_HALF_W - 1, cy + HELP_HALF_H - 1, b);
    FONT *title = title_font ? title_font : font;
    textout_centre_ex(bmp, title, "Kegway Level Editor Help", cx + HELP_SHADOW,
                      cy + HELP_TITLE_Y + HELP_SHADOW, b, -1);
    textout_centre_ex(bmp, title, "Kegway Level Editor Help", cx, cy + HELP_TITLE_Y, -1, -1);
    for (const HelpLine &l : HELP_LINES)
        textout_ex(bmp, font, l.text, cx + HELP_TEXT_X, cy + l.y, b, -1);
    textout_centre_ex(bmp, font, "=== Press F1 to exit help ===", cx, cy + HELP_CLOSE_Y, b, -1);
}
