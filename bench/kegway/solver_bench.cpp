// The solver on every shipped level, with the work the editor's check gets
// ("10 s"): how long it takes (real and CPU time), whether it finds a plan,
// and its moves and slack beside those of the level's own solution. Then
// on 20 levels made at random from what the editor paints (seeded, so the
// same 20 every run): solved, proved unwinnable, or out of work.
//
//   kegway_solver_bench [--benchmark_filter=Random]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kegway/level.h"
#include "kegway/replay.h"
#include "kegway/rules.h"
#include "kegway/tools/level_measures.h"
#include "kegway/tools/solver.h"
#include "shell/random.h"
#include "shell/textfile.h"

using namespace kegway;

namespace {

enum {
    RANDOM_LEVELS = 20,
    RANDOM_SEED = 20240607,
    // Where random levels are laid: cells well inside the screen.
    AREA_COL_FIRST = 1, AREA_COL_LAST = 6,
    AREA_ROW_FIRST = 3, AREA_ROW_LAST = 13,
    ROUTE_CELLS_MIN = 3, ROUTE_CELLS_MAX = 8,
    DECOYS_MAX = 8,
    FIXED_MAX = 3
};

double seconds(long ticks) { return ticks / double(TICKS_PER_SECOND); }

void report(benchmark::State &state, const Level &level, const ReplayScript *shipped)
{
    SolvePlan plan;
    int outcome = SOLVE_SEARCHING;
    for (auto _ : state)
        outcome = solve_level(level, SOLVE_WORK_10S, plan);
    const bool found = outcome == SOLVE_FOUND;
    state.counters["found"] = found;
    state.counters["unwinnable"] = outcome == SOLVE_UNWINNABLE;
    state.counters["out_of_work"] = outcome == SOLVE_SEARCHING;
    if (found) {
        state.counters["moves"] = plan.moves;
        state.counters["slack_s"] = seconds(solution_slack(level, plan_script(plan)));
    }
    if (shipped) {
        state.counters["sol_moves"] = replay_run(level, *shipped, 0, REPLAY_TICK_LIMIT).moves;
        state.counters["sol_slack_s"] = seconds(solution_slack(level, *shipped));
    }
}

bool read_level(const std::string &path, Level &level)
{
    std::string text;
    return read_file_bounded(path, LEVEL_FILE_MAX, text) &&
           level_parse(text.data(), static_cast<long>(text.size()), LEVEL_GAME, level) == LEVEL_OK;
}

// ---- Random levels ----

struct Area {
    bool used[GRID_ROWS][GRID_COLS] = {};

