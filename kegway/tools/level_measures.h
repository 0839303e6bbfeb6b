// How a level plays as a puzzle designer measures it: its solution replayed
// through the rules (no display), delayed and slowed until it stops winning,
// and the level left alone. Shared by kegway_level_report and the tests
// that hold the shipped sets to their design targets.
#pragma once

#include <string>
#include <vector>

#include "kegway/level.h"
#include "kegway/replay.h"

namespace kegway {

enum {
    TICKS_PER_SECOND = 60,
    CLICK_GAP = 60,          // a player clicking once a second
    SLACK_STEP = 6,          // delays of the first press are tried this far apart
    SLACK_LIMIT = 90 * 60,   // and up to a minute and a half
    PACE_STEP = 3,           // click gaps tried this far apart
    PACE_LIMIT = 10 * 60,    // and up to ten seconds
    SHIFT_EARLY = 24,        // a press clicked in real time may land this early
    SHIFT_LATE = 36,         // or this late
    PRESS_HOLD = 12,         // ticks a real press is held: no two presses closer
    LONG_ROUTE = 10,         // cells a barrel rolls on a long route, its end included
    MEASURE_TICK_LIMIT = 60 * 60 * 30
};

// The ideas a level can use, in the order a set would teach them.
enum Idea {
    IDEA_SWAP,        // the solution trades two paths (and waits out the lock)
    IDEA_FIXED,       // a barrel rolls over a path that cannot be taken
    IDEA_BRIDGE,      // a barrel rolls under a bridge or through a tunnel
    IDEA_TWO_ENDS,    // two or more ends
    IDEA_TURNING,     // a start that sends its barrels through turns of sides
    IDEA_TWO_STARTS,  // two or more starts
    IDEA_FAST,        // barrels faster than the usual speed
    IDEA_LONG,        // a barrel rolls LONG_ROUTE cells or more to its end
    IDEA_SWITCH,      // a path changed between two barrels that roll over it
    IDEA_COUNT
};
// Short names for tables, one word each.
extern const char *const IDEA_NAMES[IDEA_COUNT];

struct LevelMeasures {
    int outcome;          // of the solution as written (1 won)
    long win_ticks;       // ticks the solution plays
    long first_out;       // tick the first barrel leaves with no input; 0: none
    long first_lost;      // tick the first barrel bursts or the level is lost with no input; 0: neither
    int moves, swaps, presses;
    long slack;           // ticks the first press can wait at one click a second; -1: not even at once
    long pace;            // widest gap between presses, in ticks, at which the solution still wins
    bool shift_ok;        // wins with every press SHIFT_EARLY early to SHIFT_LATE late
    unsigned ideas;       // bits 1 << Idea
    unsigned new_ideas;   // the ideas no earlier level of its set uses (mark_new_ideas)
    int route;            // cells the longest route rolls, its end included
    double difficulty;
};

// The ticks of the script's presses (left button going down), in order.
std::vector<long> press_ticks(const ReplayScript &script);

// The script's presses moved to `ticks` (one per press, in order), each
// press's later pointer and button lines moving with it. Only pointer and
// button lines are kept: measures are taken at the game's own speed.
ReplayScript retimed(const ReplayScript &script, const std::vector<long> &ticks);

// Press times as a player keeps them: the first waits `delay` ticks, every
// later one comes `gap` ticks or more after the one before it and after the
// swap lock of a press that traded two paths (`swaps`, one per press), none
// earlier than written.
std::vector<long> spaced(const std::vector<long> &ticks, const std::vector<bool> &swaps, long delay, long gap);

// The slack alone (-1: the solution does not win, or has no presses).
long solution_slack(const Level &level, const ReplayScript &solution);

// Every measure but `new_ideas`.
LevelMeasures measure_level(const Level &level, const ReplayScript &solution);

// Sets `new_ideas` along a set's levels, in play order.
void mark_new_ideas(std::vector<LevelMeasures> &set);

// The difficulty figure: how much there is to do and how little time
// there is to do it (the README gives the terms).
double difficulty_of(const LevelMeasures &m);

// Spearman's rank correlation of the values with their positions 1..n
// (ties share their mean rank); 0 for fewer than two values.
double rank_correlation(const std::vector<double> &values);

// The idea names of a set of bits, joined by commas; "-" for none.
std::string idea_list(unsigned ideas);

// The design targets of the shipped sets, as messages naming each level
// that misses one; empty when the set meets them all. `main_set`: the set a
// new player starts with, held to gentler targets on its first levels.
std::vector<std::string> design_faults(const std::vector<LevelMeasures> &set, bool main_set);
// The night set is the harder one: its first level is at least as hard as
// the main set's tenth.
std::vector<std::string> order_faults(const std::vector<LevelMeasures> &main_set,
                                      const std::vector<LevelMeasures> &night_set);

}  // namespace kegway
