// The display taken away under each program, its X server killed (as in a
// crash) or shut down, while it shows its title, a menu, or play: the
// program ends within 5 seconds with exit code 1 and says the display was
// lost, every time. The library's own exit path could hang for good on its
// locks (about one try in three, in tunnelix), so each program is tried 12
// times, 4 on each of its three screens: a hang that comes one time in
// three slips through all 12 with a chance of (2/3)^12, under 1 %.
#include <gtest/gtest.h>
#include <unistd.h>

#include <allegro.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "harness.h"
#include "recording_builder.h"

namespace {

const int TRIES = 4;
// A recording idles this many ticks at its screen (a minute and more),
// far longer than a try takes. It plays at normal speed: replayed as fast
// as a program draws, a screen that draws nothing between ticks would run
// through any wait at once.
const int HOLD = 6000;
// Ticks a recording leaves a screen before the next input.
const int SETTLE = 60;
const int EXIT_ON_LOSS = 1;

void title(RecordingBuilder &b)
{
    b.idle_until(SETTLE / 3);
}

// Past the title with a click where no button is.
void skip_to(RecordingBuilder &b, int x, int y)
{
    b.idle_until(5);
    b.click(x, y);
    b.idle_until(b.tick() + SETTLE);
}

void kegway_menu(RecordingBuilder &b)
{
    skip_to(b, 620, 420);
}

// The menu fades out and the level fades in over this many ticks each.
const int KEGWAY_FADE = 64;

void kegway_play(RecordingBuilder &b)
{
    kegway_menu(b);
    b.click(314, 273);  // Play
    b.idle_until(b.tick() + KEGWAY_FADE + SETTLE);
    b.click(320, 440);  // past the level's introduction
    b.idle_until(b.tick() + KEGWAY_FADE + SETTLE / 2);
}

void tunnelix_menu(RecordingBuilder &b)
{
    skip_to(b, 60, 420);
}

void tunnelix_play(RecordingBuilder &b)
{
    tunnelix_menu(b);
    b.click(320, 200);  // Start game
    b.idle_until(b.tick() + 3 * SETTLE);
}

void tiltpile_play(RecordingBuilder &b)
{
    skip_to(b, 600, 440);
}

// A game ended with Esc: the table.
void tiltpile_table(RecordingBuilder &b)
{
    tiltpile_play(b);
    b.key(KEY_ESC, (KEY_ESC << 8) | 27);
    b.idle_until(b.tick() + 2 * SETTLE);
}

struct Case {
    const char *program;
    const char *title;
    const char *screen;
    void (*reach)(RecordingBuilder &);  // from the first tick to the screen
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.program << "_" << c.screen;
}

const char KEGWAY[] = "Kegway V1.05", TUNNELIX[] = "Tunnelix V1.05", TILTPILE[] = "Tiltpile V1.0";

const Case cases[] = {
    {"kegway", KEGWAY, "title", title},
    {"kegway", KEGWAY, "menu", kegway_menu},
    {"kegway", KEGWAY, "play", kegway_play},
    {"tunnelix", TUNNELIX, "title", title},
    {"tunnelix", TUNNELIX, "menu", tunnelix_menu},
    {"tunnelix", TUNNELIX, "play", tunnelix_play},
    {"tiltpile", TILTPILE, "title", title},
    {"tiltpile", TILTPILE, "play", tiltpile_play},
    {"tiltpile", TILTPILE, "table", tiltpile_table},
};

class DisplayLost : public ::testing::TestWithParam<Case> {
protected:
    Session s;
    void TearDown() override { session_close(s); }
};

TEST_P(DisplayLost, EndsTheProgramEveryTime)
{
    const Case &c = GetParam();
    ASSERT_TRUE(session_open(s));
    RecordingBuilder b(c.title);
    c.reach(b);
    // The program has reached the screen once it saves this frame.
    const long there = b.tick();
    b.idle_until(there + HOLD);
    const std::string rec = s.root + "/session.rec";
    const std::string reached = s.root + "/reached.bmp";
    ASSERT_TRUE(b.write(rec));
    for (int attempt = 0; attempt < TRIES; attempt++) {
        SCOPED_TRACE("try " + std::to_string(attempt + 1));
        std::remove(reached.c_str());
        if (!s.x) {
            ASSERT_TRUE(display_start(s));
        }
        ASSERT_TRUE(launch(s, c.program,
                           {"-fliptype4", "-replay", rec, "-shot", std::to_string(there), reached}));
        ASSERT_TRUE(wait_until([&] { return access(reached.c_str(), F_OK) == 0 || !running(s); }, 20000))
            << program_output(s);
        ASSERT_TRUE(running(s)) << program_output(s);
        if (attempt == 0) {
            const std::string kept = artifact_dir() + "/display_lost_" + c.program + "_" + c.screen + ".bmp";
            EXPECT_EQ(std::system(("cp '" + reached + "' '" + kept + "'").c_str()), 0);
        }

        // Crashed and shut down servers in turn.
        display_stop(s, attempt % 2 ? SIGTERM : SIGKILL);
        ASSERT_TRUE(wait_until([&] { return !running(s); }, 5000)) << "still running with its display gone";
        int code = -1;
        ASSERT_TRUE(wait_exit(s, 0, &code));
        const std::string out = program_output(s);
        EXPECT_EQ(code, EXIT_ON_LOSS) << out;
        EXPECT_NE(out.find(std::string(c.program) + ": the display"), std::string::npos) << out;
        EXPECT_NE(out.find("was lost"), std::string::npos) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DisplayLost, ::testing::ValuesIn(cases), [](const ::testing::TestParamInfo<Case> &p) {
    return std::string(p.param.program) + "_" + p.param.screen;
});

}  // namespace
