// The share of one clock tick that a benchmarked operation takes, printed
// as a plain percentage in the benchmark's label ("12.50% of a tick").
// Measured as thread CPU time inside the timed region, so work done while
// the benchmark's timing is paused stays out of it.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <string>

struct TickShare {
    double seconds = 0, since = 0;
    static double now()
    {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec + t.tv_nsec / 1e9;
    }
    void start() { since = now(); }
    void stop() { seconds += now() - since; }
};

// Sets the label to the percentage, after `prefix` when there is one.
inline void report_tick_percent(benchmark::State &state, const TickShare &share, double tick_seconds,
                                const std::string &prefix = "")
{
    double pct = state.iterations() ? 100.0 * share.seconds / state.iterations() / tick_seconds : 0.0;
    char text[48];
    std::snprintf(text, sizeof text, "%.2f%% of a tick", pct);
    state.SetLabel(prefix.empty() ? text : prefix + ", " + text);
}
