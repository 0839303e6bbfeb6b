// Finds a way to win a level: which paths to take, where to put them and
// when, as presses a person can follow (a second apart, two and a half
// seconds after a swap, the first a second into play). Among the plans it
// finds it keeps the one with the fewest moves, then the most slack. Every
// plan is played through the rules before it is offered.
//
// The search runs in slices of work, so a screen can spread it over its
// ticks and a recorded session replays the same: what it finds depends on
// the work it was given, never on the clock. A unit of work is one tick of
// play simulated, or one cell looked at along a barrel's possible ways.
// Pure: the rules and the level, nothing drawn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kegway/level.h"
#include "kegway/replay.h"

namespace kegway {

enum SolveState {
    SOLVE_SEARCHING,
    SOLVE_FOUND,       // a plan; the search is over
    SOLVE_NOT_FOUND,   // every way it knows was tried without a plan
    SOLVE_UNWINNABLE   // proved: no play can win the level
};

enum : long {
    // Work done in a second on the machine the games are made on (as
    // measured while it was shared: a little more when it is idle).
    SOLVE_WORK_PER_SECOND = 70000000,
    // What "10 s" of searching means wherever the search must not depend
    // on the clock (the editor's check).
    SOLVE_WORK_10S = 10 * SOLVE_WORK_PER_SECOND
};

// One press of a plan: down at `tick` (counted from 1), up the tick after.
struct PlanClick {
    long tick;
    int x, y;
    bool swap;  // this press trades two paths (the swap lock follows)
};

struct SolvePlan {
    std::vector<PlanClick> clicks;
    int moves;   // paths put down in another cell
    int swaps;   // of those, trades of two paths
    long slack;  // ticks the first press can wait, later ones kept a second
                 // (two after a swap) apart, with the plan still winning
};

struct SolveSearch;  // the search's own state (kegway/tools/solver.cpp)

struct Solver {
    std::shared_ptr<SolveSearch> search;
};

// Starts a search of `level` (read with the game's reader).
void solver_start(Solver &solver, const Level &level);
// Searches on for `work` more units at most (a little more to finish a
// step); the state afterwards.
int solver_run(Solver &solver, long work);
int solver_state(const Solver &solver);
long solver_work(const Solver &solver);
// The best plan found so far; false when there is none yet.
bool solver_plan(const Solver &solver, SolvePlan &out);

// A whole search within `work`: its state at the end (SOLVE_SEARCHING when
// the work ran out), and the best plan when one was found.
int solve_level(const Level &level, long work, SolvePlan &plan);

// The plan's presses as a solution script.
ReplayScript plan_script(const SolvePlan &plan);
// ... and as the text of a .SOL file, "tick click x y" a line, headed by
// the level's name and what the plan takes.
std::string plan_text(const SolvePlan &plan, const std::string &level_name);

}  // namespace kegway
