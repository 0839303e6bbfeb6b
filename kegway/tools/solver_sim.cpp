// Plays a plan through the rules tick by tick, pressing each move as soon
// as a person following the plan could (and its cells are free of
// barrels), and follows every barrel from its start to its fate.
#include <algorithm>
#include <climits>

#include "kegway/effects.h"
#include "kegway/tools/solver_parts.h"

namespace kegway {

namespace {

enum {
    SCREEN_W = 640,
    SCREEN_H = 480,
    HORIZON_MAX = 60 * 60 * 15,  // a quarter of an hour of play
    HORIZON_MARGIN = 60 * 60     // past the last end's clock
};

// Scans the screen once and keeps, for each grid cell, the visible pixel nearest its centre. A
// cell that no pixel reaches stays unclickable, and its x and y are not set here.
struct ClickTable {
    ClickMap map;
    ClickTable()
    {
        long best[GRID_ROWS][GRID_COLS];
        for (int r = 0; r < GRID_ROWS; ++r)
            for (int c = 0; c < GRID_COLS; ++c) {
                map.clickable[r][c] = false;
                best[r][c] = LONG_MAX;
            }
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x) {
                const CellPos cell = cell_at(x, y);
                if (!in_grid(cell.col, cell.row))
                    continue;
                int ox, oy;
                cell_origin(cell.col, cell.row, ox, oy);
                const long dx = x - (ox + CELL_CENTRE), dy = y - (oy + CELL_CENTRE);
                const long d = dx * dx + dy * dy;
                if (d < best[cell.row][cell.col]) {
                    best[cell.row][cell.col] = d;
                    map.clickable[cell.row][cell.col] = true;
                    map.x[cell.row][cell.col] = x;
                    map.y[cell.row][cell.col] = y;
                }
            }
    }
};

bool point_in_play(const Point &p) { return p.x != -1 && in_grid(p.x, p.y); }

int piece(const Playfield &pf, CellPos c) { return pf.level.grid[c.row][c.col].p; }

// The end record whose clock ran out on the deciding tick.
int timed_out_end(const Playfield &pf)
{
    for (int i = FIRST_END; i < POINT_RECORDS; ++i) {
        const Point &e = pf.level.points[i];
        if (point_in_play(e) && e.barrels_left != 0 && e.time_left <= 0)
            return i;
    }
    return -1;
}

// One tick of the rules, with every barrel followed: the list keeps its
// order, new barrels come to its head (the highest start first) and
// vanished ones leave it, so ids are matched by position.
void step(const SimLevel &lv, SimState &s, const TickInput &in)
{
    Playfield &pf = s.pf;
    // Read before rules_tick, since the forecast of who leaves needs the state the tick will find:
    // a barrel at BURST_LAST drops out only on a tick when barrels move.
    const bool moving = pf.barrel_countdown <= 0;
    int start_left[FIRST_END], end_left[POINT_RECORDS - FIRST_END];
    for (int i = 0; i < FIRST_END; ++i)
        start_left[i] = pf.level.points[i].barrels_left;
    for (int i = FIRST_END; i < POINT_RECORDS; ++i)
        end_left[i - FIRST_END] = pf.level.points[i].barrels_left;
    std::vector<int> kept;
    kept.reserve(s.live.size() + FIRST_END);
    // Entry k of s.live is the track id of the k-th barrel in pf.barrels. If rules_tick changes
    // how it adds or removes barrels, this bookkeeping must follow, or ids slide onto the wrong
    // barrels.
    size_t k = 0;
    for (const Barrel &b : pf.barrels) {
        if (!(moving && b.burst >= BURST_LAST))
            kept.push_back(s.live[k]);
        ++k;
    }

    pf.effects.clear();
    pf.repaints.clear();
    const int result = rules_tick(pf, in, false);
    ++s.tick;

    int fresh[FIRST_END], spawned = 0;
    for (int i = 0; i < FIRST_END; ++i)
        if (pf.level.points[i].barrels_left != start_left[i]) {
            Track t;
            t.start = i;
            t.spawn = s.tick;
            t.fate = FATE_ROLLING;
            t.fate_tick = 0;
            t.end = -1;
            fresh[spawned++] = static_cast<int>(s.tracks.size());
            s.tracks.push_back(t);
        }
    s.live.clear();
    // If starts 0 and 2 spawn on one tick and get ids 5 and 6, the list begins 6, 5.
    for (int i = spawned - 1; i >= 0; --i)
        s.live.push_back(fresh[i]);
    s.live.insert(s.live.end(), kept.begin(), kept.end());

    int needy[POINT_RECORDS - FIRST_END];
    // The drop in barrels_left is the number of barrels this end counted during the tick.
    for (int i = FIRST_END; i < POINT_RECORDS; ++i)
        needy[i - FIRST_END] = end_left[i - FIRST_END] - pf.level.points[i].barrels_left;
    s.culprits.clear();
    auto it = pf.barrels.begin();
    for (int id : s.live) {
        const Barrel &b = *it++;
        Track &t = s.tracks[id];
        const CellPos cell{b.col, b.row};
        bool entered = false;
        if (t.visits.empty()) {
            t.visits.push_back(Visit{cell, s.tick, -1, b.exit_side});
        } else if (t.visits.back().cell != cell) {
            t.visits.push_back(Visit{cell, s.tick, b.entry_side, b.exit_side});
            entered = true;
        }
        // A fate is settled once, on the first tick that shows a nonzero burst.
        if (t.fate != FATE_ROLLING || b.burst == 0)
            continue;
        t.fate_tick = s.tick;
        if (b.burst == VANISH_START) {
            t.end = end_record_of(pf.level.grid[b.row][b.col]);
            const int e = t.end - FIRST_END;
            t.fate = FATE_SPARE;
            // Arrivals are credited in list order: if two barrels vanish at an end that counted
            // one, the first has arrived and the second is spare. A cell with no end bit makes e
            // negative, so its barrel is spare too.
            if (e >= 0 && needy[e] > 0) {
                --needy[e];
                t.fate = FATE_ARRIVED;
            }
        } else {
            const int p = in_grid(b.col, b.row) ? pf.level.grid[b.row][b.col].p : 0;
            // A route burst needs a barrel that entered the cell on this very tick and a piece
            // with no way out from that side. Bursting later in a cell, or in the cell where the
            // track began, counts as a crash.
            t.fate = entered && path_exit(p, b.entry_side) < 0 ? FATE_BURST_ROUTE : FATE_BURST_CRASH;
        }
        if (t.fate != FATE_ARRIVED) {
            ++s.wasted;
            s.culprits.push_back(id);
        }
    }

    // The rules' own verdict outranks the waste count, so a winning tick still wins if it wastes
    // one barrel too many. With a surplus of 2, the third wasted barrel stops the run.
    if (result == LEVEL_WON) {
        s.stop = STOP_WON;
    } else if (result == LEVEL_LOST) {
        s.stop_end = timed_out_end(pf);
        s.stop = s.stop_end >= 0 ? STOP_TIMEOUT : STOP_STARVED;
    } else if (s.wasted > lv.surplus) {
        s.stop = STOP_WASTED;
    } else if (s.tick >= lv.horizon) {
        s.stop = STOP_TOO_LONG;
    }
}

}  // namespace

