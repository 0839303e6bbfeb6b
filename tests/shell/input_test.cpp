// Which keys and buttons count as a choice and as leaving a screen: both
// Enter keys alike.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cerrno>
#include <cstdlib>

#include "input.h"

TEST(Input, BothEnterKeysChooseAndLeave)
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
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
        key[k.scancode] = 1;
        EXPECT_EQ(enter_down(), k.enter);
        EXPECT_EQ(choose_down(), k.choose);
        EXPECT_EQ(leave_down(), k.leave);
        key[k.scancode] = 0;
    }
    EXPECT_FALSE(leave_down());
    mouse_b = MOUSE_LEFT;
    EXPECT_TRUE(choose_down());
    EXPECT_TRUE(leave_down());
    mouse_b = MOUSE_RIGHT;
    EXPECT_FALSE(leave_down());
    mouse_b = 0;
}
