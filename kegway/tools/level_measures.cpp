/*
 * Judges how hard levels are by playing their recorded solutions through replay_run with the mouse
 * presses moved about. press_ticks takes the presses out of a script, spaced works out new ticks
 * for them, retimed writes those back, and wins plays the result. measure_level plays a solution
 * for its result, swaps and ideas, plays the level without input, then searches for the slack and
 * pace that still win and folds the figures into a difficulty. design_faults and order_faults play
 * nothing: they hold such measures, listed in level order, against fixed targets and return the
 * misses as text.
 */
#include "kegway/tools/level_measures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kegway/effects.h"
#include "kegway/rules_hexgrid.h"
#include "kegway/rules.h"

namespace kegway {

// Indexed by the IDEA_ numbers, which are also the bit positions in an `ideas` mask, so the order
// here must follow them.
const char *const IDEA_NAMES[IDEA_COUNT] = {
    "swap", "fixed", "bridge", "2ends", "turning", "2starts", "fast", "long", "switch",
};

namespace {

enum {
    NORMAL_SPEED = 3,     // a level's barrel speed unless it says otherwise
    FIRST_BRIDGE = 1,     // overlays 1-6 are bridges and tunnels a barrel rolls under
    LAST_BRIDGE = 6,
    DOUBLING_CELLS = 9,   // a barrel's value doubles for nine cells (512), then 1000, 2000, ...
    VALUE_STEP = 1000
};

bool in_play(const Point &p) { return p.x != -1 && in_grid(p.x, p.y); }

// Cells a barrel has crossed, from the value it brings to an end.
int cells_crossed(int value)
{
    // From 1000 on the value grows by 1000 a cell: 3000 gives 9 + 3 = 12. Below that each cell is
    // one halving, so 8 goes 4, 2, 1 and gives 3.
    if (value >= VALUE_STEP)
        return DOUBLING_CELLS + value / VALUE_STEP;
    int cells = 0;
    while (value > 1) {
        value /= 2;
        ++cells;
    }
    return cells;
}

int side_count(int a)
{
    int n = 0;
    for (int s = 0; s < SIDES; ++s)
        n += (a >> s) & 1;
    return n;
}

// What the solution's barrels meet on their way, tick by tick.
struct RouteWatch {
    bool rolled[GRID_ROWS][GRID_COLS] = {};    // a barrel has rolled on this cell's path
    bool switched[GRID_ROWS][GRID_COLS] = {};  // and the path changed after it
    int path[GRID_ROWS][GRID_COLS] = {};
    unsigned ideas = 0;
    int route = 0;

    explicit RouteWatch(const Level &level)
    {
        for (int r = 0; r < GRID_ROWS; ++r)
            for (int c = 0; c < GRID_COLS; ++c)
                path[r][c] = level.grid[r][c].p;
    }

