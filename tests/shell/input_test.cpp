// Which keys and buttons of a tick's sample count as a choice and as
// leaving a screen (both Enter keys alike), and the edge latch.
#include <gtest/gtest.h>

#include <allegro.h>

#include "input.h"

// The checks write the global sample directly and then ask the key and button queries about it, so
// no real input is polled. The latch check uses no global, only its own Latch fed a row of
// samples.
TEST(Input, BothEnterKeysChooseAndLeave)
{
    struct Case {
        int scancode;
        bool enter, choose, leave;
    } cases[] = {
        {KEY_ENTER, true, true, true},   {KEY_ENTER_PAD, true, true, true},
        {KEY_SPACE, false, true, true},  {KEY_ESC, false, false, true},
        {KEY_A, false, false, false},    {KEY_BACKSPACE, false, false, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.scancode);
        // A fresh sample for each case, or the key of the case before would still count as held.
        sampled = InputSample{};
        sampled.keys[k.scancode] = true;
        EXPECT_EQ(enter_down(), k.enter);
        EXPECT_EQ(choose_down(), k.choose);
        EXPECT_EQ(leave_down(), k.leave);
    }
    sampled = InputSample{};
    EXPECT_FALSE(leave_down());
    sampled.buttons = MOUSE_LEFT;
    EXPECT_TRUE(choose_down());
    EXPECT_TRUE(leave_down());
    // Assignment drops the left button, so the right one is tested alone.
    sampled.buttons = MOUSE_RIGHT;
    EXPECT_FALSE(leave_down());
    sampled = InputSample{};
}

TEST(Latch, ActsOnceAPressAndAgainOnlyAfterARelease)
{
    Latch latch;
    const bool samples[] = {false, true, true, false, true, false, false, true};
    // Samples 1 and 2 are one held press and act once; the release at 3 lets 4 act again.
    const bool acts[] = {false, true, false, false, true, false, false, true};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(latch_press(latch, samples[i]), acts[i]) << "sample " << i;
}
