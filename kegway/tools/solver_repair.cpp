// Repairs for a plan that loses a barrel: other ways for that barrel to an
// end that still needs barrels, each cell on the way either kept as the
// plan leaves it or given another path kind, and for every such cell a
// move that brings a path of that kind from somewhere else (two cells on
// the way that need each other's paths trade them in one swap). A move
// waits until barrels that still need the old paths have rolled over
// them; one whose waiting would come too late is not offered. Ways and
// sources are weighed by what they leave the barrels still to come to do:
// the cells their start sides still need changed to reach an end.
#include <algorithm>
#include <cstdint>
#include <set>

#include "kegway/tools/solver_parts.h"

namespace kegway {

namespace {

enum {
    GROUP_FAR = 20,        // what a start side no end can be reached from counts
    SOURCES_WEIGHED = 12,  // candidate sources weighed by what they leave to do
    VANISH_MOTIONS = 4,    // a barrel taken in stays in its end cell this long
    ROUTE_CELLS_MAX = 60,  // longer ways are not followed
    ROUTES_MAX = 400,      // ways kept per barrel
    MOVE_SLOT = 2 * PLAN_PRESS_GAP  // a move's two presses
};

using Grid = int[GRID_ROWS][GRID_COLS];

// A barrel other than the one repaired rolls over a cell: while it is
// there the cell's path must stay, and afterwards it must not change
// before it comes.
struct Use {
    int track;
    long enter, leave;
    int entry, exit;
};

struct Step {
    CellPos cell;
    long enter;
    int entry, exit;
    bool change;
    int kind;  // the path the way needs there
    int old;   // the path there before
};

struct Route {
    std::vector<Step> steps;
    long arrival;
};

bool point_in_play(const Point &p) { return p.x != -1 && in_grid(p.x, p.y); }

// The side a start sends its next barrel through after `side`, as the
// rules turn it.
int next_side(int a, int side)
{
    const int bits = a & 0x3f;
    for (int step = 1; bits && step <= SIDES; ++step)
        if (bits & (1 << ((side + step) % SIDES)))
            return (side + step) % SIDES;
    return side;
}

bool marker_cell(const SimLevel &lv, CellPos c) { return (lv.level.grid[c.row][c.col].f & CELL_MARKER_BITS) != 0; }

struct Context {
    const SimLevel &lv;
    const SimState &s;
    Grid grid;  // paths once the plan's pending moves are made
    std::vector<Use> uses[GRID_ROWS][GRID_COLS];
    std::vector<long> plan_deadlines;  // sorted

    Context(const SimLevel &l, const SimState &st, const std::vector<PlanMove> &plan) : lv(l), s(st)
    {
        for (int r = 0; r < GRID_ROWS; ++r)
            for (int c = 0; c < GRID_COLS; ++c)
                grid[r][c] = s.pf.level.grid[r][c].p;
        for (size_t i = s.next_move; i < plan.size(); ++i)
            std::swap(grid[plan[i].pick.row][plan[i].pick.col], grid[plan[i].put.row][plan[i].put.col]);
        for (const PlanMove &m : plan)
            plan_deadlines.push_back(m.deadline);
        std::sort(plan_deadlines.begin(), plan_deadlines.end());
    }

    // The path a barrel finds in a cell at tick t (the plan's pending
    // moves count as made once the simulation stopped).
    int piece_at(CellPos c, long t) const
    {
        if (t > s.tick)
            return grid[c.row][c.col];
        int p = lv.level.grid[c.row][c.col].p;
        for (const Change &ch : s.changes) {
            if (ch.tick > t)
                break;
            if (ch.a == c)
                p = ch.piece_a;
            else if (ch.b == c)
                p = ch.piece_b;
        }
        return p;
    }