const ClickMap &click_map()
{
    static const ClickTable table;
    return table.map;
}

int end_record_of(const Cell &c)
{
    for (int e = 0; e < POINT_RECORDS - FIRST_END; ++e)
        if (c.f & (CELL_END_BIT << e))
            return FIRST_END + e;
    return -1;
}

void sim_level_init(SimLevel &lv, const Level &level)
{
    lv.level = level;
    long sent = 0, needed = 0, last_clock = 0;
    Playfield pf;
    playfield_start(pf, level, 0);
    for (int i = 0; i < POINT_RECORDS; ++i) {
        const Point &p = pf.level.points[i];
        if (!point_in_play(p) || p.b <= 0)
            continue;
        if (i < FIRST_END) {
            sent += p.b;
        } else {
            needed += p.b;
            // With f = 100, d = 50 and b = 3 this gives 100 + 1 + 2 * 50 = 201, which alone would
            // put the horizon at 201 + 3600 = 3801.
            const long clock = std::max(0, p.f) + 1 + static_cast<long>(p.b - 1) * std::max(0, p.d);
            last_clock = std::max(last_clock, clock);
        }
    }
    // This goes negative when the starts send less than the ends need; step then stops on the
    // first tick as wasted, unless the rules decide it sooner.
    lv.surplus = sent - needed;
    lv.horizon = std::min<long>(HORIZON_MAX, last_clock + HORIZON_MARGIN);
    lv.motion = static_cast<long>(std::max(0, level.barrel_speed)) + 1;
    const ClickMap &clicks = click_map();
    for (int r = 0; r < GRID_ROWS; ++r)
        for (int c = 0; c < GRID_COLS; ++c)
            lv.movable[r][c] = clicks.clickable[r][c] && !(level.grid[r][c].f & CELL_FIXED);
}

