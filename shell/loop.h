// The fixed-step loops every screen runs. Each takes its ticks from
// input_tick(), which sleeps until one is due and samples its input; after
// a stall at most CATCH_UP_TICKS are caught up (shell/timing.h). A screen
// draws at most one frame a tick, and none while it catches up, so a
// replay takes the same ticks and draws the same frames.
#pragma once

#include "shell/input.h"
#include "shell/quit.h"

// A screen with rules: `tick()` runs on every tick with that tick's input
// and returns false to end the screen; `frame()` draws once no further
// tick is due and returns false to end it.
template <class Tick, class Frame>
void loop_run(Tick &&tick, Frame &&frame)
{
    for (;;) {
        input_tick();
        if (!tick())
            return;
        if (input_ticks_due() == 0 && !frame())
            return;
    }
}

// A screen with nothing to draw between its ticks (the picture stays, or
// only the pointer moves): `tick()` on every tick until it returns false.
template <class Tick>
void loop_ticks(Tick &&tick)
{
    do
        input_tick();
    while (tick());
}

// A screen that reads its input once a frame: `frame(n)` runs with the n
// ticks taken since the last frame merged into `sampled` (input_frame) and
// returns false to end the screen.
template <class Frame>
void loop_frames(Frame &&frame)
{
    while (frame(input_frame())) {
    }
}

// Waits on a still screen until the quit request or `done()`, which is
// asked on the input already sampled, then after every tick, and may act
// on that input.
template <class Done>
void loop_wait(Done &&done)
{
    while (!quit_requested() && !done())
        input_tick();
}

// Holds the screen for `ticks` ticks, or until the quit request.
inline void loop_hold(int ticks)
{
    for (int i = 0; i < ticks && !quit_requested(); i++)
        input_tick();
}