    // The earliest a route's `index`-th new move (from 0) can be put when
    // its barrel comes at `t`: the plan's moves needed before then go first.
    long earliest_put(int index, long t) const
    {
        const long before = std::upper_bound(plan_deadlines.begin(), plan_deadlines.end(), t) - plan_deadlines.begin();
        return PLAN_FIRST_PRESS + PLAN_PRESS_GAP + MOVE_SLOT * (before + index);
    }
};

// A use with its cell.
struct CellUse {
    CellPos cell;
    Use use;
};

std::vector<CellUse> track_uses(const Context &cx, const Track &t, int id, bool &good)
{
    const SimLevel &lv = cx.lv;
    std::vector<CellUse> found;
    for (size_t i = 1; i < t.visits.size(); ++i) {
        const Visit &v = t.visits[i];
        const long leave = i + 1 < t.visits.size() ? t.visits[i + 1].enter
                           : t.fate == FATE_ARRIVED ? t.fate_tick + VANISH_MOTIONS * lv.motion
                                                    : v.enter + CROSS_MOTIONS * lv.motion;
        found.push_back(CellUse{v.cell, Use{id, v.enter, leave, v.entry, v.exit}});
    }
    good = t.fate == FATE_ARRIVED;
    if (t.fate != FATE_ROLLING)
        return found;
    const Visit &last = t.visits.back();
    CellPos at = last.cell;
    int exit = last.exit;
    long next = t.visits.size() == 1 ? enter_tick(lv, t.spawn, 1) : last.enter + CROSS_MOTIONS * lv.motion;
    for (int n = 0; n < ROUTE_CELLS_MAX; ++n) {
        const CellPos to = neighbour(at.col, at.row, exit);
        if (!in_grid(to.col, to.row))
            break;
        const int entry = opposite_side(exit);
        const int out = path_exit(cx.piece_at(to, next), entry);
        if (out < 0) {
            const int e = end_record_of(lv.level.grid[to.row][to.col]);
            good = e >= 0 && point_in_play(lv.level.points[e]) && (lv.level.points[e].a & (1 << entry));
            if (good)
                found.push_back(CellUse{to, Use{id, next, next + VANISH_MOTIONS * lv.motion, entry, -1}});
            break;
        }
        found.push_back(CellUse{to, Use{id, next, next + CROSS_MOTIONS * lv.motion, entry, out}});
        at = to;
        exit = out;
        next += CROSS_MOTIONS * lv.motion;
    }
    return found;
}

void gather_uses(Context &cx, const std::vector<int> &repaired)
{
    for (size_t id = 0; id < cx.s.tracks.size(); ++id) {
        if (std::find(repaired.begin(), repaired.end(), static_cast<int>(id)) != repaired.end())
            continue;
        bool good = false;
        const std::vector<CellUse> found = track_uses(cx, cx.s.tracks[id], static_cast<int>(id), good);
        if (!good)
            continue;  // lost anyway: its cells are free to change
        for (const CellUse &u : found)
            cx.uses[u.cell.row][u.cell.col].push_back(u.use);
    }
}

bool kind_movable(const SimLevel &lv, const Grid &grid, int kind)
{
    for (int r = 0; r < GRID_ROWS; ++r)
        for (int c = 0; c < GRID_COLS; ++c)
            if (grid[r][c] == kind && lv.movable[r][c])
                return true;
    return false;
}

bool changeable(const SimLevel &lv, CellPos c) { return lv.movable[c.row][c.col] && !marker_cell(lv, c); }

// Fewest cells to change, from a barrel entering a cell through a side,
// to reach an end that wants it, the paths lying as the plan leaves them
// (times and crossings aside): what guides and bounds the search of ways.
struct ToGo {
    enum { FAR = 1 << 20, STATES = GRID_ROWS * GRID_COLS * SIDES, EDGES = 4 * STATES, QUEUE = 8 * STATES };
    int changes[GRID_ROWS][GRID_COLS][SIDES];

