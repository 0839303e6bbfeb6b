// The solver's parts, shared by its files (kegway/tools/solver.h is what
// the rest of the game sees): a plan's moves, the simulation that plays a
// plan through the rules while following every barrel, the repairs that
// reroute a barrel the plan loses, and the proof that a level cannot be won.
#pragma once

#include <memory>
#include <vector>

#include "kegway/level.h"
#include "kegway/rules.h"
#include "kegway/rules_hexgrid.h"

namespace kegway {

enum {
    PLAN_FIRST_PRESS = 60,   // no press in the first second of play
    PLAN_PRESS_GAP = 60,     // presses a second apart
    PLAN_SWAP_GAP = 150,     // and two and a half seconds after a swap (its lock is two)
    CROSS_MOTIONS = 64,      // barrel motions from one cell's edge to the next
    LEAVE_MOTIONS = 14,      // from a start's spawn point (travel 50) to its cell's edge
    PATH_KIND_LAST = 9       // path values 1-9 join two sides
};

// Where a click reaches each cell: the cells under some point of the
// 640x480 screen, each with the point nearest its centre.
struct ClickMap {
    bool clickable[GRID_ROWS][GRID_COLS];
    int x[GRID_ROWS][GRID_COLS], y[GRID_ROWS][GRID_COLS];
};
const ClickMap &click_map();

// One move: a press on `pick` takes its path, a press on `put` trades it
// for what lies there (a swap) or puts it into the empty cell.
struct PlanMove {
    CellPos pick, put;
    long not_before;  // the put is pressed no earlier: a barrel rolls over a cell first
    long deadline;    // the tick the barrel it serves needs it by (orders the plan)
};

// What a simulation follows of each barrel.
enum Fate { FATE_ROLLING, FATE_ARRIVED, FATE_SPARE, FATE_BURST_ROUTE, FATE_BURST_CRASH };

struct Visit {
    CellPos cell;
    long enter;       // tick it entered the cell (spawned, for the start cell)
    int entry, exit;  // sides; entry -1 in the start cell
};

struct Track {
    int start;
    long spawn;
    std::vector<Visit> visits;  // the start cell first
    int fate;
    long fate_tick;
    int end;                    // record reached (FATE_ARRIVED, FATE_SPARE)
};

struct Press {
    long tick;
    CellPos cell;
    bool swap;  // the press traded two paths
};

// Two cells traded their paths at a tick; the values after it.
struct Change {
    long tick;
    CellPos a, b;
    int piece_a, piece_b;
};

enum SimStop {
    STOP_NONE,
    STOP_WON,
    STOP_WASTED,   // more barrels lost than the level can spare
    STOP_TIMEOUT,  // an end's clock ran out
    STOP_STARVED,  // nothing left to roll while an end still needs barrels
    STOP_INVALID,  // the plan no longer fits the playfield (a pick finds no path)
    STOP_TOO_LONG
};

// What every simulation of one level shares.
struct SimLevel {
    Level level;
    long surplus;   // barrels the starts send beyond what the ends need
    long horizon;   // a simulation still undecided by then gives up
    long motion;    // ticks between two barrel motions
    bool movable[GRID_ROWS][GRID_COLS];  // the player can take and put paths here
};

void sim_level_init(SimLevel &lv, const Level &level);

struct SimState {
    Playfield pf;
    long tick = 0;
    size_t next_move = 0;  // the move whose press comes next
    bool holding = false;  // its path is picked up
    long last_press = 0;   // 0: none yet
    bool last_swap = false;
    long wasted = 0;
    std::vector<int> live;     // track ids in the playfield's barrel order
    std::vector<Track> tracks; // every barrel sent, in order
    std::vector<Press> presses;
    std::vector<Change> changes;
    int stop = STOP_NONE;
    int stop_end = -1;         // the end whose clock ran out
    std::vector<int> culprits; // barrels lost on the deciding tick
};

using SimSnapshot = std::shared_ptr<const SimState>;

void sim_begin(const SimLevel &lv, SimState &s);
// Plays `moves` (from s.next_move on) until the level is won or fails;
// after each put press a copy of the state goes to `after` when given.
// Each tick adds 1 to `work`.
void sim_run(const SimLevel &lv, SimState &s, const std::vector<PlanMove> &moves, long &work,
             std::vector<SimSnapshot> *after);

// The tick a barrel spawned at `spawn` enters the `k`-th cell of its way
// (k = 1: the cell next to its start).
long enter_tick(const SimLevel &lv, long spawn, long k);
// The end record a barrel entering this cell meets (the lowest end bit
// decides), or -1.
int end_record_of(const Cell &c);

// A set of new moves that reroutes a lost barrel.
struct Repair {
    std::vector<PlanMove> moves;  // by deadline
    int swaps;
    int breaks;      // later uses of the changed cells by other barrels
    long arrival;
    int to_go;       // cells still to change for every start's barrels afterwards
};

struct RepairLimits {
    int max_changes;     // cells one repair may change
    int source_choices;  // variants per route in where the paths come from
    long route_nodes;    // cells looked at per barrel
};

// Repairs for the failure the simulation stopped at, best first.
std::vector<Repair> find_repairs(const SimLevel &lv, const SimState &s, const std::vector<PlanMove> &plan,
                                 const RepairLimits &lim, long &work);

// The estimate of what is left to do after a plan: the cells every
// start's barrels (each side it sends them through) still need changed to
// reach an end that needs barrels, the paths lying as the plan leaves them.
int plan_to_go(const SimLevel &lv, const SimState &s, const std::vector<PlanMove> &plan);

// The plan with `added` merged in by deadline, each after the moves that
// touch its cells.
std::vector<PlanMove> plan_with(const std::vector<PlanMove> &plan, const std::vector<PlanMove> &added,
                                size_t &first_changed);

// True only when no way of playing can win: even with every path the
// player can move anywhere at any moment, some end cannot get its barrels
// in time.
bool level_cannot_be_won(const Level &level);

}  // namespace kegway
