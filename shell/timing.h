// The fixed-rate tick clock and the display-switch notice. Every loop of
// every screen waits here: wait_for_tick() and idle_rest() block until the
// timer thread raises the next tick (a condition variable, no polling), so
// game logic runs a whole number of ticks per frame, a frame is drawn at
// most once a tick, and a screen with nothing to do only wakes once a tick
// to sample input.
#pragma once

#include <atomic>

// Timer periods as the library counts them (BPS_TO_TIMER).
enum { TICKS_60HZ = 19886, TICKS_100HZ = 11931 };
// The most ticks a loop catches up after a stall (the window dragged, the
// machine suspended): half a second at 60 Hz. Older ones are dropped, so a
// game never races through seconds of play the player did not see.
enum { CATCH_UP_TICKS = 30 };

struct Timing {
    std::atomic<int> tick_count{0};       // raised by the timer thread, lowered by the loops
    std::atomic<int> pages_to_refresh{0}; // full repaints owed after a switch back
    std::atomic<unsigned> ticks_seen{0};  // every tick ever raised; only ever grows
    int period_ms = 17;                   // longest sleep of idle_rest, one tick of the clock
};

extern Timing timing;

void timing_reset();

void tick_handler();
void switch_handler();

// Clears tick_count and starts raising it every `period` (TICKS_60HZ...).
void clock_start(int period);
void clock_stop();
bool clock_running();

// What every waiting loop calls between polls of input: sleeps until the
// clock raises its next tick (or one tick's time passes when the clock is
// not running), so a wait polls at the tick rate instead of spinning.
void idle_rest();

// Sleeps until at least one tick is due (tick_count above 0).
void wait_for_tick();
// The ticks due now, at most CATCH_UP_TICKS: any beyond are dropped.
int ticks_due_capped();