    ToGo(const SimLevel &lv, const Grid &grid, const bool wanted[], const bool kinds[], long &work)
    {
        // Each state's ways in, gathered by the state they lead to: at most
        // one kept path and three other kinds out of every state.
        struct Edge {
            int to, from, cost;
        };
        static thread_local Edge edges[EDGES], sorted[EDGES];
        static thread_local int first[STATES + 1], queue[QUEUE];
        int count = 0, head = QUEUE / 2, tail = QUEUE / 2;
        int *flat = &changes[0][0][0];
        auto id = [](CellPos c, int side) { return (c.row * GRID_COLS + c.col) * SIDES + side; };
        for (int r = 0; r < GRID_ROWS; ++r)
            for (int c = 0; c < GRID_COLS; ++c)
                for (int side = 0; side < SIDES; ++side) {
                    const CellPos at{c, r};
                    changes[r][c][side] = FAR;
                    const int p = grid[r][c];
                    const int through = path_exit(p, side);
                    const int e = end_record_of(lv.level.grid[r][c]);
                    if (through < 0 && e >= 0 && wanted[e] && (lv.level.points[e].a & (1 << side))) {
                        changes[r][c][side] = 0;
                        queue[tail++] = id(at, side);
                        continue;
                    }
                    auto link = [&](int exit, int cost) {
                        const CellPos to = neighbour(c, r, exit);
                        if (in_grid(to.col, to.row))
                            edges[count++] = Edge{id(to, opposite_side(exit)), id(at, side), cost};
                    };
                    if (through >= 0)
                        link(through, 0);
                    if (changeable(lv, at))
                        for (int k = 1; k <= PATH_KIND_LAST; ++k)
                            if (k != p && kinds[k] && path_exit(k, side) >= 0)
                                link(path_exit(k, side), 1);
                }
        std::fill(first, first + STATES + 1, 0);
        for (int i = 0; i < count; ++i)
            ++first[edges[i].to + 1];
        for (int i = 0; i < STATES; ++i)
            first[i + 1] += first[i];
        for (int i = 0; i < count; ++i)
            sorted[first[edges[i].to]++] = edges[i];
        for (int i = STATES; i > 0; --i)
            first[i] = first[i - 1];
        first[0] = 0;
        // Costs 0 and 1: a double-ended queue keeps them in order.
        long popped = 0;
        while (head < tail) {
            const int at = queue[head++];
            ++popped;
            for (int i = first[at]; i < first[at + 1]; ++i) {
                const Edge &e = sorted[i];
                const int d = flat[at] + e.cost;
                if (d >= flat[e.from] || head <= 0 || tail >= QUEUE)
                    continue;
                flat[e.from] = d;
                if (e.cost == 0)
                    queue[--head] = e.from;
                else
                    queue[tail++] = e.from;
            }
        }
        work += STATES + count + popped;
    }

    int from(CellPos c, int entry) const
    {
        return in_grid(c.col, c.row) ? changes[c.row][c.col][entry] : int(FAR);
    }
};

// The ways one barrel could roll to an end that wants it, each branch
// taken in the order of the changes it still needs.
struct RouteSearch {
    const Context &cx;
    const Track &barrel;
    const RepairLimits &lim;
    const ToGo &to_go;
    const bool *kinds;
    long nodes = 0;
    bool wanted[POINT_RECORDS] = {};
    long end_deadline[POINT_RECORDS] = {};
    bool visited[GRID_ROWS][GRID_COLS] = {};
    std::vector<Step> steps;
    int changes = 0;
    std::vector<Route> routes;

    RouteSearch(const Context &c, const Track &b, const RepairLimits &l, const ToGo &g, const bool *k)
        : cx(c), barrel(b), lim(l), to_go(g), kinds(k)
    {
    }

