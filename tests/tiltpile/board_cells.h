// Boards laid out by hand for the rules' tests.
#pragma once

#include <sstream>
#include <string>

#include "tiltpile/rules.h"

// Empties the 17 playable cells; walls stay.
inline void clear_board(tiltpile::Board &b)
{
    for (int r = 1; r <= 5; r++)
        for (int c = 1; c <= 5; c++)
            if (b.cell[r][c].colour >= 0)
                b.cell[r][c] = tiltpile::Cell{tiltpile::EMPTY, tiltpile::EMPTY, 0, 0, 0};
}

// Places a block at rest.
inline void put(tiltpile::Board &b, int row, int column, int colour, int shape)
{
    b.cell[row][column] = tiltpile::Cell{colour, shape, 0, 0, 0};
}

// Row `row` as five cells from column 1: "c.s" per cell (colour, shape),
// "--" for empty; e.g. "0.1 0.2 -- 1.1 2.3".
inline void put_row(tiltpile::Board &b, int row, const std::string &cells)
{
    std::istringstream in(cells);
    std::string cell;
    for (int c = 1; c <= 5 && in >> cell; c++) {
        if (cell == "--")
            b.cell[row][c] = tiltpile::Cell{tiltpile::EMPTY, b.cell[row][c].shape, 0, 0, 0};
        else
            put(b, row, c, cell[0] - '0', cell[2] - '0');
    }
}

inline int blocks_on_board(const tiltpile::Board &b)
{
    int n = 0;
    for (auto &row : b.cell)
        for (const tiltpile::Cell &c : row)
            n += c.colour >= 0;
    return n;
}
