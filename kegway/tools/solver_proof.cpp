// Whether a level can be won at all, asked of a game far easier than the
// real one: the player may put any path kind that some movable path has
// into any cell they can reach, at any moment, at no cost; barrels never
// collide. If some end still cannot get its barrels before its clock runs
// out, no real play wins either. Every barrel is followed along every way
// it could take (the shortest decides when it can arrive at the earliest),
// and the barrels are matched to the arrivals the ends need.
#include <algorithm>
#include <deque>
#include <vector>

#include "kegway/tools/solver_parts.h"

namespace kegway {

namespace {

enum {
    SIDE_BITS = 0x3f,
    MATCH_BARRELS_MAX = 4096,  // larger levels are not proved either way
    MATCH_SLOTS_MAX = 1024,
    UNREACHED = -1
};

bool point_in_play(const Point &p) { return p.x != -1 && in_grid(p.x, p.y); }

int next_side(int a, int side)
{
    const int bits = a & SIDE_BITS;
    if (bits == 0)
        return side;
    for (int step = 1; step <= SIDES; ++step)
        if (bits & (1 << ((side + step) % SIDES)))
            return (side + step) % SIDES;
    return side;
}

// Fewest cells a barrel leaving `from` through `side` rolls to reach each
// end record (the end's cell included), or UNREACHED.
void shortest_ways(const SimLevel &lv, const bool kinds[], CellPos from, int side, long cells[POINT_RECORDS])
{
    std::fill(cells, cells + POINT_RECORDS, long(UNREACHED));
    long dist[GRID_ROWS][GRID_COLS][SIDES];
    for (auto &row : dist)
        for (auto &cell : row)
            std::fill(cell, cell + SIDES, long(UNREACHED));
    struct State {
        CellPos cell;
        int entry;
    };
    std::deque<State> todo;
    auto enter = [&](CellPos at, int exit, long d) {
        const CellPos to = neighbour(at.col, at.row, exit);
        const int entry = opposite_side(exit);
        if (!in_grid(to.col, to.row) || dist[to.row][to.col][entry] != UNREACHED)
            return;
        dist[to.row][to.col][entry] = d;
        todo.push_back(State{to, entry});
    };
    enter(from, side, 1);
    while (!todo.empty()) {
        const State st = todo.front();
        todo.pop_front();
        const long d = dist[st.cell.row][st.cell.col][st.entry];
        const Cell &c = lv.level.grid[st.cell.row][st.cell.col];
        const bool movable = lv.movable[st.cell.row][st.cell.col];
        const int e = end_record_of(c);
        // Arriving: through an open side, with no path taking the barrel on
        // (a movable cell's path can always be taken away).
        if (e >= 0 && point_in_play(lv.level.points[e]) && (lv.level.points[e].a & (1 << st.entry)) &&
            (movable || path_exit(c.p, st.entry) < 0) && cells[e] == UNREACHED)
            cells[e] = d;
        if (movable) {
            for (int k = 1; k <= PATH_KIND_LAST; ++k) {
                const int exit = kinds[k] ? path_exit(k, st.entry) : -1;
                if (exit >= 0)
                    enter(st.cell, exit, d + 1);
            }
        } else {
            const int exit = path_exit(c.p, st.entry);
            if (exit >= 0)
                enter(st.cell, exit, d + 1);
        }
    }
}

struct Matching {
    std::vector<std::vector<int>> fits;  // per barrel, the slots it can fill
    std::vector<int> slot_barrel;
    std::vector<int> seen;
    int round = 0;

    bool augment(int b)
    {
        for (int s : fits[b]) {
            if (seen[s] == round)
                continue;
            seen[s] = round;
            if (slot_barrel[s] < 0 || augment(slot_barrel[s])) {
                slot_barrel[s] = b;
                return true;
            }
        }
        return false;
    }
};

}  // namespace

bool level_cannot_be_won(const Level &level)
{
    SimLevel lv;
    sim_level_init(lv, level);
    Playfield pf;
    playfield_start(pf, level, 0);  // records off the grid dropped, delays held in range
    const Point *points = pf.level.points;

    bool sends = false;
    long needed = 0;
    for (int i = 0; i < POINT_RECORDS; ++i) {
        const Point &p = points[i];
        if (!point_in_play(p))
            continue;
        if (i < FIRST_END) {
            sends = sends || p.b > 0;
        } else {
            if (p.b < 0)
                return true;  // such an end is never satisfied
            needed += p.b;
        }
    }
    if (!sends)
        return true;  // lost on the first tick
    if (needed == 0)
        return false;  // won on the first tick
    if (needed > MATCH_SLOTS_MAX)
        return false;

    // The arrivals the ends need, each by its latest tick: the first within
    // F + 1 ticks, each later one within D of the one before.
    struct Slot {
        int end;
        long latest;
    };
    std::vector<Slot> slots;
    long last_latest = 0;
    for (int e = FIRST_END; e < POINT_RECORDS; ++e) {
        const Point &p = points[e];
        if (!point_in_play(p))
            continue;
        for (int j = 0; j < p.b; ++j) {
            const long latest = static_cast<long>(p.f) + 1 + static_cast<long>(j) * std::max(0, p.d);
            slots.push_back(Slot{e, latest});
            last_latest = std::max(last_latest, latest);
        }
    }

    bool kinds[PATH_KIND_LAST + 1] = {};
    for (int r = 0; r < GRID_ROWS; ++r)
        for (int c = 0; c < GRID_COLS; ++c) {
            const int p = level.grid[r][c].p;
            if (lv.movable[r][c] && p >= 1 && p <= PATH_KIND_LAST)
                kinds[p] = true;
        }
    long ways[FIRST_END][SIDES][POINT_RECORDS];
    bool way_known[FIRST_END][SIDES] = {};

    Matching m;
    for (int i = 0; i < FIRST_END; ++i) {
        const Point &s = points[i];
        if (!point_in_play(s) || s.b <= 0)
            continue;
        const long first = std::max(1, s.f), every = std::max(1, s.d);
        int side = first_direction(s.a & SIDE_BITS);
        for (long k = 0; k < s.b; ++k) {
            const long spawn = first + k * every;
            if (spawn > last_latest)
                break;
            if (m.fits.size() >= MATCH_BARRELS_MAX)
                return false;
            if (!way_known[i][side]) {
                shortest_ways(lv, kinds, CellPos{s.x, s.y}, side, ways[i][side]);
                way_known[i][side] = true;
            }
            std::vector<int> fits;
            for (size_t sl = 0; sl < slots.size(); ++sl) {
                const long cells = ways[i][side][slots[sl].end];
                if (cells != UNREACHED && enter_tick(lv, spawn, cells) <= slots[sl].latest)
                    fits.push_back(static_cast<int>(sl));
            }
            m.fits.push_back(fits);
            side = next_side(s.a, side);
        }
    }
    m.slot_barrel.assign(slots.size(), -1);
    m.seen.assign(slots.size(), -1);
    size_t matched = 0;
    for (size_t b = 0; b < m.fits.size() && matched < slots.size(); ++b) {
        m.round = static_cast<int>(b);
        matched += m.augment(static_cast<int>(b));
    }
    return matched < slots.size();
}

}  // namespace kegway