    void walk(CellPos at, int entry, long k)
    {
        if (++nodes > lim.route_nodes || routes.size() >= ROUTES_MAX || k > ROUTE_CELLS_MAX)
            return;
        if (!in_grid(at.col, at.row) || visited[at.row][at.col])
            return;
        const SimLevel &lv = cx.lv;
        const long t = enter_tick(lv, barrel.spawn, k);
        if (t > lv.horizon)
            return;
        const int p = cx.piece_at(at, t);
        const int through = path_exit(p, entry);
        const int e = end_record_of(lv.level.grid[at.row][at.col]);
        if (through < 0 && e >= 0) {
            const Point &end = lv.level.points[e];
            if (point_in_play(end) && (end.a & (1 << entry)) && wanted[e] && t <= end_deadline[e] && changes > 0)
                routes.push_back(Route{steps, t});
            return;
        }
        // The branches: keep the path there, or put another kind there.
        struct Branch {
            int kind, exit, bound;
        };
        Branch branches[PATH_KIND_LAST + 1];
        int n = 0;
        auto bound = [&](int exit, int cost) {
            return changes + cost + to_go.from(neighbour(at.col, at.row, exit), opposite_side(exit));
        };
        if (through >= 0 && bound(through, 0) <= lim.max_changes)
            branches[n++] = Branch{-1, through, bound(through, 0)};
        if (changes < lim.max_changes && changeable(lv, at) && t >= cx.earliest_put(changes, t))
            for (int kind = 1; kind <= PATH_KIND_LAST; ++kind) {
                const int exit = path_exit(kind, entry);
                if (kind != p && exit >= 0 && kinds[kind] && bound(exit, 1) <= lim.max_changes)
                    branches[n++] = Branch{kind, exit, bound(exit, 1)};
            }
        std::stable_sort(branches, branches + n, [](const Branch &a, const Branch &b) { return a.bound < b.bound; });
        visited[at.row][at.col] = true;
        for (int i = 0; i < n; ++i) {
            const Branch &b = branches[i];
            const bool change = b.kind >= 0;
            steps.push_back(Step{at, t, entry, b.exit, change, change ? b.kind : p, p});
            changes += change;
            walk(neighbour(at.col, at.row, b.exit), opposite_side(b.exit), k + 1);
            changes -= change;
            steps.pop_back();
        }
        visited[at.row][at.col] = false;
    }

