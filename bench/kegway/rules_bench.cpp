// One logic step of a level with 999 barrels, to be compared with the
// 16.7 ms between two ticks of the 60 Hz clock (four steps run in a tick
// while fast-forward is held).
#include <benchmark/benchmark.h>

#include "kegway/rules_hexgrid.h"
#include "kegway/rules.h"

using namespace kegway;

namespace {

enum { BARRELS = 999 };

// Per cent of a 60 Hz tick one iteration takes.
void report_share_of_tick(benchmark::State &state)
{
    state.counters["pct_of_tick"] = benchmark::Counter(
        state.iterations() / 6000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A level full of straight north-south paths, with starts and ends
// still working so every part of the step has something to do.
Level busy_level()
{
    Level lv;
    level_clear(lv);
    lv.barrel_speed = 0;
    for (int r = 0; r < GRID_ROWS; ++r)
        for (int c = 0; c < GRID_COLS; ++c)
            lv.grid[r][c].p = 7;
    for (int i = 0; i < FIRST_END; ++i) {
        lv.points[i] = Point{2 * i, 16, 100000, 1000, 5, 1, 0, 0, 0};
        lv.points[FIRST_END + i] = Point{2 * i + 1, 0, 100000, 1000, 5, 8, 0, 0, 0};
        lv.grid[0][2 * i + 1].f = CELL_END_BIT << i;
    }
    return lv;
}

// 999 rolling barrels, each far enough from the others that none collide:
// the steady cost of moving and checking them.
void BM_StepRolling999(benchmark::State &state)
{
    Playfield base;
    playfield_start(base, busy_level(), 0);
    for (int i = 0; i < BARRELS; ++i)
        base.barrels.push_back(Barrel{i % 40, 2 * (i / 40) - 40, 3, 0, 10, 0, 1});
    Playfield pf;
    const TickInput in = {cell_at(320, 240), false, false, false};
    for (auto _ : state) {
        state.PauseTiming();
        pf = base;
        state.ResumeTiming();
        rules_tick(pf, in, false);
        benchmark::DoNotOptimize(pf.barrels.size());
    }
    report_share_of_tick(state);
}
BENCHMARK(BM_StepRolling999);

// 999 barrels packed into the grid's cells, nearly all colliding at once:
// every pair is found, every barrel bursts and queues its sound and text.
void BM_StepBursting999(benchmark::State &state)
{
    Playfield base;
    playfield_start(base, busy_level(), 0);
    for (int i = 0; i < BARRELS; ++i) {
        const int cell = i % (GRID_COLS * GRID_ROWS);
        base.barrels.push_back(Barrel{cell % GRID_COLS, cell / GRID_COLS, 3, 0, (i * 11) % 60, 0, 1});
    }
    Playfield pf;
    const TickInput in = {cell_at(320, 240), false, false, false};
    for (auto _ : state) {
        state.PauseTiming();
        pf = base;
        state.ResumeTiming();
        rules_tick(pf, in, false);
        benchmark::DoNotOptimize(pf.score);
    }
    report_share_of_tick(state);
}
BENCHMARK(BM_StepBursting999);

}  // namespace

BENCHMARK_MAIN();
