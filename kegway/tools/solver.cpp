// The search: depth first over plans, deepening. A plan is played until
// it loses a barrel (or an end's clock runs out); the repairs for that
// failure, best first, each make a longer plan that is played again from
// the last state the two share. A pass follows only plans whose moves and
// estimated moves still to come fit its cap, and plans no shorter than the
// best one found are not followed further; each pass allows one move more
// until one finds a plan, and a wider pass then looks for a shorter one.
#include "kegway/tools/solver.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <unordered_set>

#include "kegway/tools/level_measures.h"
#include "kegway/tools/solver_parts.h"

namespace kegway {

namespace {

enum {
    MOVES_MAX = 40  // longer plans are not followed
};

// Every pass follows plans whose moves, with what the plan still leaves
// to do (the estimate), stay within its cap; each pass allows one more.
struct Limits {
    size_t width;  // repairs tried at each step
    RepairLimits repair;
};
const Limits NARROW = {10, {8, 2, 12000}};
// Once the narrow search has found a plan, or has found none however far
// it deepened, a wider one: more repairs a step, more sources for each.
const Limits WIDE = {24, {10, 4, 24000}};

// The wider search for a shorter plan allows this many moves more than
// the plan found to plans and their estimates, and at most this many times
// the work that found the plan (at least IMPROVE_MIN).
const int IMPROVE_CAP = 3;
const long IMPROVE_FACTOR = 3, IMPROVE_MIN = 2000000;

enum Phase { PHASE_DEEPEN, PHASE_WIDEN, PHASE_IMPROVE };

struct Node {
    std::vector<PlanMove> moves;
    std::vector<SimSnapshot> after;  // the state after each move's last press
};

struct Frame {
    Node node;
    std::vector<Repair> repairs;
    size_t next = 0;
};

uint64_t plan_key(const std::vector<PlanMove> &moves)
{
    uint64_t h = 1469598103934665603ull;
    for (const PlanMove &m : moves)
        for (long v : {long(m.pick.col), long(m.pick.row), long(m.put.col), long(m.put.row), m.not_before}) {
            h ^= static_cast<uint64_t>(v);
            h *= 1099511628211ull;
        }
    return h;
}

}  // namespace

struct SolveSearch {
    SimLevel lv;
    int state = SOLVE_SEARCHING;
    long work = 0;
    int phase = PHASE_DEEPEN;
    Limits limits = NARROW;
    bool started = false;
    int cap = 0;
    int first_cap = 0;
    long improve_until = 0;
    SimSnapshot initial;
    std::shared_ptr<SimState> root_end;
    std::vector<Frame> stack;
    std::unordered_set<uint64_t> seen;
    bool have_plan = false;
    SolvePlan best;
};

namespace {

ReplayScript script_of(const std::vector<PlanClick> &clicks)
{
    ReplayScript s;
    for (const PlanClick &c : clicks) {
        s.events.push_back(ReplayEvent{c.tick, REPLAY_MOUSE, c.x, c.y, 1});
        s.events.push_back(ReplayEvent{c.tick + 1, REPLAY_MOUSE, c.x, c.y, 0});
    }
    return s;
}

std::vector<PlanClick> clicks_of(const std::vector<Press> &presses)
{
    const ClickMap &map = click_map();
    std::vector<PlanClick> clicks;
    for (const Press &p : presses)
        clicks.push_back(PlanClick{p.tick, map.x[p.cell.row][p.cell.col], map.y[p.cell.row][p.cell.col], p.swap});
    return clicks;
}

bool wins(SolveSearch &s, const std::vector<PlanClick> &clicks)
{
    const ReplayResult r = replay_run(s.lv.level, script_of(clicks), 0, s.lv.horizon);
    s.work += r.ticks;
    return r.outcome == LEVEL_WON;
}

// The presses with the first `delay` ticks later, each later one kept a
// second after the one before (the lock's two after a swap), none earlier
// than planned: how a slower player would follow the plan.
std::vector<PlanClick> delayed(const std::vector<PlanClick> &clicks, long delay)
{
    std::vector<PlanClick> out = clicks;
    for (size_t i = 0; i < out.size(); ++i) {
        if (i == 0) {
            out[i].tick += delay;
            continue;
        }
        const long gap = out[i - 1].swap ? long(SWAP_LOCK_TIME) : long(CLICK_GAP);
        out[i].tick = std::max(clicks[i].tick, out[i - 1].tick + gap);
    }
    return out;
}

// How long the first press can wait, in SLACK_STEP ticks up to SLACK_LIMIT.
long slack_of(SolveSearch &s, const std::vector<PlanClick> &clicks)
{
    if (clicks.empty())
        return SLACK_LIMIT;
    long good = 0, bad = -1;
    for (long d = SLACK_STEP; d <= SLACK_LIMIT; d *= 2) {
        if (!wins(s, delayed(clicks, d))) {
            bad = d;
            break;
        }
        good = d;
    }
    if (bad < 0) {
        if (wins(s, delayed(clicks, SLACK_LIMIT)))
            return SLACK_LIMIT;
        bad = SLACK_LIMIT;
    }
    while (bad - good > SLACK_STEP) {
        const long mid = good + (bad - good) / 2 / SLACK_STEP * SLACK_STEP;
        if (mid <= good)
            break;
        if (wins(s, delayed(clicks, mid)))
            good = mid;
        else
            bad = mid;
    }
    return good;
}

// A plan that won its simulation: kept when it is shorter than the best,
// or as short with more slack, and when it wins played through the rules.
void consider(SolveSearch &s, const SimState &end)
{
    const int moves = static_cast<int>(end.presses.size() / 2);
    if (s.have_plan && moves > s.best.moves)
        return;
    SolvePlan plan;
    plan.clicks = clicks_of(end.presses);
    plan.moves = moves;
    plan.swaps = 0;
    for (const PlanClick &c : plan.clicks)
        plan.swaps += c.swap;
    if (!wins(s, plan.clicks))
        return;
    plan.slack = slack_of(s, plan.clicks);
    if (s.have_plan && moves == s.best.moves && plan.slack <= s.best.slack)
        return;
    s.best = plan;
    s.have_plan = true;
}

void push_frame(SolveSearch &s, Node node, const SimState &end)
{
    Frame f;
    f.repairs = find_repairs(s.lv, end, node.moves, s.limits.repair, s.work);
    // Only what fits the pass's cap, the most promising first.
    const size_t moves = node.moves.size();
    f.repairs.erase(std::remove_if(f.repairs.begin(), f.repairs.end(),
                                   [&](const Repair &r) { return int(moves + r.moves.size()) + r.to_go > s.cap; }),
                    f.repairs.end());
    if (f.repairs.size() > s.limits.width)
        f.repairs.resize(s.limits.width);
    if (f.repairs.empty())
        return;
    f.node = std::move(node);
    s.stack.push_back(std::move(f));
}

// The first pass plays the level without a move; its cap is what the
// level is estimated to need.
void begin_search(SolveSearch &s)
{
    s.started = true;
    s.root_end = std::make_shared<SimState>(*s.initial);
    sim_run(s.lv, *s.root_end, {}, s.work, nullptr);
    if (s.root_end->stop == STOP_WON) {
        consider(s, *s.root_end);
        if (s.have_plan) {
            s.state = SOLVE_FOUND;
            return;
        }
    }
    s.first_cap = std::max(1, plan_to_go(s.lv, *s.root_end, {}));
    s.cap = s.first_cap;
    s.seen.clear();
    push_frame(s, Node(), *s.root_end);
}

void begin_pass(SolveSearch &s, int cap)
{
    s.cap = cap;
    s.seen.clear();
    s.stack.clear();
    push_frame(s, Node(), *s.root_end);
}

// A pass that found a plan ends the deepening: a wider pass then looks
// for a shorter one, within its share of work. One that found none
// allows a move more; past the longest plan followed the search widens
// once, then gives up.
void end_pass(SolveSearch &s)
{
    if (s.have_plan) {
        if (s.phase == PHASE_IMPROVE || s.best.moves <= 1) {
            s.state = SOLVE_FOUND;
            return;
        }
        s.phase = PHASE_IMPROVE;
        s.limits = WIDE;
        s.improve_until = s.work + std::max(IMPROVE_MIN, s.work * IMPROVE_FACTOR);
        begin_pass(s, s.best.moves + IMPROVE_CAP);
    } else if (s.cap < MOVES_MAX) {
        begin_pass(s, s.cap + 1);
    } else if (s.phase == PHASE_DEEPEN) {
        s.phase = PHASE_WIDEN;
        s.limits = WIDE;
        begin_pass(s, s.first_cap);
    } else {
        s.state = SOLVE_NOT_FOUND;
    }
}

// One repair of the frame on top of the stack, played.
void try_next(SolveSearch &s)
{
    Frame &f = s.stack.back();
    if (f.next >= f.repairs.size()) {
        s.stack.pop_back();
        return;
    }
    const Repair &r = f.repairs[f.next++];
    Node child;
    size_t first = 0;
    child.moves = plan_with(f.node.moves, r.moves, first);
    if (child.moves.size() > MOVES_MAX || (s.have_plan && int(child.moves.size()) > s.best.moves))
        return;
    if (!s.seen.insert(plan_key(child.moves)).second)
        return;
    const size_t from = std::min(first, f.node.after.size());
    SimState st = from == 0 ? *s.initial : *f.node.after[from - 1];
    child.after.assign(f.node.after.begin(), f.node.after.begin() + static_cast<long>(from));
    sim_run(s.lv, st, child.moves, s.work, &child.after);
    if (st.stop == STOP_WON) {
        consider(s, st);
        return;
    }
    if (s.have_plan && int(child.moves.size()) >= s.best.moves)
        return;
    push_frame(s, std::move(child), st);
}

}  // namespace

void solver_start(Solver &solver, const Level &level)
{
    solver.search = std::make_shared<SolveSearch>();
    SolveSearch &s = *solver.search;
    sim_level_init(s.lv, level);
    if (level_cannot_be_won(level)) {
        s.state = SOLVE_UNWINNABLE;
        return;
    }
    auto initial = std::make_shared<SimState>();
    sim_begin(s.lv, *initial);
    s.initial = initial;
}

int solver_run(Solver &solver, long work)
{
    SolveSearch &s = *solver.search;
    const long until = s.work + work;
    if (s.state == SOLVE_SEARCHING && !s.started)
        begin_search(s);
    while (s.state == SOLVE_SEARCHING && s.work < until) {
        if (s.phase == PHASE_IMPROVE && s.work >= s.improve_until)
            s.state = SOLVE_FOUND;
        else if (s.stack.empty())
            end_pass(s);
        else
            try_next(s);
    }
    return s.state;
}

int solver_state(const Solver &solver) { return solver.search->state; }

long solver_work(const Solver &solver) { return solver.search->work; }

bool solver_plan(const Solver &solver, SolvePlan &out)
{
    if (!solver.search->have_plan)
        return false;
    out = solver.search->best;
    return true;
}

int solve_level(const Level &level, long work, SolvePlan &plan)
{
    Solver solver;
    solver_start(solver, level);
    const int state = solver_run(solver, work);
    solver_plan(solver, plan);
    return state;
}

ReplayScript plan_script(const SolvePlan &plan) { return script_of(plan.clicks); }

std::string plan_text(const SolvePlan &plan, const std::string &level_name)
{
    char line[128];
    std::string text = "# " + level_name + "\n";
    std::snprintf(line, sizeof line, "# %d moves (%d swaps); the first press can wait %.1f s\n", plan.moves,
                  plan.swaps, plan.slack / double(TICKS_PER_SECOND));
    text += line;
    for (const PlanClick &c : plan.clicks) {
        std::snprintf(line, sizeof line, "%ld click %d %d%s\n", c.tick, c.x, c.y, c.swap ? "   # swap" : "");
        text += line;
    }
    return text;
}

}  // namespace kegway