    void run()
    {
        const Visit &spawn = barrel.visits.front();
        visited[spawn.cell.row][spawn.cell.col] = true;
        walk(neighbour(spawn.cell.col, spawn.cell.row, spawn.exit), opposite_side(spawn.exit), 1);
    }
};

// How a move that changes `cell` at the latest by `deadline` fits the
// other barrels: the tick it must wait for, and how many later barrels
// the new path `after` there turns away.
struct Fit {
    long not_before = 0;
    int breaks = 0;
};

void fit_cell(const Context &cx, CellPos cell, int after, long deadline, Fit &fit)
{
    for (const Use &u : cx.uses[cell.row][cell.col]) {
        if (u.enter <= deadline) {
            fit.not_before = std::max(fit.not_before, u.leave + 1);
        } else {
            const int out = path_exit(after, u.entry);
            const bool taken = u.exit < 0 ? out < 0 : out == u.exit;
            fit.breaks += !taken;
        }
    }
}

struct Source {
    CellPos cell;
    Fit fit;
    bool on_route;   // a cell of the way that gets its own path later
    bool contested;  // on another start side's cheapest way
    bool swap;
    int left;        // what the move leaves the other barrels to do
};

bool before(const Source &a, const Source &b)
{
    if (a.fit.breaks != b.fit.breaks)
        return a.fit.breaks < b.fit.breaks;
    if (a.contested != b.contested)
        return !a.contested;
    if (a.on_route != b.on_route)
        return !a.on_route;
    if (a.fit.not_before != b.fit.not_before)
        return a.fit.not_before < b.fit.not_before;
    if (a.cell.row != b.cell.row)
        return a.cell.row < b.cell.row;
    return a.cell.col < b.cell.col;
}

uint64_t repair_key(const std::vector<PlanMove> &moves)
{
    uint64_t h = 1469598103934665603ull;
    for (const PlanMove &m : moves)
        for (long v : {long(m.pick.col), long(m.pick.row), long(m.put.col), long(m.put.row), m.not_before}) {
            h ^= static_cast<uint64_t>(v);
            h *= 1099511628211ull;
        }
    return h;
}

// The start sides of the barrels still to come and still rolling when
// the simulation stopped.
struct Group {
    CellPos start;
    int side;
};

std::vector<Group> barrel_groups(const SimState &s)
{
    std::vector<Group> groups;
    auto add = [&](CellPos start, int side) {
        for (const Group &g : groups)
            if (g.start == start && g.side == side)
                return;
        groups.push_back(Group{start, side});
    };
    for (const Track &t : s.tracks)
        if (t.fate == FATE_ROLLING)
            add(t.visits.front().cell, t.visits.front().exit);
    for (int i = 0; i < FIRST_END; ++i) {
        const Point &p = s.pf.level.points[i];
        if (!point_in_play(p) || p.barrels_left <= 0)
            continue;
        int side = p.direction;
        for (int n = 0; n < SIDES && n < p.barrels_left; ++n) {
            add(CellPos{p.x, p.y}, side);
            side = next_side(p.a, side);
        }
    }
    return groups;
}

enum { STATES = GRID_ROWS * GRID_COLS * SIDES };

// Fewest cells to change before a barrel leaving `start` through `side`
// reaches an end in `needing`, over the paths `grid` (times and crossings
// aside), and no more than `limit`. With `dist`, it goes on to fill in
// the changes to every state (cell and side entered) it reaches.
int group_to_go(const SimLevel &lv, const Grid &grid, const bool needing[], const bool kinds[], CellPos start,
                int side, int limit, long &work, int *dist = nullptr)
{
    enum { QUEUE = 8 * STATES };
    static thread_local int own[STATES];
    static thread_local int queue[QUEUE];
    const bool whole = dist != nullptr;
    if (!dist)
        dist = own;
    std::fill(dist, dist + STATES, limit + 1);
    int head = QUEUE / 2, tail = QUEUE / 2;  // a double-ended queue of 0 and 1 costs
    auto id = [](CellPos c, int entry) { return (c.row * GRID_COLS + c.col) * SIDES + entry; };
    auto reach = [&](CellPos from, int exit, int d, bool front) {
        const CellPos to = neighbour(from.col, from.row, exit);
        if (!in_grid(to.col, to.row) || d > limit)
            return;
        const int n = id(to, opposite_side(exit));
        if (d >= dist[n] || head <= 0 || tail >= QUEUE)
            return;
        dist[n] = d;
        if (front)
            queue[--head] = n;
        else
            queue[tail++] = n;
    };
    reach(start, side, 0, true);
    int best = limit;
    work += STATES / 8;  // clearing the distances
    while (head < tail) {
        const int at = queue[head++];
        ++work;
        const int entry = at % SIDES, cell = at / SIDES;
        const CellPos c{cell % GRID_COLS, cell / GRID_COLS};
        const int d = dist[at];
        const int p = grid[c.row][c.col];
        const int through = path_exit(p, entry);
        const int e = end_record_of(lv.level.grid[c.row][c.col]);
        if (through < 0 && e >= 0 && needing[e] && (lv.level.points[e].a & (1 << entry))) {
            best = std::min(best, d);
            if (!whole)
                return d;
        }
        if (through >= 0)
            reach(c, through, d, true);
        if (changeable(lv, c))
            for (int k = 1; k <= PATH_KIND_LAST; ++k)
                if (k != p && kinds[k] && path_exit(k, entry) >= 0)
                    reach(c, path_exit(k, entry), d + 1, false);
    }
    return best;
}

// What a grid leaves the barrels still to come and still rolling to do:
// over their start sides, the cells still to change.
struct LeftToDo {
    std::vector<Group> groups;
    bool needing[POINT_RECORDS] = {};
    bool kinds[PATH_KIND_LAST + 1] = {};
    // Cells on the cheapest ways of those start sides: a path taken from
    // one is likely needed there, maybe before the move that takes it.
    bool contested[GRID_ROWS][GRID_COLS] = {};

