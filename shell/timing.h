// The fixed-rate tick clock and the display-switch notice.
#pragma once

#include <atomic>

// Timer periods as the library counts them (BPS_TO_TIMER).
enum { TICKS_60HZ = 19886, TICKS_100HZ = 11931 };

struct Timing {
    std::atomic<int> tick_count{0};       // raised by the timer thread
    std::atomic<int> pages_to_refresh{0}; // full repaints owed after a switch back
};

extern Timing timing;

void timing_reset();

void tick_handler();
void switch_handler();

// Clears tick_count and starts raising it every `period` (TICKS_60HZ...).
void clock_start(int period);
void clock_stop();

// What every waiting loop calls between polls, so waits do not spin.
void idle_rest();

// Waits until at least one tick is due.
void wait_for_tick();