    static bool inside(CellPos c)
    {
        return c.col >= AREA_COL_FIRST && c.col <= AREA_COL_LAST && c.row >= AREA_ROW_FIRST &&
               c.row <= AREA_ROW_LAST;
    }
    bool free(CellPos c) const { return inside(c) && !used[c.row][c.col]; }
    CellPos any_free(Random &rng) const
    {
        for (int tries = 0; tries < 500; ++tries) {
            const CellPos c{AREA_COL_FIRST + random_below(rng, AREA_COL_LAST - AREA_COL_FIRST + 1),
                            AREA_ROW_FIRST + random_below(rng, AREA_ROW_LAST - AREA_ROW_FIRST + 1)};
            if (free(c))
                return c;
        }
        return CellPos{-1, -1};
    }
};

// The path kind that joins two sides.
int kind_joining(int a, int b)
{
    for (int k = 1; k <= 9; ++k)
        if (path_exit(k, a) == b)
            return k;
    return 0;
}

// A level as a maker might sketch it in the editor: each start's barrels
// have a way to their own end, laid with path tiles (a few of them fixed
// under a bridge); then some of the way's paths are carried off or turned
// into others, loose paths and fixed cells are scattered about, and the
// clocks are set with some time to spare, or not quite enough.
Level random_level(uint32_t seed)
{
    Random rng;
    random_seed(rng, seed);
    Level level;
    level_clear(level);
    level.level_name = "Random " + std::to_string(seed);
    level.barrel_speed = 1 + random_below(rng, 3);
    level.barrel_speed_text = std::to_string(level.barrel_speed);
    Area area;
    std::vector<CellPos> laid;
    const int starts = 1 + random_below(rng, 2);
    for (int s = 0; s < starts; ++s) {
        // A way of at least a few cells from a start to its end, tried
        // afresh until one fits among what is laid already.
        struct Step {
            CellPos cell;
            int path;
        };
        std::vector<Step> way;
        CellPos start{-1, -1}, end{-1, -1};
        int start_side = 0, end_entry = 0;
        for (int attempt = 0; attempt < 50 && end.col < 0; ++attempt) {
            Area trial = area;
            way.clear();
            start = trial.any_free(rng);
            if (start.col < 0)
                break;
            trial.used[start.row][start.col] = true;
            start_side = random_below(rng, SIDES);
            int side = start_side;
            CellPos at = start;
            const int length = ROUTE_CELLS_MIN + random_below(rng, ROUTE_CELLS_MAX - ROUTE_CELLS_MIN + 1);
            for (int n = 0; n <= length; ++n) {
                const CellPos next = neighbour(at.col, at.row, side);
                if (!trial.free(next))
                    break;
                trial.used[next.row][next.col] = true;
                const int entry = opposite_side(side);
                if (n == length) {
                    end = next;
                    end_entry = entry;
                    break;
                }
                // On through a side a path kind joins to the entry, to a free cell.
                int exit = -1;
                for (int tries = 0; tries < 12 && exit < 0; ++tries) {
                    const int s2 = random_below(rng, SIDES);
                    if (kind_joining(entry, s2) && trial.free(neighbour(next.col, next.row, s2)))
                        exit = s2;
                }
                if (exit < 0)
                    break;
                way.push_back(Step{next, kind_joining(entry, exit)});
                at = next;
                side = exit;
            }
            if (end.col >= 0)
                area = trial;
        }
        if (end.col < 0)
            continue;
        for (const Step &st : way) {
            Cell &c = level.grid[st.cell.row][st.cell.col];
            c.p = st.path;
            if (random_below(rng, 6) == 0) {
                c.f |= CELL_FIXED;
                c.o = 1 + random_below(rng, 6);  // under a bridge
            } else {
                laid.push_back(st.cell);
            }
        }
        const int barrels = 1 + random_below(rng, 3);
        const int first = 240 + random_below(rng, 600), every = 300 + random_below(rng, 600);
        level.points[s] = Point{start.col, start.row, first, every, barrels, 1 << start_side, 0, 0, 0};
        level.grid[start.row][start.col].f |= CELL_START_BIT << s;
        // Rolling to the end, and some time to spare (or too little).
        const long travel = (14 + 64L * static_cast<long>(way.size() + 1)) * (level.barrel_speed + 1);
        const int spare = random_below(rng, 1350) - 600;
        const int end_first = static_cast<int>(first + travel + spare);
        level.points[FIRST_END + s] =
            Point{end.col, end.row, end_first, every + 200 + random_below(rng, 400), barrels, 1 << end_entry, 0, 0, 0};
        level.grid[end.row][end.col].f |= CELL_END_BIT << s;
    }
    // Carry some of the laid paths off, or turn them into other kinds.
    for (const CellPos c : laid) {
        Cell &cell = level.grid[c.row][c.col];
        const int roll = random_below(rng, 3);
        if (roll == 0) {
            const CellPos to = area.any_free(rng);
            if (to.col >= 0) {
                level.grid[to.row][to.col].p = cell.p;
                area.used[to.row][to.col] = true;
                cell.p = 0;
            }
        } else if (roll == 1) {
            const CellPos to = area.any_free(rng);
            if (to.col >= 0) {
                level.grid[to.row][to.col].p = cell.p;
                area.used[to.row][to.col] = true;
                cell.p = 1 + random_below(rng, 9);
            }
        }
    }
    const int decoys = random_below(rng, DECOYS_MAX + 1);
    for (int i = 0; i < decoys; ++i) {
        const CellPos c = area.any_free(rng);
        if (c.col < 0)
            break;
        level.grid[c.row][c.col].p = 1 + random_below(rng, 9);
        area.used[c.row][c.col] = true;
    }
    const int fixed = random_below(rng, FIXED_MAX + 1);
    for (int i = 0; i < fixed; ++i) {
        const CellPos c = area.any_free(rng);
        if (c.col < 0)
            break;
        level.grid[c.row][c.col].f |= CELL_FIXED;
        area.used[c.row][c.col] = true;
    }
    return level;
}

}  // namespace

int main(int argc, char **argv)
{
    const std::string sets[] = {"LEVELS01", "DEFLEVS"};
    std::vector<Level> levels;
    std::vector<ReplayScript> solutions;
    std::vector<std::string> names;
    for (const std::string &set : sets)
        for (int n = 1; n <= 30; ++n) {
            char file[32];
            std::snprintf(file, sizeof file, "/LEVEL%02d", n);
            const std::string base = std::string(LEVEL_SOURCES) + "/" + set + file;
            Level level;
            std::string script_text;
            ReplayScript script;
            if (!read_level(base + ".KWL", level) || !read_file_bounded(base + ".SOL", 1 << 20, script_text) ||
                replay_parse(script_text, script, nullptr) != 0)
                continue;
            levels.push_back(level);
            solutions.push_back(script);
            names.push_back("Shipped/" + set + file);
        }
    for (size_t i = 0; i < levels.size(); ++i)
        benchmark::RegisterBenchmark(names[i].c_str(),
                                     [&levels, &solutions, i](benchmark::State &s) {
                                         report(s, levels[i], &solutions[i]);
                                     })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    std::vector<Level> random_levels;
    for (int i = 0; i < RANDOM_LEVELS; ++i)
        random_levels.push_back(random_level(RANDOM_SEED + i));
    for (int i = 0; i < RANDOM_LEVELS; ++i)
        benchmark::RegisterBenchmark(("Random/" + std::to_string(RANDOM_SEED + i)).c_str(),
                                     [&random_levels, i](benchmark::State &s) {
                                         report(s, random_levels[i], nullptr);
                                     })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
