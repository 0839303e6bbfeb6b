// The hexagonal playfield's geometry: flat-topped cells in 64x64 boxes,
// cells of a row 98 pixels apart, odd rows shifted 49 pixels right and
// halfway down, so rows lie 32 pixels apart. Sides are numbered clockwise
// from the top: 0 north, 1 north-east, 2 south-east, 3 south, 4 south-west,
// 5 north-west.
#pragma once

namespace kegway {

enum {
    CELL_BOX = 64,       // width and height of a cell's box
    CELL_CENTRE = 32,    // from the box corner to the cell centre
    COLUMN_STEP = 98,
    ODD_ROW_SHIFT = 49,
    ROW_STEP = 32
};

struct CellPos {
    int col, row;
};

inline bool operator==(CellPos a, CellPos b) { return a.col == b.col && a.row == b.row; }
inline bool operator!=(CellPos a, CellPos b) { return !(a == b); }

// The cell under a screen point; every point of the 640x480 screen maps to
// a column 0-7 and a row 0-16.
CellPos cell_at(int x, int y);
// Top-left corner of a cell's box on the screen.
void cell_origin(int col, int row, int &x, int &y);
// The cell across `side` (may lie outside the grid).
CellPos neighbour(int col, int row, int side);
bool in_grid(int col, int row);
inline int opposite_side(int side) { return (side + 3) % 6; }

}  // namespace kegway
