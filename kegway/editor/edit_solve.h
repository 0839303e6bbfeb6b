// The solver in the editor: T's check of whether the level can be won,
// and F9's demonstration of a plan that wins it. The search runs a fixed
// slice of work on every tick, never longer by the clock, so a recorded
// session replays to the same frames; a progress line shows meanwhile and
// Esc stops it.
#pragma once

#include <string>

#include "kegway/level.h"
#include "kegway/tools/solver.h"

namespace kegway {

enum CheckOutcome {
    CHECK_NONE,        // no check of this level has ended yet
    CHECK_WINNABLE,    // a plan was found
    CHECK_NOT_FOUND,   // none within the check's work
    CHECK_UNWINNABLE,  // proved: no play wins it
    CHECK_STOPPED      // Esc (or the quit request) stopped it before a plan
};

enum : long {
    CHECK_WORK = SOLVE_WORK_10S,  // "10 s" of searching
    CHECK_TICKS = 600,            // the ticks that work is spread over at most
    CHECK_SLICE = CHECK_WORK / CHECK_TICKS
};

// The last check that ran to its end, and the level it checked.
struct EditorCheck {
    int outcome;
    Level level;
    SolvePlan plan;  // CHECK_WINNABLE: the plan found
};

extern EditorCheck editor_check;

void editor_check_reset();

// Checks the level, unless the last check ended on this very level; its
// outcome (editor_check holds the plan).
int check_level(const Level &level);

// What the check says of its outcome, as T's alert shows it.
std::string check_line(int outcome, const SolvePlan &plan);

// How far a check has come, for its progress line.
std::string check_progress_text(long work_done);

// F9: checks the level when needed, then plays the play-test with the
// plan's pointer and presses instead of the player's; without a plan, says
// why.
void show_solution();

}  // namespace kegway
