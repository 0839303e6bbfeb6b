// The levels: names, the eleven layouts and the start values they put in
// the rules.
#pragma once

#include <string>

namespace tunnelix {

struct Ground;

struct CellPos {
    int col, row;
};

struct LaidPiece {
    int col, row, piece;
};

struct LevelLayout {
    CellPos start;
    int leaves;  // MOVE_*
    int obstacle_count;
    CellPos obstacles[5];
    int piece_count;
    LaidPiece pieces[6];
};

// Levels 1-10 have their own layout; every later level uses the eleventh.
const LevelLayout &level_layout(int level);

// The first message of a level: its name up to level 20, then "Level %d".
std::string level_message(int level);

// Soil kind 1-6 of a level: the six grounds take turns.
int level_soil(int level);

// Puts the level's cells, mole and start values into the ground, for
// `level` and `difficulty` as they stand in it.
void level_rules_setup(Ground &g);

}  // namespace tunnelix