    // Call it once per tick: the grid is compared with that of the call before. This comes before
    // the barrels are marked, so a changed path counts as switched when a barrel was on the cell
    // at an earlier call. Neither mark is ever cleared, and IDEA_SWITCH is set once a barrel is
    // found on a switched cell.
    void see(const Playfield &pf)
    {
        for (int r = 0; r < GRID_ROWS; ++r)
            for (int c = 0; c < GRID_COLS; ++c)
                if (pf.level.grid[r][c].p != path[r][c]) {
                    path[r][c] = pf.level.grid[r][c].p;
                    switched[r][c] = switched[r][c] || rolled[r][c];
                }
        const bool arrived =
            std::find(pf.effects.begin(), pf.effects.end(), EFFECT_ARRIVE) != pf.effects.end();
        for (const Barrel &b : pf.barrels) {
            // A barrel counts as arrived when its vanishing starts in a tick that also carries
            // EFFECT_ARRIVE; the longest route is kept.
            if (arrived && b.burst == VANISH_START)
                route = std::max(route, cells_crossed(b.value));
            if (b.burst != 0 || !in_grid(b.col, b.row))
                continue;
            const Cell &cell = pf.level.grid[b.row][b.col];
            if (cell.p == 0)
                continue;
            rolled[b.row][b.col] = true;
            if (switched[b.row][b.col])
                ideas |= 1u << IDEA_SWITCH;
            if (cell.f & CELL_FIXED)
                ideas |= 1u << IDEA_FIXED;
            if (cell.o >= FIRST_BRIDGE && cell.o <= LAST_BRIDGE)
                ideas |= 1u << IDEA_BRIDGE;
        }
    }
};

bool wins(const Level &level, const ReplayScript &solution, const std::vector<long> &ticks)
{
    return replay_run(level, retimed(solution, ticks), 0, MEASURE_TICK_LIMIT).outcome == LEVEL_WON;
}

// The last of `first`, `first + step`, ... (up to `limit`) from which on
// down every value keeps `holds` true; first - step when `first` fails.
template <class Holds>
long last_holding(long first, long step, long limit, Holds holds)
{
    // Walks upward and stops at the first failure, so a higher value that would hold again is not
    // found. With first 0, step 10 and a failure at 30 the answer is 20.
    long v = first;
    while (v <= limit && holds(v))
        v += step;
    return v - step;
}

bool survives_shifts(const Level &level, const ReplayScript &solution, const std::vector<long> &ticks)
{
    // `only` picks the one press to move; the value ticks.size() moves them all together.
    auto moved = [&](long by, size_t only) {
        std::vector<long> t = ticks;
        for (size_t i = 0; i < t.size(); ++i)
            if (only == t.size() || i == only)
                t[i] += by;
        // A press moved alone stays in its place among the others.
        if (only < t.size()) {
            // Keeps more than PRESS_HOLD ticks to the press on either side. The limit toward the
            // next press is applied last, so it decides where both cannot be met.
            if (only > 0)
                t[only] = std::max(t[only], t[only - 1] + PRESS_HOLD + 1);
            if (only + 1 < t.size())
                t[only] = std::min(t[only], t[only + 1] - PRESS_HOLD - 1);
        }
        for (long &v : t)
            v = std::max(v, 1L);
        return wins(level, solution, t);
    };
    // The presses moved together are tried at each shift in the range, 0 included; single presses,
    // below, just at the two extremes.
    for (long by = -SHIFT_EARLY; by <= SHIFT_LATE; ++by)
        if (!moved(by, ticks.size()))
            return false;
    for (size_t i = 0; i < ticks.size(); ++i)
        if (!moved(-SHIFT_EARLY, i) || !moved(SHIFT_LATE, i))
            return false;
    return true;
}

}  // namespace

std::vector<long> press_ticks(const ReplayScript &script)
{
    std::vector<long> ticks;
    bool down = false;
    for (const ReplayEvent &e : script.events) {
        if (e.kind != REPLAY_MOUSE)
            continue;
        // The change from up to down is a press; further lines while the button is held add none.
        if (e.down && !down)
            ticks.push_back(e.tick);
        down = e.down != 0;
    }
    return ticks;
}

// Moves each press to its tick in `ticks` and carries the lines after it, up to the next press, by
// the same shift: a press at 100 sent to 130 takes its release at 104 to 134. Lines before the
// first press stay put, presses beyond the end of `ticks` keep the last shift, and events other
// than the mouse are dropped.
ReplayScript retimed(const ReplayScript &script, const std::vector<long> &ticks)
{
    ReplayScript out;
    bool down = false;
    long shift = 0;
    size_t press = 0;
    for (const ReplayEvent &e : script.events) {
        if (e.kind != REPLAY_MOUSE)
            continue;
        if (e.down && !down && press < ticks.size())
            shift = ticks[press++] - e.tick;
        down = e.down != 0;
        ReplayEvent moved = e;
        moved.tick = std::max(1L, e.tick + shift);
        out.events.push_back(moved);
    }
    // A press moved past a later line would otherwise be undone by it.
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const ReplayEvent &a, const ReplayEvent &b) { return a.tick < b.tick; });
    return out;
}

// Each later press keeps its tick unless that comes too soon after the one before. Ticks 100, 105,
// 200 with delay 50, gap 20 and no swaps become 150, 170, 200, so waits in the solution soak up
// the delay. After a swap the gap is at least SWAP_LOCK_TIME.
std::vector<long> spaced(const std::vector<long> &ticks, const std::vector<bool> &swaps, long delay, long gap)
{
    std::vector<long> out;
    for (size_t i = 0; i < ticks.size(); ++i) {
        if (i == 0) {
            out.push_back(ticks[0] + delay);
            continue;
        }
        const long after = i - 1 < swaps.size() && swaps[i - 1] ? std::max(gap, long(SWAP_LOCK_TIME)) : gap;
        out.push_back(std::max(ticks[i], out.back() + after));
    }
    return out;
}

