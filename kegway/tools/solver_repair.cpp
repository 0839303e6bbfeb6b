// Repairs for a plan that loses a barrel: other ways for that barrel to an
// end that still needs barrels, each cell on the way either kept as the
// plan leaves it or given another path kind, and for every such cell a
// move that brings a path of that kind from somewhere else (two cells on
// the way that need each other's paths trade them in one swap). A move
// waits until barrels that still need the old paths have rolled over
// them; one whose waiting would come too late is not offered.
#include <algorithm>
#include <cstdint>
#include <set>

#include "kegway/tools/solver_parts.h"

namespace kegway {

namespace {

enum {
    VANISH_MOTIONS = 4,    // a barrel taken in stays in its end cell this long
    BURST_MOTIONS = 31,    // a burst one in its cell this long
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
    int changes;
};

bool point_in_play(const Point &p) { return p.x != -1 && in_grid(p.x, p.y); }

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

// The ways one barrel could roll to an end that wants it.
struct RouteSearch {
    const Context &cx;
    const Track &barrel;
    const RepairLimits &lim;
    long nodes = 0;
    bool wanted[POINT_RECORDS] = {};
    long end_deadline[POINT_RECORDS] = {};
    bool kind_movable[PATH_KIND_LAST + 1] = {};
    bool visited[GRID_ROWS][GRID_COLS] = {};
    std::vector<Step> steps;
    int changes = 0;
    std::vector<Route> routes;

    RouteSearch(const Context &c, const Track &b, const RepairLimits &l) : cx(c), barrel(b), lim(l)
    {
        const SimLevel &lv = cx.lv;
        for (int r = 0; r < GRID_ROWS; ++r)
            for (int col = 0; col < GRID_COLS; ++col) {
                const int p = cx.grid[r][col];
                if (lv.movable[r][col] && p >= 1 && p <= PATH_KIND_LAST)
                    kind_movable[p] = true;
            }
    }

