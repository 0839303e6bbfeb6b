#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "timing.h"

TEST(Timing, TicksRaisedOnOneThreadAndTakenOnAnotherAreNeverLost)
{
    timing_reset();
    const int per_thread = 100000;
    std::thread raiser([&] {
        for (int i = 0; i < per_thread; i++)
            tick_handler();
    });
    int taken = 0;
    while (taken < per_thread) {
        if (timing.tick_count > 0) {
            timing.tick_count--;
            taken++;
        }
    }
    raiser.join();
    EXPECT_EQ(taken, per_thread);
    EXPECT_EQ(timing.tick_count, 0);
}

TEST(Timing, RegainingTheDisplayOwesTwoRepaints)
{
    timing_reset();
    switch_handler();
    EXPECT_EQ(timing.pages_to_refresh, 2);
}
