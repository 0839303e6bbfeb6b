// The determinism check every program passes: a session driven through the
// X server is recorded, then replayed at normal speed and as fast as it
// draws, each in a fresh copy of the game folder; all three write the same
// files and end on the same frame. `named` is a name the session types into
// a table: the live run must have written it somewhere.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness.h"

inline void expect_exact_replays(Session &s, const std::string &program, const std::string &title,
                                 const std::function<void(const std::string &)> &prepare,
                                 const std::function<void()> &drive, const std::string &named)
{
    ASSERT_TRUE(session_open(s));
    const std::string rec = s.root + "/session.rec";
    const std::string frames[3] = {s.root + "/live.bmp", s.root + "/normal.bmp", s.root + "/fast.bmp"};
    const CopyRun live = run_in_copy(
        s, "live", program, {"-fliptype4", "-record", rec, "-frame", frames[0]}, prepare,
        [&] {
            ASSERT_TRUE(wait_window(s, title, 20000)) << program_output(s);
            ASSERT_TRUE(wait_picture(s, 20000)) << program_output(s);
            drive();
        },
        frames[0], 60000 + EXIT_WAIT_MS);
    ASSERT_EQ(live.code, 0) << program_output(s);
    bool found = false;
    for (const auto &[path, text] : live.written)
        found = found || text.find(named) != std::string::npos;
    ASSERT_TRUE(found) << "the session did not write " << named;
    const CopyRun normal = run_in_copy(s, "normal", program, {"-fliptype4", "-replay", rec, "-frame", frames[1]},
                                       prepare, nullptr, frames[1], 180000 + EXIT_WAIT_MS);
    const CopyRun fast = run_in_copy(s, "fast", program,
                                     {"-fliptype4", "-replay", rec, "-fast", "-frame", frames[2]}, prepare,
                                     nullptr, frames[2], 180000 + EXIT_WAIT_MS);
    for (const CopyRun *replay : {&normal, &fast}) {
        SCOPED_TRACE(replay == &fast ? "fast replay" : "replay");
        EXPECT_EQ(replay->code, 0) << program_output(s);
        std::vector<std::string> names;
        for (const auto &[path, text] : live.written)
            names.push_back(path);
        for (const auto &[path, text] : replay->written)
            EXPECT_TRUE(live.written.count(path)) << path << " written only by the replay";
        for (const std::string &path : names) {
            const auto it = replay->written.find(path);
            ASSERT_NE(it, replay->written.end()) << path << " not written by the replay";
            EXPECT_TRUE(it->second == live.written.at(path)) << path << " differs";
        }
        EXPECT_FALSE(replay->frame.empty());
        EXPECT_TRUE(replay->frame == live.frame) << "the last frame differs";
    }
}