    bool changeable(CellPos c) const { return cx.lv.movable[c.row][c.col] && !marker_cell(cx.lv, c); }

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
                routes.push_back(Route{steps, t, changes});
            return;
        }
        visited[at.row][at.col] = true;
        if (through >= 0) {
            steps.push_back(Step{at, t, entry, through, false, p, p});
            walk(neighbour(at.col, at.row, through), opposite_side(through), k + 1);
            steps.pop_back();
        }
        if (changes < lim.max_changes && changeable(at) && t >= cx.earliest_put(changes, t)) {
            for (int kind = 1; kind <= PATH_KIND_LAST; ++kind) {
                const int exit = path_exit(kind, entry);
                if (kind == p || exit < 0 || !kind_movable[kind])
                    continue;
                steps.push_back(Step{at, t, entry, exit, true, kind, p});
                ++changes;
                walk(neighbour(at.col, at.row, exit), opposite_side(exit), k + 1);
                --changes;
                steps.pop_back();
            }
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
    bool swap;
};

bool before(const Source &a, const Source &b)
{
    if (a.fit.breaks != b.fit.breaks)
        return a.fit.breaks < b.fit.breaks;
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

// The move sets that make one route.
void route_repairs(const Context &cx, const Route &route, const RepairLimits &lim, std::vector<Repair> &out)
{
    const SimLevel &lv = cx.lv;
    bool on_route[GRID_ROWS][GRID_COLS] = {};
    for (const Step &st : route.steps)
        on_route[st.cell.row][st.cell.col] = true;
    std::vector<const Step *> needed;
    for (const Step &st : route.steps)
        if (st.change)
            needed.push_back(&st);

    Repair base;
    base.swaps = 0;
    base.breaks = 0;
    base.arrival = route.arrival;
    // Two cells on the way that hold each other's paths trade them.
    std::vector<bool> paired(needed.size(), false);
    for (size_t i = 0; i < needed.size(); ++i)
        for (size_t j = i + 1; j < needed.size() && !paired[i]; ++j) {
            const Step &a = *needed[i], &b = *needed[j];
            if (paired[j] || a.old != b.kind || b.old != a.kind)
                continue;
            Fit fit;
            fit_cell(cx, a.cell, a.kind, a.enter, fit);
            fit_cell(cx, b.cell, b.kind, a.enter, fit);
            if (fit.not_before > a.enter)
                continue;
            paired[i] = paired[j] = true;
            base.moves.push_back(PlanMove{b.cell, a.cell, fit.not_before, a.enter});
            base.swaps += 1;
            base.breaks += fit.breaks;
        }

    // Every other cell takes its path from a cell off the way; the
    // candidates for each, best first.
    std::vector<size_t> singles;
    std::vector<std::vector<Source>> choices;
    for (size_t i = 0; i < needed.size(); ++i) {
        if (paired[i])
            continue;
        const Step &st = *needed[i];
        std::vector<Source> found;
        for (int r = 0; r < GRID_ROWS; ++r)
            for (int c = 0; c < GRID_COLS; ++c) {
                const CellPos y{c, r};
                if (cx.grid[r][c] != st.kind || !lv.movable[r][c] || on_route[r][c])
                    continue;
                // A path left on a start or end cell would take barrels on.
                if (marker_cell(lv, y) && st.old != 0)
                    continue;
                Fit fit;
                fit_cell(cx, st.cell, st.kind, st.enter, fit);
                fit_cell(cx, y, st.old, st.enter, fit);
                if (fit.not_before > st.enter)
                    continue;
                found.push_back(Source{y, fit, st.old != 0});
            }
        if (found.empty())
            return;
        std::sort(found.begin(), found.end(), before);
        singles.push_back(i);
        choices.push_back(found);
    }

    // The best source for each, then variants with one cell's next best.
    auto build = [&](size_t varied, size_t rank) {
        Repair r = base;
        std::set<std::pair<int, int>> taken;
        for (size_t k = 0; k < singles.size(); ++k) {
            const Step &st = *needed[singles[k]];
            size_t want = k == varied ? rank : 0;
            const Source *pick = nullptr;
            for (const Source &src : choices[k]) {
                if (taken.count({src.cell.col, src.cell.row}))
                    continue;
                if (want == 0) {
                    pick = &src;
                    break;
                }
                --want;
            }
            if (!pick)
                return;
            taken.insert({pick->cell.col, pick->cell.row});
            r.moves.push_back(PlanMove{pick->cell, st.cell, pick->fit.not_before, st.enter});
            r.swaps += pick->swap;
            r.breaks += pick->fit.breaks;
        }
        std::sort(r.moves.begin(), r.moves.end(),
                  [](const PlanMove &a, const PlanMove &b) { return a.deadline < b.deadline; });
        out.push_back(r);
    };
    build(singles.size(), 0);
    int variants = lim.source_choices - 1;
    for (size_t rank = 1; variants > 0 && rank < 4; ++rank)
        for (size_t k = 0; k < singles.size() && variants > 0; ++k)
            if (choices[k].size() > rank) {
                build(k, rank);
                --variants;
            }
}

}  // namespace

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

    std::set<uint64_t> seen;
    for (int id : targets) {
        RouteSearch rs(cx, s.tracks[id], lim);
        std::copy(wanted, wanted + POINT_RECORDS, rs.wanted);
        std::copy(deadline, deadline + POINT_RECORDS, rs.end_deadline);
        rs.run();
        work += rs.nodes;
        std::vector<Repair> found;
        for (const Route &r : rs.routes)
            route_repairs(cx, r, lim, found);
        for (Repair &r : found)
            if (seen.insert(repair_key(r.moves)).second)
                out.push_back(r);
    }
    std::stable_sort(out.begin(), out.end(), [](const Repair &a, const Repair &b) {
        const int ca = static_cast<int>(a.moves.size()) + a.breaks, cb = static_cast<int>(b.moves.size()) + b.breaks;
        if (ca != cb)
            return ca < cb;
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
