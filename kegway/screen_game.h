// A game through the level set in use, level by level, with its high scores
// and progress.
#pragma once

#include <string>
#include <vector>

#include "shell/pages.h"

namespace kegway {

struct Game {
    int current_level;  // 1-based level being played; 0 before the first
};

extern Game game;

void game_reset();

void play_level_set();

// The start-level screen: the number of levels to skip.
int select_start_level();
// The set's ending picture and text after its last level.
void show_set_ending();

// kegway's settings of the shared high-score table (file per set, palette,
// recolouring, cheer); called once at start.
void kegway_hiscore_setup();

enum {
    START_TITLE_Y = 100,
    START_FIRST_ROW_Y = 130,
    START_ROW_STEP = 30,
    START_ROWS_SHOWN = (SCREEN_HEIGHT - START_FIRST_ROW_Y) / START_ROW_STEP,
    START_BAND_HALF_W = 100,  // clicks count within this of the screen's middle
    START_BAND_TOP = 125
};

struct StartRow {
    std::string text;
    int y;
};
// The rows offered for `progress` levels unlocked in blocks of `step`.
std::vector<StartRow> start_level_rows(int progress, int step);
// The levels to skip for a click at (x, y), or -1 when it picks no row.
int start_level_pick(int x, int y, int progress, int step);

// Progress after a game that ended on `level`: the first level of that
// level's block, when that is further than before.
int progress_after(int level, int step, int progress);

// Left edge and first line's top of an ending text of `lines` lines whose
// widest is `widest` pixels.
void ending_origin(int lines, int widest, int &x, int &y);

}  // namespace kegway
