#include "shell/timing.h"

#include <allegro.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

Timing timing;

namespace {

// The timer callback runs on the library's timer thread (not in a signal
// handler), so it may take this lock to wake the main thread.
std::mutex tick_lock;
std::condition_variable tick_signal;
bool clock_on = false;

}  // namespace

void timing_reset()
{
    timing.tick_count = 0;
    timing.pages_to_refresh = 0;
    timing.ticks_seen = 0;
    timing.period_ms = 17;
}

void tick_handler()
{
    timing.tick_count++;
    {
        std::lock_guard<std::mutex> hold(tick_lock);
        timing.ticks_seen++;
    }
    tick_signal.notify_all();
}
END_OF_FUNCTION(tick_handler)

void switch_handler()
{
    timing.pages_to_refresh = 2;
}
END_OF_FUNCTION(switch_handler)

void clock_start(int period)
{
    LOCK_FUNCTION(tick_handler);
    timing.tick_count = 0;
    // The period counts the library's 1193181 Hz timer units.
    timing.period_ms = (int)((long long)period * 1000 / TIMERS_PER_SECOND) + 1;
    clock_on = install_int_ex(tick_handler, period) == 0;
}

void clock_stop()
{
    remove_int(tick_handler);
    clock_on = false;
}

bool clock_running()
{
    return clock_on;
}

void idle_rest()
{
    std::unique_lock<std::mutex> hold(tick_lock);
    const unsigned seen = timing.ticks_seen;
    tick_signal.wait_for(hold, std::chrono::milliseconds(timing.period_ms),
                         [&] { return timing.ticks_seen != seen; });
}

void wait_for_tick()
{
    while (timing.tick_count <= 0)
        idle_rest();
}

int ticks_due_capped()
{
    int due = timing.tick_count.load();
    // The timer thread may raise the count meanwhile: only ever lower it to the cap.
    while (due > CATCH_UP_TICKS && !timing.tick_count.compare_exchange_weak(due, CATCH_UP_TICKS)) {
    }
    return std::clamp(due, 0, (int)CATCH_UP_TICKS);
}