long enter_tick(const SimLevel &lv, long spawn, long k)
{
    // Barrels move on ticks 1, 1 + motion, 1 + 2 motion, ...; a new one is
    // first moved on the first of them at or after its spawn.
    const long first = (std::max(1L, spawn) - 1 + lv.motion - 1) / lv.motion;
    // With motion 3 and spawn 5, first is (4 + 2) / 3 = 2, so the barrel first moves on tick 1 + 3
    // * 2 = 7. Each k beyond 1 adds CROSS_MOTIONS motions.
    return 1 + lv.motion * (first + (LEAVE_MOTIONS - 1) + CROSS_MOTIONS * (k - 1));
}

void sim_begin(const SimLevel &lv, SimState &s)
{
    s = SimState();
    playfield_start(s.pf, lv.level, 0);
}

void sim_run(const SimLevel &lv, SimState &s, const std::vector<PlanMove> &moves, long &work,
             std::vector<SimSnapshot> *after)
{
    // All progress lives in s, so a run can resume from a copied state whose stop is still
    // STOP_NONE. Each move takes two presses, and holding tells which is due. Once the moves are
    // used up, ticks go on without input until step sets a stop.
    Playfield &pf = s.pf;
    while (s.stop == STOP_NONE) {
        const long t = s.tick + 1;
        TickInput in = {CellPos{0, 0}, false, false, false};
        bool put = false;
        if (s.next_move < moves.size()) {
            const PlanMove &m = moves[s.next_move];
            if (!s.holding) {
                // Only the put must honour not_before, so the pick may come one gap ahead: with a
                // gap of 10 and not_before 100, the pick could land on 90 and the put on 100.
                long earliest = std::max<long>(PLAN_FIRST_PRESS, m.not_before - PLAN_PRESS_GAP);
                if (s.last_press)
                    earliest = std::max(earliest, s.last_press + (s.last_swap ? PLAN_SWAP_GAP : PLAN_PRESS_GAP));
                if (t >= earliest && !barrel_in_cell(pf, m.pick)) {
                    // Judged only once the press is due, because earlier moves decide what the
                    // cell holds by then.
                    if (piece(pf, m.pick) == 0 || !lv.movable[m.pick.row][m.pick.col] || m.pick == m.put) {
                        s.stop = STOP_INVALID;
                        break;
                    }
                    in.cell = m.pick;
                    in.left = true;
                    s.holding = true;
                    s.last_press = t;
                    s.last_swap = false;
                    s.presses.push_back(Press{t, m.pick, false});
                }
            } else {
                const long earliest = std::max(s.last_press + PLAN_PRESS_GAP, m.not_before);
                // A barrel in either cell delays the put with the piece still held, while the
                // level's clocks run on.
                if (t >= earliest && !barrel_in_cell(pf, m.put) && !barrel_in_cell(pf, m.pick)) {
                    if (!lv.movable[m.put.row][m.put.col]) {
                        s.stop = STOP_INVALID;
                        break;
                    }
                    // Read before step, which may change the cell; a swap makes the next pick wait
                    // PLAN_SWAP_GAP instead.
                    const bool swap = piece(pf, m.put) != 0;
                    in.cell = m.put;
                    in.left = true;
                    put = true;
                    s.presses.push_back(Press{t, m.put, swap});
                    s.last_press = t;
                    s.last_swap = swap;
                    s.holding = false;
                    ++s.next_move;
                }
            }
        }
        step(lv, s, in);
        ++work;
        if (put) {
            const PlanMove &m = moves[s.next_move - 1];
            // A piece still held after its put makes the plan invalid, overriding any stop that
            // step has just set.
            if (pf.held != 0) {
                s.stop = STOP_INVALID;
                break;
            }
            s.changes.push_back(Change{s.tick, m.pick, m.put, piece(pf, m.pick), piece(pf, m.put)});
            // The copy is taken after next_move has advanced, so resuming from it goes on with the
            // following move. It may already carry a stop if this tick ended the run.
            if (after)
                after->push_back(std::make_shared<SimState>(s));
        } else if (in.left && pf.held == 0) {
            s.stop = STOP_INVALID;  // the pick took nothing
            break;
        }
    }
}

}  // namespace kegway
