// Replaying a level from its file text and a script of input.
#include <gtest/gtest.h>

#include "kegway/rules_hexgrid.h"
#include "kegway/level.h"
#include "kegway/replay.h"

using namespace kegway;

namespace {

// A start at (2, 4) sends one barrel south after 200 steps, one cell a 64
// steps, to an end at (2, 10) open to the north. The straight at (2, 8) is
// missing; a loose one lies at (4, 8).
std::string gap_level()
{
    // A cell's northern and southern neighbours are two rows away, so the column from row 4 to row
    // 10 needs straights at rows 6 and 8; row 8 stays empty here.
    Level lv;
    level_clear(lv);
    lv.level_name = "Gap";
    lv.level_author = "test";
    lv.barrel_speed = 0;
    lv.barrel_speed_text = "0";
    lv.grid[6][2].p = 7;
    lv.grid[8][4].p = 7;
    // The values run x, y, F, D, B, A. A holds one bit per side: the start's 8 is bit 3, south,
    // and the end's 1 is bit 0, north.
    lv.points[0] = Point{2, 4, 200, 50, 1, 8, 0, 0, 0};
    lv.grid[4][2].f = CELL_START_BIT;
    lv.points[4] = Point{2, 10, 2000, 50, 1, 1, 0, 0, 0};
    lv.grid[10][2].f = CELL_END_BIT;
    return level_serialise(lv);
}

// Cell (4, 8)'s centre is (368, 240), (2, 8)'s is (172, 240).
const char *const SOLUTION =
    "# move the loose straight into the gap\n"
    "10 click 368 240\n"
    "20 click 172 240   # put it down\n";

ReplayResult play(const std::string &script)
{
    ReplayResult r = {};
    std::string error;
    EXPECT_EQ(replay_texts(gap_level(), script, 10000, r, &error), 0) << error;
    return r;
}

TEST(Replay, SolutionWinsAndDoingNothingLoses)
{
    // The barrel appears on step 200 with 14 of its 64 moves left and makes the first at once, so
    // it enters row 6 on step 213, row 8 on 277 and row 10 on 341, doubling its value from 1 to 2,
    // 4 and 8. Fast forward runs four steps a tick, and 341 / 4 rounds up to 86. The pause covers
    // ticks 30 to 128, which adds 99.
    struct Case {
        const char *what;
        std::string script;
        int outcome;
        long ticks;
        int score, moves, presses;
    } cases[] = {
        // Arrives after 200 + 13 + 2 * 64 + 64 steps, worth 8 after three cells.
        {"solution", SOLUTION, 1, 341, 8, 1, 2},
        // Bursts in the gap at step 277 and is gone 31 steps later.
        {"nothing", "", 2, 308, -50, 0, 0},
        {"fast forward", std::string("1 fast 1\n") + SOLUTION, 1, 86, 8, 1, 2},
        {"paused for 99 ticks", std::string(SOLUTION) + "30 pause 1\n129 pause 0\n", 1, 440, 8, 1, 2},
        {"Esc", std::string(SOLUTION) + "50 esc 1\n", 3, 50, 0, 1, 2},
        {"Esc while paused", "5 pause 1\n7 esc 1\n", 3, 7, 0, 0, 0},
        {"put back where it was", "10 click 368 240\n20 click 368 240\n", 2, 308, -50, 0, 2},
        {"pressed and held", "10 368 240 1\n20 172 240 1\n", 2, 308, -50, 0, 1},
    };
    for (const Case &k : cases) {
        // Outcome 1 is won, 2 lost and 3 left by Esc. Putting a path back where it was counts two
        // presses but no move, and a button held from tick 10 to 20 counts as one press, so the
        // path is never put down.
        const ReplayResult r = play(k.script);
        EXPECT_EQ(r.outcome, k.outcome) << k.what;
        EXPECT_EQ(r.ticks, k.ticks) << k.what;
        EXPECT_EQ(r.score, k.score) << k.what;
        EXPECT_EQ(r.moves, k.moves) << k.what;
        EXPECT_EQ(r.presses, k.presses) << k.what;
        EXPECT_EQ(r.barrels_needed, 1) << k.what;
    }
}

TEST(Replay, CountsBarrelsSentAndStopsAtTheTickLimit)
{
    // Tick 250 lies between the sending on step 200 and the arrival on step 341, so the outcome is
    // still open. The second run reuses r, so its count of 0 also shows that the earlier 1 is
    // overwritten.
    ReplayResult r = {};
    ASSERT_EQ(replay_texts(gap_level(), SOLUTION, 250, r, nullptr), 0);
    EXPECT_EQ(r.outcome, 0);
    EXPECT_EQ(r.ticks, 250);
    EXPECT_EQ(r.barrels_sent, 1);
    ASSERT_EQ(replay_texts(gap_level(), SOLUTION, 150, r, nullptr), 0);
    EXPECT_EQ(r.barrels_sent, 0);
}

TEST(Replay, ScriptsReadBackAsWritten)
{
    const std::string text =
        "\n  # all the kinds of line\n"
        "1 fast 1\n"
        "3 click 10 20\n"
        "3 esc 0      # same tick as the click\n"
        "4 639 479 1\n"
        "4 pause 1\n"
        "9 pause 0\n";
    // Six script lines give seven events, because a click is a press on its tick and a release at
    // the same point one tick later. That release comes after the esc of tick 3 and before the
    // other events of tick 4.
    ReplayScript s;
    ASSERT_EQ(replay_parse(text, s, nullptr), 0);
    const std::vector<ReplayEvent> expect = {
        {1, REPLAY_FAST, 0, 0, 1},      {3, REPLAY_MOUSE, 10, 20, 1}, {3, REPLAY_ESC, 0, 0, 0},
        {4, REPLAY_MOUSE, 10, 20, 0},   {4, REPLAY_MOUSE, 639, 479, 1}, {4, REPLAY_PAUSE, 0, 0, 1},
        {9, REPLAY_PAUSE, 0, 0, 0},
    };
    EXPECT_EQ(s.events, expect);
    ReplayScript again;
    ASSERT_EQ(replay_parse(replay_serialise(s), again, nullptr), 0);
    EXPECT_EQ(again.events, s.events);
    EXPECT_EQ(replay_serialise(again), replay_serialise(s));
}

TEST(Replay, BadScriptsNameTheirLine)
{
    // Line numbers start at 1 and count comment lines too. 640 is the first x off the screen, a
    // tick may repeat but not go back, and a tick too large for 64 bits is refused rather than
    // wrapped.
    const struct {
        const char *text;
        const char *error;
    } cases[] = {
        {"0 1 1 1\n", "line 1: a tick from 1 expected, not \"0\""},
        {"# ok\n5 640 1 1\n", "line 2: the point lies off the 640x480 screen"},
        {"5 1 -1 0\n", "line 1: the point lies off the 640x480 screen"},
        {"5 1 1 2\n", "line 1: the button is 0 or 1"},
        {"10 click 1 1\n9 fast 1\n", "line 2: tick 9 comes before the line above"},
        {"5 fast\n", "line 1: fast takes 0 or 1"},
        {"x 1 2 1\n", "line 1: a tick from 1 expected, not \"x\""},
        {"5 jump 1\n", "line 1: tick x y button expected"},
        {"5 click 1\n", "line 1: click takes x and y"},
        {"99999999999999999999999 1 1 1\n", "line 1: a tick from 1 expected, not \"99999999999999999999999\""},
    };
    for (const auto &k : cases) {
        ReplayScript s;
        std::string error;
        EXPECT_EQ(replay_parse(k.text, s, &error), -1) << k.text;
        EXPECT_EQ(error, k.error) << k.text;
    }
    ReplayResult r = {};
    std::string error;
    EXPECT_EQ(replay_texts("not a level", "", 10, r, &error), -1);
    EXPECT_EQ(error, "not a level file");
}

// Level files from anywhere: values the format never meant are played
// without harm, and records off the grid take no part.
TEST(Replay, HostileLevelTextsPlaySafely)
{
    const std::string base = gap_level();
    // Replaces every occurrence of each search text, one change after the other, and resumes
    // behind the inserted text so that it cannot match itself. The check on found keeps a case
    // from passing on an unedited level when the written format changes.
    auto edit = [&](std::vector<std::pair<std::string, std::string>> changes) {
        std::string t = base;
        for (const auto &c : changes) {
            size_t at = 0;
            bool found = false;
            while ((at = t.find(c.first, at)) != std::string::npos) {
                t.replace(at, c.first.size(), c.second);
                at += c.second.size();
                found = true;
            }
            EXPECT_TRUE(found) << c.first;
        }
        return t;
    };
    const std::string start = "START0=X2,Y4,F200,D50,B1,A8,;";
    const std::string end = "END4=X2,Y10,F2000,D50,B1,A1,;";
    // The limit of 400 ticks lies past the win on step 341 but well before the end's clock of
    // 2000, so a barrel that never moves leaves the outcome at 0. A barrel that bursts in the
    // first cell it enters does so on step 213 and is gone 31 steps later, on 244. An end clock of
    // 300 loses on tick 301.
    struct Case {
        const char *what;
        std::string text;
        int outcome;
        long ticks;
    } cases[] = {
        {"as made", base, 1, 341},
        {"paths above 15 join nothing", edit({{"P007", "P999"}}), 2, 244},
        {"backgrounds and overlays above 15", edit({{"B000", "B9999"}, {"O000", "O99999"}}), 1, 341},
        {"A without sides 0-5 sends north", edit({{start, "START0=X2,Y4,F200,D50,B1,A64,;"}}), 2, 244},
        {"a start off the grid sends nothing", edit({{start, "START0=X10,Y4,F200,D50,B1,A8,;"}}), 2, 1},
        {"a start far off the grid", edit({{start, "START0=X2,Y99999,F200,D50,B1,A8,;"}}), 2, 1},
        {"an end off the grid needs nothing", edit({{end, "END4=X2,Y18,F2000,D50,B1,A1,;"}}), 1, 1},
        {"numbers beyond 32 bits", edit({{start, "START0=X2,Y4,F99999999999,D99999999999,B99999999999,A8,;"}}), 0, 400},
        {"barrels that never move", edit({{"BARRELSPEED=0", "BARRELSPEED=99999999999"}}), 0, 400},
        {"everything at once",
         edit({{"P007", "P4294967296"}, {"B000", "B65536"}, {start, "START0=X2,Y4,F0,D0,B99999999999,A4032,;"},
               {end, "END4=X2,Y10,F300,D1,B99999999999,A4095,;"}}),
         2, 301},
    };
    for (const Case &k : cases) {
        ReplayResult r = {};
        std::string error;
        ASSERT_EQ(replay_texts(k.text, SOLUTION, 400, r, &error), 0) << k.what << ": " << error;
        EXPECT_EQ(r.outcome, k.outcome) << k.what;
        EXPECT_EQ(r.ticks, k.ticks) << k.what;
    }
}

}  // namespace