namespace {

// The solution played as written: which presses trade two paths (a swap
// starts the lock on the tick its press is taken), with `watch` seeing
// every tick too.
ReplayResult play_marking_swaps(const Level &level, const ReplayScript &solution, const std::vector<long> &ticks,
                                std::vector<bool> &swaps, const ReplayWatch &watch)
{
    swaps.assign(ticks.size(), false);
    return replay_run(level, retimed(solution, ticks), 0, MEASURE_TICK_LIMIT, [&](const Playfield &pf, long tick) {
        if (watch)
            watch(pf, tick);
        // A lock at its full time has just been set, so the swap belongs to the last press at or
        // before this tick: with presses at 10, 40 and 90, a lock seen at 41 marks swaps[1].
        if (pf.swap_lock == pf.swap_lock_time) {
            size_t press = 0;
            while (press + 1 < ticks.size() && ticks[press + 1] <= tick)
                ++press;
            swaps[press] = true;
        }
    });
}

long slack_of(const Level &level, const ReplayScript &solution, const std::vector<long> &ticks,
              const std::vector<bool> &swaps)
{
    // When even delay 0 fails, last_holding gives -SLACK_STEP, which is turned into -1. That can
    // happen to a winning solution, since its presses are still spread to CLICK_GAP.
    return std::max(-1L, last_holding(0, SLACK_STEP, SLACK_LIMIT, [&](long delay) {
                        return wins(level, solution, spaced(ticks, swaps, delay, CLICK_GAP));
                    }));
}

}  // namespace

long solution_slack(const Level &level, const ReplayScript &solution)
{
    const std::vector<long> ticks = press_ticks(solution);
    std::vector<bool> swaps;
    if (play_marking_swaps(level, solution, ticks, swaps, nullptr).outcome != LEVEL_WON || ticks.empty())
        return -1;
    return slack_of(level, solution, ticks, swaps);
}

LevelMeasures measure_level(const Level &level, const ReplayScript &solution)
{
    // Zeroed because 0 means "not seen" in first_out and first_lost, and because pace and shift_ok
    // are left as they are when the solution does not win.
    LevelMeasures m = {};
    const std::vector<long> ticks = press_ticks(solution);

    RouteWatch route(level);
    std::vector<bool> swaps;
    const ReplayResult r =
        play_marking_swaps(level, solution, ticks, swaps, [&](const Playfield &pf, long) { route.see(pf); });
    m.outcome = r.outcome;
    m.win_ticks = r.ticks;
    m.moves = r.moves;
    m.swaps = r.swaps;
    m.presses = r.presses;
    m.route = route.route;
    m.ideas = route.ideas;
    if (m.swaps > 0)
        m.ideas |= 1u << IDEA_SWAP;
    if (m.route >= LONG_ROUTE)
        m.ideas |= 1u << IDEA_LONG;

    int starts = 0, ends = 0;
    for (int i = 0; i < POINT_RECORDS; ++i) {
        const Point &p = level.points[i];
        if (!in_play(p))
            continue;
        // Records before FIRST_END are starts, the rest ends. A start is a turning one when `b` is
        // at least 2 and `a` has two or more side bits set.
        if (i < FIRST_END) {
            ++starts;
            if (p.b >= 2 && side_count(p.a) >= 2)
                m.ideas |= 1u << IDEA_TURNING;
        } else {
            ++ends;
        }
    }
    if (starts >= 2)
        m.ideas |= 1u << IDEA_TWO_STARTS;
    if (ends >= 2)
        m.ideas |= 1u << IDEA_TWO_ENDS;
    if (level.barrel_speed < NORMAL_SPEED)
        m.ideas |= 1u << IDEA_FAST;

    // Left alone: when the first barrel leaves and when the first is lost.
    replay_run(level, ReplayScript(), 0, MEASURE_TICK_LIMIT, [&](const Playfield &pf, long tick) {
        for (int e : pf.effects) {
            if (e == EFFECT_SPAWN && m.first_out == 0)
                m.first_out = tick;
            if ((e == EFFECT_BURST || e == EFFECT_LEVEL_LOST) && m.first_lost == 0)
                m.first_lost = tick;
        }
    });

    if (m.outcome == LEVEL_WON && !ticks.empty()) {
        m.slack = slack_of(level, solution, ticks, swaps);
        // The search starts at PACE_STEP, so a pace of 0 means that even this smallest gap loses.
        m.pace = last_holding(PACE_STEP, PACE_STEP, PACE_LIMIT,
                              [&](long gap) { return wins(level, solution, spaced(ticks, swaps, 0, gap)); });
        m.shift_ok = survives_shifts(level, solution, ticks);
    } else {
        m.slack = -1;
    }
    m.difficulty = difficulty_of(m);
    return m;
}

