/*
 * Turns a level number into a ground ready to play. Layout, name and soil are lookups by level,
 * and level_rules_setup combines them in the Ground it is given. It writes the cells in layers,
 * soil first, then obstacles, laid pieces and the start hole, so a later layer replaces an earlier
 * one. Level and difficulty must already stand in the ground, and level_setup also seeds the
 * generator first, because the piece queue is drawn here.
 */
#include "tunnelix/rules_levels.h"

#include <cstdio>
#include <cstring>

#include "tunnelix/rules.h"

namespace tunnelix {

// Each count must match its list: the setup loops rely on it, and unused slots are zero, so a
// count too high would write to cell 0, 0.
static const LevelLayout layouts[11] = {
    // 1
    {{2, 4}, MOVE_UP, 1, {{6, 2}}, 1, {{2, 3, PIECE_VERTICAL}}},
    // 2
    {{4, 2}, MOVE_DOWN, 1, {{4, 5}}, 2, {{6, 1, PIECE_CROSS}, {2, 5, PIECE_CROSS}}},
    // 3
    {{7, 3}, MOVE_LEFT, 3, {{3, 3}, {4, 2}, {4, 4}}, 0, {}},
    // 4
    {{2, 0}, MOVE_RIGHT, 4, {{5, 0}, {5, 1}, {3, 5}, {3, 6}}, 1, {{3, 1, PIECE_CROSS}}},
    // 5
    {{6, 3},
     MOVE_LEFT,
     0,
     {},
     4,
     {{4, 2, PIECE_CROSS}, {5, 2, PIECE_CROSS}, {4, 3, PIECE_CROSS}, {5, 3, PIECE_CROSS}}},
    // 6
    {{1, 5}, MOVE_RIGHT, 4, {{3, 2}, {5, 2}, {3, 4}, {5, 4}}, 0, {}},
    // 7
    {{4, 2},
     MOVE_DOWN,
     0,
     {},
     6,
     {{2, 1, PIECE_VERTICAL},
      {2, 2, PIECE_VERTICAL},
      {2, 3, PIECE_VERTICAL},
      {6, 1, PIECE_VERTICAL},
      {6, 2, PIECE_VERTICAL},
      {6, 3, PIECE_VERTICAL}}},
    // 8
    {{4, 6}, MOVE_LEFT, 5, {{2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}}, 0, {}},
    // 9
    {{4, 3}, MOVE_UP, 2, {{2, 4}, {6, 4}}, 1, {{4, 2, PIECE_CROSS}}},
    // 10: a loop of pieces around the start
    {{7, 1},
     MOVE_LEFT,
     0,
     {},
     5,
     {{6, 1, PIECE_CORNER_RT},
      {6, 0, PIECE_CORNER_RB},
      {7, 0, PIECE_HORIZONTAL},
      {8, 0, PIECE_CORNER_LB},
      {8, 1, PIECE_VERTICAL}}},
    // 11 and later
    {{4, 3}, MOVE_UP, 4, {{4, 1}, {4, 5}, {2, 3}, {6, 3}}, 0, {}},
};

static const char *const level_names[20] = {
    "1: The Garden",   "2: Farmer's Field",   "3: The Lawn",       "4: Badlands",
    "5: Flower Beds",  "6: Alien World",      "7: Its...",         "8: Mole Finale",
    "9: Cricket Turf", "10: Mole's Den",      "11: Mole 2000",     "12: Dial-a-Mole",
    "Mole in a suitcase", "14: It's a hole",  "15: Salamander",    "16: Central Cavern",
    "17: Misnomer",    "18: The GPF",         "19: Bistro 88",     "20: Mole Heaven",
};

const LevelLayout &level_layout(int level)
{
    if (level >= 1 && level <= 10)
        return layouts[level - 1];
    return layouts[10];
}

std::string level_message(int level)
{
    if (level >= 1 && level <= 20)
        return level_names[level - 1];
    char text[32];
    std::snprintf(text, sizeof text, "Level %d", level);
    return text;
}

int level_soil(int level)
{
    // The remainder is negative for levels below 1, hence the correction: level 7 gives 0 and soil
    // 1, level 0 gives -1, then 5 and soil 6.
    int k = (level - 1) % 6;
    if (k < 0)
        k += 6;
    return k + 1;
}

// The score is not touched, so it carries over from level to level.
void level_rules_setup(Ground &g)
{
    const int level = g.level, difficulty = g.difficulty;
    const int soil = level_soil(level);
    for (int i = 0; i < GROUND_CELLS; i++)
        g.cells[i] = (uint8_t)soil;
    // Four corner cells are no part of the playfield.
    g.cells[cell_index(0, 0)] = g.cells[cell_index(1, 0)] = 0;
    // The cursor and hover code take a zero cell as outside the ground, so this has to follow the
    // soil fill.
    g.cells[cell_index(7, 6)] = g.cells[cell_index(8, 6)] = 0;

    const LevelLayout &l = level_layout(level);
    for (int i = 0; i < l.obstacle_count; i++)
        g.cells[cell_index(l.obstacles[i].col, l.obstacles[i].row)] = CELL_OBSTACLE;
    // The piece goes above the low four bits, which keep the soil: piece 3 on soil 2 is stored as
    // 50.
    for (int i = 0; i < l.piece_count; i++)
        g.cells[cell_index(l.pieces[i].col, l.pieces[i].row)] =
            (uint8_t)(l.pieces[i].piece * 16 + soil);
    g.cells[cell_index(l.start.col, l.start.row)] = CELL_HOLE;
    g.mole_col = l.start.col;
    g.mole_row = l.start.row;
    g.mole_exit = l.leaves;
    // Headings go up in steps of 64 from 0, so a leaves value of 3 gives 128.
    g.mole_heading = (l.leaves - 1) * 64;

    for (int i = 0; i < 6; i++)
        g.piece_queue[i] = random_piece(g);
    for (int t = 0; t < 8; t++)
        g.piece_counters[t] = 6;

    g.cross_count = g.cross_repass = 0;
    g.lost = false;
    std::memset(g.dig_passes, 0, sizeof g.dig_passes);
    g.alter_timer = g.mole_step = 0;

    g.start_delay = start_delay_for(level, difficulty);
    g.mole_speed = mole_speed_for(level, difficulty);
    g.mole_wait = g.mole_speed;
    g.blocks_left = blocks_for(level);
    set_message(g, level_message(level).c_str(), 600);
}

}  // namespace tunnelix
