/*
 * Checks the tick counter and the repaint count held in the shared timing object, which is why
 * timing_reset comes before each scenario. Ticks are raised through tick_handler and taken by
 * lowering tick_count directly, while ticks_due_capped is checked for both its result and the
 * count it leaves.
 */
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
        // Only this thread lowers the count, so a positive value cannot vanish before the
        // decrement. A lost raise would keep the loop from ending.
        if (timing.tick_count > 0) {
            timing.tick_count--;
            taken++;
        }
    }
    raiser.join();
    EXPECT_EQ(taken, per_thread);
    EXPECT_EQ(timing.tick_count, 0);
}

TEST(Timing, AStallIsCaughtUpByAtMostTheCap)
{
    struct Case {
        int count, due, left;
    } cases[] = {
        {-1, 0, -1}, {0, 0, 0}, {1, 1, 1}, {CATCH_UP_TICKS, CATCH_UP_TICKS, CATCH_UP_TICKS},
        {CATCH_UP_TICKS + 1, CATCH_UP_TICKS, CATCH_UP_TICKS}, {100000, CATCH_UP_TICKS, CATCH_UP_TICKS},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        timing_reset();
        timing.tick_count = c.count;
        EXPECT_EQ(ticks_due_capped(), c.due);
        EXPECT_EQ(timing.tick_count, c.left);
    }
}

TEST(Timing, RegainingTheDisplayOwesTwoRepaints)
{
    timing_reset();
    switch_handler();
    EXPECT_EQ(timing.pages_to_refresh, 2);
}
