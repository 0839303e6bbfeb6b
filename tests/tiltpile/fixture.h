// A fresh game for each rules test, with the samples it asks for recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tiltpile/rules.h"

struct Played {
    int item, frequency;
    bool operator==(const Played &o) const { return item == o.item && frequency == o.frequency; }
};

extern std::vector<Played> played;

struct Game : ::testing::Test {
    void SetUp() override;
    void TearDown() override;
};

// An empty board: the 17 playable cells empty, walls around, start values.
void clear_board();
// Places a block at rest.
void put(int row, int column, int colour, int shape);
// Row `row` as five cells from column 1: "c.s" per cell (colour, shape),
// "--" for empty; e.g. "0.1 0.2 -- 1.1 2.3".
void put_row(int row, const std::string &cells);
int blocks_on_board();
