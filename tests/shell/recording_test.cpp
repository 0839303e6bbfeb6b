// Recordings of input: the text round trip, what a replay refuses, and the
// random numbers a seed gives.
#include <gtest/gtest.h>

#include <set>

#include "random.h"
#include "recording.h"

namespace {

const char PROGRAM[] = "Kegway V1.05";

Recording sample_session()
{
    Recording r;
    r.program = PROGRAM;
    r.seed = 4000000000u;
    InputSample s;
    s.mouse_x = 320;
    s.mouse_y = 240;
    for (int t = 0; t < 200; t++) {
        if (t == 10)
            s.buttons = 1;         // a click held for a tick
        if (t == 11)
            s.buttons = 0;
        if (t == 50)
            s.keys[59] = true;     // a key down with what it typed
        if (t == 53)
            s.keys[59] = false;
        s.typed = t == 50 ? std::vector<int>{0x3b1b, 0x1c0d} : std::vector<int>{};
        s.due = t == 120 ? 2 : 0;  // a frame that came late
        s.mouse_x = t < 100 ? 320 : 320 + t;
        s.mouse_y = -5;            // off the top of the window
        s.quit = t >= 190;
        r.ticks.push_back(s);
    }
    return r;
}

bool same(const InputSample &a, const InputSample &b)
{
    return a.holds_as(b) && a.typed == b.typed;
}

}  // namespace

TEST(Recording, ReadsBackWhatWasWrittenTickForTick)
{
    const Recording r = sample_session();
    const std::string text = recording_text(r);
    Recording back;
    std::string error;
    ASSERT_TRUE(recording_parse(text, PROGRAM, back, error)) << error;
    EXPECT_EQ(back.seed, r.seed);
    ASSERT_EQ(back.ticks.size(), r.ticks.size());
    for (size_t t = 0; t < r.ticks.size(); t++)
        EXPECT_TRUE(same(back.ticks[t], r.ticks[t])) << "tick " << t;
    EXPECT_EQ(recording_text(back), text);
    // Only ticks that change something have a line.
    EXPECT_LT(std::count(text.begin(), text.end(), '\n'), 120);
    // Written piece by piece as a session goes, the text is the same.
    std::string streamed = recording_header(r);
    uint32_t check = recording_check(streamed);
    for (size_t t = 0; t < r.ticks.size(); t++) {
        const std::string line = recording_line((long)t, r.ticks[t], t ? &r.ticks[t - 1] : nullptr);
        check = recording_check(line, check);
        streamed += line;
    }
    EXPECT_EQ(streamed + recording_end((long)r.ticks.size(), check), text);
}

TEST(Recording, AnotherProgramOrVersionOrDamageIsRefused)
{
    const std::string good = recording_text(sample_session());
    auto changed = [&](const std::string &from, const std::string &to) {
        std::string t = good;
        const size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return t.replace(at, from.size(), to);
    };
    struct Case {
        const char *what;
        std::string text;
        const char *said;
    } cases[] = {
        {"another format", changed("tick recording 1", "tick recording 2"), "not a recording this version"},
        {"another program", good, "recorded by Kegway V1.05, not by Tunnelix V1.05"},
        {"cut short", good.substr(0, good.size() / 2), "cut short"},
        {"cut before its end", good.substr(0, good.find("end ")), "no end"},
        {"a digit changed", changed("\n10 320", "\n10 321"), "check does not match"},
        {"empty", "", "not a recording"},
    };
    for (const Case &c : cases) {
        Recording r;
        std::string error;
        EXPECT_FALSE(recording_parse(c.text, c.what == std::string("another program") ? "Tunnelix V1.05" : PROGRAM,
                                     r, error))
            << c.what;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(r.ticks.empty()) << c.what;
    }
}

TEST(Recording, LinesOutOfOrderOrRangeAreDamageEvenWithAGoodCheck)
{
    // Damage made by hand, with the check made good again.
    const std::string header = "tick recording 1\nprogram Kegway V1.05\nseed 1\n";
    for (const char *body : {"5 0 0 0 - - 0\n3 0 0 0 - - 0\n", "0 0 0 9 - - 0\n", "0 0 0 0 200 - 0\n",
                             "0 0 0 0 - zz 0\n", "0 0 0 0 - - 0 x\n", "12 0 0 0 - - 0\n"}) {
        const std::string text = header + body;
        const std::string whole = text + recording_end(10, recording_check(text));
        Recording r;
        std::string error;
        EXPECT_FALSE(recording_parse(whole, PROGRAM, r, error)) << body;
        EXPECT_NE(error.find("damaged at line"), std::string::npos) << body << error;
    }
}

TEST(Random, ASeedGivesTheSameNumbersEveryTime)
{
    Random a, b;
    random_seed(a, 12345);
    random_seed(b, 12345);
    std::set<int> seen;
    for (int i = 0; i < 1000; i++) {
        const int v = random_below(a, 7);
        ASSERT_EQ(v, random_below(b, 7));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);
    // The first numbers of a fixed seed stay as they are: recordings and
    // tests depend on them.
    random_seed(a, 1);
    EXPECT_EQ(random_next(a), 3114030964u);
}