// Goes by the order of the list: if level 1 uses swap and level 2 uses swap and fixed, level 2 has
// fixed as new.
void mark_new_ideas(std::vector<LevelMeasures> &set)
{
    unsigned seen = 0;
    for (LevelMeasures &m : set) {
        m.new_ideas = m.ideas & ~seen;
        seen |= m.ideas;
    }
}

// Higher is harder. The last two terms shrink as the player gets more time: 6 moves, 2 swaps, 2
// ideas, 8 seconds of slack and a pace of 2 seconds give 6 + 2 + 2 + 20 / 10 + 4 / 2 = 14. A slack
// of -1 counts as 0, and a pace below PACE_STEP is raised to it, which keeps the division away
// from zero.
double difficulty_of(const LevelMeasures &m)
{
    int ideas = 0;
    for (int i = 0; i < IDEA_COUNT; ++i)
        ideas += (m.ideas >> i) & 1;
    const double slack = std::max(0.0, m.slack / double(TICKS_PER_SECOND));
    const double pace = std::max(long(PACE_STEP), m.pace) / double(TICKS_PER_SECOND);
    return m.moves + m.swaps + ideas + 20.0 / (slack + 2.0) + 4.0 / pace;
}

// Spearman's rank correlation between the values and their positions: 1 when they rise all the
// way, -1 when they fall, 0 for fewer than two values or when all are equal. Values 1, 3, 2 give
// 0.5.
double rank_correlation(const std::vector<double> &values)
{
    const size_t n = values.size();
    if (n < 2)
        return 0;
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
    std::vector<double> rank(n);
    for (size_t i = 0; i < n;) {
        // i to j becomes a run of equal values, which share the mean of the ranks they cover: 5,
        // 7, 7, 9 rank 1, 2.5, 2.5, 4. The sum of ranks is unchanged by this, so one mean serves
        // both sides below.
        size_t j = i;
        while (j + 1 < n && values[order[j + 1]] == values[order[i]])
            ++j;
        for (size_t k = i; k <= j; ++k)
            rank[order[k]] = (i + j) / 2.0 + 1;
        i = j + 1;
    }
    const double mean = (n + 1) / 2.0;
    double num = 0, den_a = 0, den_b = 0;
    for (size_t i = 0; i < n; ++i) {
        const double a = rank[i] - mean, b = (i + 1) - mean;
        num += a * b;
        den_a += a * a;
        den_b += b * b;
    }
    return den_a == 0 ? 0 : num / std::sqrt(den_a * den_b);
}

std::string idea_list(unsigned ideas)
{
    std::string s;
    for (int i = 0; i < IDEA_COUNT; ++i)
        if (ideas & (1u << i))
            s += (s.empty() ? "" : ",") + std::string(IDEA_NAMES[i]);
    return s.empty() ? "-" : s;
}

namespace {

// The design targets, in seconds where they are times.
const int FIRST_LEVELS = 5;         // a new player's first levels in the main set
const int TEACHING_LEVELS = 10;     // levels that bring the ideas in, one at a time
const double SLACK_FIRST = 8, SLACK_TEACHING = 5, SLACK_ANY = 3;
const double LOST_MAIN_TEACHING = 10, LOST_ANY = 8;
const double OUT_EARLIEST = 4, OUT_LATEST = 12;
const double PACE_MAIN_TEACHING = 1.5, PACE_ANY = 1;
const int OTHER_IDEAS_WHEN_NEW = 2; // a level bringing an idea uses at most this many others
const double RANK_AT_LEAST = 0.9;
const int LOOK_BACK = 5;            // no level easier than the easiest of this many before it
const double LAST_SHARE = 0.9;      // the last level is this close to the set's hardest

double seconds(long ticks) { return ticks / double(TICKS_PER_SECOND); }

int count_ideas(unsigned ideas)
{
    int n = 0;
    for (int i = 0; i < IDEA_COUNT; ++i)
        n += (ideas >> i) & 1;
    return n;
}

struct Faults {
    std::vector<std::string> list;
    void add(int level, const std::string &what, double value, const char *rel, double target)
    {
        char buf[160];
        std::snprintf(buf, sizeof buf, "level %d: %s %.2f, %s %.2f", level, what.c_str(), value, rel, target);
        list.push_back(buf);
    }
};

}  // namespace

