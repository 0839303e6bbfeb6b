#include "kegway/rules_hexgrid.h"

#include "kegway/level.h"

namespace kegway {

namespace {

enum {
    SCREEN_X_OFFSET = 56,   // cell (0, 0)'s box starts this far left of the screen
    SCREEN_Y_OFFSET = 48,   // and this far above it
    SLANT_WIDTH = 15,       // the slanted edges take the box's first and last 15 columns
    EVEN_ROW_HEIGHT = 2 * ROW_STEP
};

// Division rounding toward minus infinity, so points left of or above the
// screen still land in the right box.
int floor_div(int a, int b)
{
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

bool odd(int row) { return (row & 1) != 0; }

}  // namespace

CellPos cell_at(int x, int y)
{
    const int xs = x + SCREEN_X_OFFSET;
    const int ys = y + SCREEN_Y_OFFSET;
    const int k = floor_div(xs, COLUMN_STEP);
    const int xr = xs - COLUMN_STEP * k;
    const int q = floor_div(ys, EVEN_ROW_HEIGHT);
    const int yr = ys - EVEN_ROW_HEIGHT * q;
    const int last = SLANT_WIDTH - 1;  // 14: the last column of the left slant

    // Between the boxes of an even row lie the odd row's cells.
    if (xr >= CELL_BOX)
        return CellPos{k, yr >= ROW_STEP ? 2 * q + 1 : 2 * q - 1};

    // Inside an even cell's box, the four corners cut off by the slanted
    // edges belong to the odd neighbours.
    if (xr <= last && yr <= ROW_STEP - 1 && yr <= 2 * (last - xr))
        return CellPos{k - 1, 2 * q - 1};
    if (xr >= CELL_BOX - SLANT_WIDTH && yr <= ROW_STEP - 1 && yr <= 2 * xr - 2 * (CELL_BOX - SLANT_WIDTH))
        return CellPos{k, 2 * q - 1};
    if (xr <= last && yr >= ROW_STEP && yr - ROW_STEP > 2 * xr)
        return CellPos{k - 1, 2 * q + 1};
    if (xr >= CELL_BOX - SLANT_WIDTH && yr >= ROW_STEP && yr - ROW_STEP > 2 * (CELL_BOX - 1 - xr))
        return CellPos{k, 2 * q + 1};
    return CellPos{k, 2 * q};
}

void cell_origin(int col, int row, int &x, int &y)
{
    x = COLUMN_STEP * col - SCREEN_X_OFFSET + (odd(row) ? ODD_ROW_SHIFT : 0);
    y = ROW_STEP * row - SCREEN_Y_OFFSET;
}

CellPos neighbour(int col, int row, int side)
{
    // Moving to an odd row from an even one keeps the column going west and
    // gains one going east; from an odd row it is the other way round.
    const int east = odd(row) ? 1 : 0;
    const int west = odd(row) ? 0 : -1;
    switch (side) {
    case 0: return CellPos{col, row - 2};
    case 1: return CellPos{col + east, row - 1};
    case 2: return CellPos{col + east, row + 1};
    case 3: return CellPos{col, row + 2};
    case 4: return CellPos{col + west, row + 1};
    case 5: return CellPos{col + west, row - 1};
    default: return CellPos{-1, -1};  // no such side: nowhere on the grid
    }
}

bool in_grid(int col, int row)
{
    return col >= 0 && col < GRID_COLS && row >= 0 && row < GRID_ROWS;
}

}  // namespace kegway