    void mark_contested(const SimLevel &lv, const Grid &grid, long &work)
    {
        const std::unique_ptr<ToGo> to_end(new ToGo(lv, grid, needing, kinds, work));
        std::vector<int> from(STATES);
        for (const Group &g : groups) {
            const int best = group_to_go(lv, grid, needing, kinds, g.start, g.side, GROUP_FAR, work, from.data());
            if (best >= GROUP_FAR)
                continue;
            for (int st = 0; st < STATES; ++st) {
                const int cell = st / SIDES;
                const CellPos c{cell % GRID_COLS, cell / GRID_COLS};
                if (from[st] + to_end->from(c, st % SIDES) == best)
                    contested[c.row][c.col] = true;
            }
        }
    }

    int of(const SimLevel &lv, const Grid &grid, long &work) const
    {
        int sum = 0;
        for (const Group &g : groups)
            sum += group_to_go(lv, grid, needing, kinds, g.start, g.side, GROUP_FAR, work);
        return sum;
    }
};

// The move sets that make one route. The cells to change are taken in
// the order the barrel comes to them, over the paths as the moves so far
// leave them: a path may come from a cell of the way that changes later
// (it then gets its own path after giving this one), and two cells that
// hold each other's paths trade them in one swap. `ranks` chooses, per
// cell, which of its candidate sources (0 the best) to take.
bool route_moves(const Context &cx, const LeftToDo &left, const Route &route, const std::vector<int> &ranks,
                 Repair &r, std::vector<int> *source_counts, long &work)
{
    const SimLevel &lv = cx.lv;
    int grid[GRID_ROWS][GRID_COLS];
    std::copy(&cx.grid[0][0], &cx.grid[0][0] + GRID_ROWS * GRID_COLS, &grid[0][0]);
    // 1: a cell the way keeps as it is; 2: a cell still to change; 3: changed.
    int role[GRID_ROWS][GRID_COLS] = {};
    long needed_by[GRID_ROWS][GRID_COLS] = {};
    for (const Step &st : route.steps) {
        role[st.cell.row][st.cell.col] = st.change ? 2 : 1;
        needed_by[st.cell.row][st.cell.col] = st.enter;
    }
    r = Repair();
    r.arrival = route.arrival;
    size_t change_index = 0;
    for (const Step &st : route.steps) {
        if (!st.change)
            continue;
        const size_t index = change_index++;
        const CellPos x = st.cell;
        if (grid[x.row][x.col] == st.kind) {
            role[x.row][x.col] = 3;
            continue;
        }
        const int old = grid[x.row][x.col];
        std::vector<Source> found;
        for (int row = 0; row < GRID_ROWS; ++row)
            for (int col = 0; col < GRID_COLS; ++col) {
                const CellPos y{col, row};
                if (grid[row][col] != st.kind || !lv.movable[row][col] || y == x || role[row][col] == 1 ||
                    role[row][col] == 3)
                    continue;
                // A path left on a start or end cell would take barrels on.
                if (marker_cell(lv, y) && old != 0)
                    continue;
                const bool on_route = role[row][col] == 2;
                const long deadline = on_route ? std::min(st.enter, needed_by[row][col]) : st.enter;
                Fit fit;
                fit_cell(cx, x, st.kind, deadline, fit);
                if (!on_route)
                    fit_cell(cx, y, old, deadline, fit);
                if (fit.not_before > deadline)
                    continue;
                found.push_back(Source{y, fit, on_route, left.contested[row][col], old != 0, 0});
            }
        if (source_counts)
            source_counts->push_back(static_cast<int>(found.size()));
        if (found.empty())
            return false;
        std::sort(found.begin(), found.end(), before);
        // Among the best few, the one that leaves the other barrels least
        // to do: a path another start's barrels need stays where it is.
        const size_t look = std::min(found.size(), size_t(SOURCES_WEIGHED));
        if (look > 1) {
            for (size_t i = 0; i < look; ++i) {
                Source &src = found[i];
                std::swap(grid[src.cell.row][src.cell.col], grid[x.row][x.col]);
                src.left = left.of(lv, grid, work);
                std::swap(grid[src.cell.row][src.cell.col], grid[x.row][x.col]);
            }
            std::stable_sort(found.begin(), found.begin() + static_cast<long>(look),
                             [](const Source &a, const Source &b) {
                                 if (a.fit.breaks != b.fit.breaks)
                                     return a.fit.breaks < b.fit.breaks;
                                 return a.left < b.left;
                             });
        }
        const size_t rank = index < ranks.size() ? static_cast<size_t>(ranks[index]) : 0;
        if (rank >= found.size())
            return false;
        // The way's own cells trade first when they hold each other's paths.
        const Source *pick = &found[rank];
        if (rank == 0)
            for (const Source &src : found)
                if (src.on_route && src.fit.breaks == pick->fit.breaks) {
                    const Step *other = nullptr;
                    for (const Step &o : route.steps)
                        if (o.cell == src.cell)
                            other = &o;
                    if (other && other->kind == old) {
                        pick = &src;
                        break;
                    }
                }
        const CellPos y = pick->cell;
        const long deadline = pick->on_route ? std::min(st.enter, needed_by[y.row][y.col]) : st.enter;
        r.moves.push_back(PlanMove{y, x, pick->fit.not_before, deadline});
        r.swaps += pick->swap;
        r.breaks += pick->fit.breaks;
        grid[y.row][y.col] = old;
        grid[x.row][x.col] = st.kind;
        role[x.row][x.col] = 3;
        if (pick->on_route) {
            for (const Step &o : route.steps)
                if (o.cell == y && o.kind == old)
                    role[y.row][y.col] = 3;  // it got the path it needs
        }
    }
    return true;
}

void route_repairs(const Context &cx, const LeftToDo &left, const Route &route, const RepairLimits &lim,
                   std::vector<Repair> &out, long &work)
{
    Repair r;
    std::vector<int> counts;
    if (!route_moves(cx, left, route, {}, r, &counts, work))
        return;
    out.push_back(r);
    // Variants: one cell at a time takes its next best source.
    int variants = lim.source_choices - 1;
    for (int rank = 1; variants > 0 && rank < 4; ++rank)
        for (size_t i = 0; i < counts.size() && variants > 0; ++i) {
            if (counts[i] <= rank)
                continue;
            std::vector<int> ranks(counts.size(), 0);
            ranks[i] = rank;
            if (route_moves(cx, left, route, ranks, r, nullptr, work)) {
                out.push_back(r);
                --variants;
            }
        }
}

LeftToDo left_to_do(const SimLevel &lv, const SimState &s, const Grid &grid, long &work)
{
    LeftToDo left;
    left.groups = barrel_groups(s);
    for (int e = FIRST_END; e < POINT_RECORDS; ++e)
        left.needing[e] = point_in_play(s.pf.level.points[e]) && s.pf.level.points[e].barrels_left > 0;
    for (int k = 1; k <= PATH_KIND_LAST; ++k)
        left.kinds[k] = kind_movable(lv, grid, k);
    left.mark_contested(lv, grid, work);
    return left;
}

}  // namespace

int plan_to_go(const SimLevel &lv, const SimState &s, const std::vector<PlanMove> &plan)
{
    Context cx(lv, s, plan);
    long work = 0;
    return left_to_do(lv, s, cx.grid, work).of(lv, cx.grid, work);
}

std::vector<Repair> find_repairs(const SimLevel &lv, const SimState &s, const std::vector<PlanMove> &plan,
                                 const RepairLimits &lim, long &work)
{
    std::vector<Repair> out;
    Context cx(lv, s, plan);
    const Playfield &pf = s.pf;

    // Which barrels to reroute, and to which ends by when.
    std::vector<int> targets;
    bool wanted[POINT_RECORDS] = {};
    long deadline[POINT_RECORDS] = {};
    if (s.stop == STOP_TIMEOUT) {
        for (size_t id = 0; id < s.tracks.size(); ++id)
            if (s.tracks[id].fate == FATE_ROLLING)
                targets.push_back(static_cast<int>(id));
        wanted[s.stop_end] = true;
        deadline[s.stop_end] = s.tick;
    } else {
        if (s.stop == STOP_WASTED) {
            targets = s.culprits;
        } else if (s.stop == STOP_STARVED) {
            for (size_t id = 0; id < s.tracks.size(); ++id)
                if (s.tracks[id].fate != FATE_ARRIVED && s.tracks[id].fate != FATE_ROLLING)
                    targets.push_back(static_cast<int>(id));
        }
        for (int e = FIRST_END; e < POINT_RECORDS; ++e) {
            const Point &p = pf.level.points[e];
            if (!point_in_play(p) || p.barrels_left <= 0)
                continue;
            wanted[e] = true;
            deadline[e] = s.tick + std::max(0, p.time_left) + 1 +
                          static_cast<long>(p.barrels_left - 1) * std::max(0, p.d);
        }
    }
    if (targets.empty())
        return out;
    gather_uses(cx, targets);

    bool kinds[PATH_KIND_LAST + 1] = {};
    for (int k = 1; k <= PATH_KIND_LAST; ++k)
        kinds[k] = kind_movable(lv, cx.grid, k);
    const std::unique_ptr<ToGo> to_go(new ToGo(lv, cx.grid, wanted, kinds, work));

    const LeftToDo left = left_to_do(lv, s, cx.grid, work);
    std::set<uint64_t> seen;
    for (int id : targets) {
        RouteSearch rs(cx, s.tracks[id], lim, *to_go, kinds);
        std::copy(wanted, wanted + POINT_RECORDS, rs.wanted);
        std::copy(deadline, deadline + POINT_RECORDS, rs.end_deadline);
        rs.run();
        work += rs.nodes;
        std::vector<Repair> found;
        for (const Route &r : rs.routes)
            route_repairs(cx, left, r, lim, found, work);
        // A way whose cells the plan's later moves already give their paths
        // gets them too late (or it would not have failed): no repair.
        for (Repair &r : found)
            if (!r.moves.empty() && seen.insert(repair_key(r.moves)).second)
                out.push_back(r);
    }
    // What each repair leaves the barrels still to come to do.
    for (Repair &r : out) {
        Grid after;
        std::copy(&cx.grid[0][0], &cx.grid[0][0] + GRID_ROWS * GRID_COLS, &after[0][0]);
        for (const PlanMove &m : r.moves)
            std::swap(after[m.pick.row][m.pick.col], after[m.put.row][m.put.col]);
        r.to_go = left.of(lv, after, work);
    }
    std::stable_sort(out.begin(), out.end(), [](const Repair &a, const Repair &b) {
        const int ca = static_cast<int>(a.moves.size()) + a.to_go, cb = static_cast<int>(b.moves.size()) + b.to_go;
        if (ca != cb)
            return ca < cb;
        if (a.breaks != b.breaks)
            return a.breaks < b.breaks;
        if (a.moves.size() != b.moves.size())
            return a.moves.size() < b.moves.size();
        if (a.swaps != b.swaps)
            return a.swaps < b.swaps;
        return a.arrival < b.arrival;
    });
    return out;
}

std::vector<PlanMove> plan_with(const std::vector<PlanMove> &plan, const std::vector<PlanMove> &added,
                                size_t &first_changed)
{
    std::vector<PlanMove> out = plan;
    first_changed = out.size();
    auto touches = [](const PlanMove &a, const PlanMove &b) {
        return a.pick == b.pick || a.pick == b.put || a.put == b.pick || a.put == b.put;
    };
    for (const PlanMove &m : added) {
        size_t pos = 0;
        for (size_t i = 0; i < out.size(); ++i)
            if (touches(out[i], m))
                pos = i + 1;
        while (pos < out.size() && out[pos].deadline <= m.deadline)
            ++pos;
        out.insert(out.begin() + static_cast<long>(pos), m);
        first_changed = std::min(first_changed, pos);
    }
    return out;
}

}  // namespace kegway