std::vector<std::string> design_faults(const std::vector<LevelMeasures> &set, bool main_set)
{
    Faults f;
    double hardest = 0;
    std::vector<double> figures;
    unsigned seen = 0;
    for (size_t i = 0; i < set.size(); ++i) {
        const LevelMeasures &m = set[i];
        const int n = static_cast<int>(i) + 1;
        const bool first = main_set && n <= FIRST_LEVELS, teaching = n <= TEACHING_LEVELS;
        // A level that is not won adds no figure, and so the checks over the whole set are left
        // out further down.
        if (m.outcome != LEVEL_WON) {
            f.list.push_back("level " + std::to_string(n) + ": the solution does not win");
            continue;
        }
        const double slack = m.slack < 0 ? -1 : seconds(m.slack);
        const double slack_target = first ? SLACK_FIRST : teaching ? SLACK_TEACHING : SLACK_ANY;
        if (slack < slack_target)
            f.add(n, "first-press slack", slack, "below", slack_target);
        const double lost_target = main_set && teaching ? LOST_MAIN_TEACHING : LOST_ANY;
        if (m.first_lost != 0 && seconds(m.first_lost) < lost_target)
            f.add(n, "left alone, a barrel lost at", seconds(m.first_lost), "before", lost_target);
        // A first_out of 0 means that no barrel came out; it is reported as too early.
        if (m.first_out == 0 || seconds(m.first_out) < OUT_EARLIEST)
            f.add(n, "first barrel out at", seconds(m.first_out), "before", OUT_EARLIEST);
        else if (seconds(m.first_out) > OUT_LATEST)
            f.add(n, "first barrel out at", seconds(m.first_out), "after", OUT_LATEST);
        const double pace_target = main_set && teaching ? PACE_MAIN_TEACHING : PACE_ANY;
        if (seconds(m.pace) < pace_target)
            f.add(n, "pace", seconds(m.pace), "below", pace_target);
        if (!m.shift_ok)
            f.list.push_back("level " + std::to_string(n) + ": a press " + std::to_string(SHIFT_EARLY) +
                             " ticks early or " + std::to_string(SHIFT_LATE) + " late loses");
        // Worked out afresh from `ideas`, so mark_new_ideas need not have been run.
        const unsigned fresh = m.ideas & ~seen;
        seen |= m.ideas;
        if (teaching && count_ideas(fresh) > 1)
            f.list.push_back("level " + std::to_string(n) + ": brings " + idea_list(fresh) + " at once");
        if (teaching && fresh && count_ideas(m.ideas & ~fresh) > OTHER_IDEAS_WHEN_NEW)
            f.list.push_back("level " + std::to_string(n) + ": brings " + idea_list(fresh) + " beside " +
                             idea_list(m.ideas & ~fresh));
        if (i >= 1) {
            // Level 8 is held against levels 3 to 7 and misses when it is easier than each of
            // them; the early levels look back as far as level 1.
            const size_t from = i >= LOOK_BACK ? i - LOOK_BACK : 0;
            double easiest = set[from].difficulty;
            for (size_t k = from; k < i; ++k)
                easiest = std::min(easiest, set[k].difficulty);
            if (m.difficulty < easiest)
                f.add(n, "difficulty", m.difficulty, "below the easiest of the levels before it,", easiest);
        }
        hardest = std::max(hardest, m.difficulty);
        figures.push_back(m.difficulty);
    }
    if (figures.size() != set.size())
        return f.list;
    const double rank = rank_correlation(figures);
    if (rank < RANK_AT_LEAST)
        f.add(static_cast<int>(set.size()), "difficulty's rank correlation with level number", rank, "below",
              RANK_AT_LEAST);
    // With a hardest level of 20 the last one must reach 18.
    if (!set.empty() && set.back().difficulty < LAST_SHARE * hardest)
        f.add(static_cast<int>(set.size()), "difficulty of the last level", set.back().difficulty,
              "out of reach of the hardest,", hardest);
    return f.list;
}

std::vector<std::string> order_faults(const std::vector<LevelMeasures> &main_set,
                                      const std::vector<LevelMeasures> &night_set)
{
    Faults f;
    // The size tests also keep both indexes valid; with fewer than ten main levels or an empty
    // night set nothing is compared.
    if (main_set.size() >= TEACHING_LEVELS && !night_set.empty() &&
        night_set[0].difficulty < main_set[TEACHING_LEVELS - 1].difficulty)
        f.add(1, "the night set's difficulty", night_set[0].difficulty, "below the main set's tenth,",
              main_set[TEACHING_LEVELS - 1].difficulty);
    return f.list;
}

}  // namespace kegway
