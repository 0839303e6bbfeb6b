// The screens' fixed-step loops, fed from a replayed recording: which tick
// each call sees, and when a frame is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loop.h"
#include "system.h"
#include "temp_folder.h"

namespace {

const char PROGRAM[] = "Loop test";

// A fast replay of samples whose pointer x is the tick's number, with the
// given ticks due after each and the given buttons.
struct Replay {
    TempFolder folder{"loop_test"};

    Replay(const std::vector<int> &due, const std::vector<int> &buttons = {})
    {
        Recording r;
        r.program = PROGRAM;
        for (size_t i = 0; i < due.size(); i++) {
            InputSample s;
            s.mouse_x = (int)i;
            s.due = due[i];
            s.buttons = i < buttons.size() ? buttons[i] : 0;
            r.ticks.push_back(s);
        }
        const std::string path = folder.file("loop.rec"), text = recording_text(r);
        EXPECT_EQ(write_file_atomic(path, text.data(), (long)text.size()), 0);
        std::string replay = path;
        char arg0[] = "test", arg1[] = "-replay", arg3[] = "-fast";
        char *argv[] = {arg0, arg1, replay.data(), arg3};
        EXPECT_EQ(input_session_open(4, argv, PROGRAM), 0);
    }
    ~Replay()
    {
        input_session_close();
        sampled = InputSample{};
    }
};

}  // namespace

TEST(Loop, EveryTickRunsAndAFrameIsDrawnOnlyOnceCaughtUp)
{
    Replay replay({0, 2, 1, 0, 0, 1, 0});
    std::vector<int> ticks, frames;
    loop_run([&] { ticks.push_back(sampled.mouse_x); return sampled.mouse_x < 5; },
             [&] { frames.push_back(sampled.mouse_x); return true; });
    EXPECT_EQ(ticks, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(frames, (std::vector<int>{0, 3, 4})) << "no frame while ticks are due, none after the end";

    // A frame may end the screen too; the ticks after it are left to the next.
    frames.clear();
    Replay again({1, 0, 0, 0});
    loop_run([] { return true; }, [&] { frames.push_back(sampled.mouse_x); return frames.size() < 2; });
    EXPECT_EQ(frames, (std::vector<int>{1, 2}));
    input_tick();
    EXPECT_EQ(sampled.mouse_x, 3);
}

TEST(Loop, AFrameScreenSeesItsTicksMergedAndTheLastPointer)
{
    Replay replay({2, 1, 0, 0}, {MOUSE_LEFT, 0, 0, 0});
    std::vector<int> counts, xs, buttons;
    loop_frames([&](int n) {
        counts.push_back(n);
        xs.push_back(sampled.mouse_x);
        buttons.push_back(sampled.buttons);
        return counts.size() < 2;
    });
    EXPECT_EQ(counts, (std::vector<int>{3, 1}));
    EXPECT_EQ(xs, (std::vector<int>{2, 3}));
    EXPECT_EQ(buttons, (std::vector<int>{MOUSE_LEFT, 0})) << "a quick press in a frame's ticks counts";
}

TEST(Loop, WaitsAndHoldsEndOnTheQuitRequest)
{
    Replay replay({0, 0, 0}, {0, 0, MOUSE_LEFT});
    int asked = 0;
    loop_wait([&] { asked++; return (sampled.buttons & MOUSE_LEFT) != 0; });
    EXPECT_EQ(sampled.mouse_x, 2);
    EXPECT_EQ(asked, 4) << "asked on the input already there, then after each tick";

    // Past its end a recording asks the program to quit: a hold of a
    // hundred ticks ends on the first tick past the end.
    loop_hold(100);
    EXPECT_TRUE(quit_requested());
    bool asked_again = false;
    loop_wait([&] { return asked_again = true; });
    EXPECT_FALSE(asked_again) << "a wait under the quit request asks nothing";
}
