// The solver: small levels it must win (with the fewest moves), prove
// unwinnable or give up on; a sample of the shipped levels, each plan
// played through the rules to a win; and kegway_solve's exit codes. Every
// plan found must be one a person can follow: presses a second apart, two
// and a half seconds after a swap, the first a second into play.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kegway/level.h"
#include "kegway/replay.h"
#include "kegway/rules.h"
#include "kegway/tools/solver.h"
#include "shell/textfile.h"
#include "temp_folder.h"

using namespace kegway;

namespace {

const long WORK = 20000000;  // far more than any of these levels takes

// Sides of a start's or end's A.
enum { NORTH = 1, SOUTH = 8, SOUTH_EAST = 4, NORTH_WEST = 32 };

struct FixtureCell {
    int col, row, path;
    bool fixed;
    int overlay;
};

struct FixturePoint {
    int record, col, row, f, d, b, a;
};

Level fixture(std::initializer_list<FixtureCell> cells, std::initializer_list<FixturePoint> points)
{
    Level level;
    level_clear(level);
    level.barrel_speed = 1;
    for (const FixtureCell &c : cells) {
        Cell &cell = level.grid[c.row][c.col];
        cell.p = c.path;
        cell.o = c.overlay;
        cell.f |= c.fixed ? CELL_FIXED : 0;
    }
    for (const FixturePoint &p : points) {
        level.points[p.record] = Point{p.col, p.row, p.f, p.d, p.b, p.a, p.f, p.b, 0};
        level.grid[p.row][p.col].f |= p.record < FIRST_END ? CELL_START_BIT << p.record
                                                           : CELL_END_BIT << (p.record - FIRST_END);
    }
    return level;
}

// A start at (3, 2) sending `barrels` south, the first at tick 300.
FixturePoint start_south(int barrels, int every = 300) { return FixturePoint{0, 3, 2, 300, every, barrels, SOUTH}; }
// An end open to the north, with plenty of time.
FixturePoint end_north(int record, int col, int row, int barrels)
{
    return FixturePoint{record, col, row, 4000, 2000, barrels, NORTH};
}

// Presses as a person can make them.
void expect_followable(const SolvePlan &plan)
{
    for (size_t i = 0; i < plan.clicks.size(); ++i) {
        const PlanClick &c = plan.clicks[i];
        if (i == 0) {
            EXPECT_GE(c.tick, 60);
            continue;
        }
        const PlanClick &before = plan.clicks[i - 1];
        EXPECT_GE(c.tick - before.tick, before.swap ? 150 : 60) << "press " << i;
    }
    EXPECT_EQ(plan.clicks.size(), 2u * plan.moves);
}

// The plan as a .SOL text, read back and played through the rules.
void expect_wins(const Level &level, const SolvePlan &plan)
{
    ReplayScript script;
    std::string error;
    ASSERT_EQ(replay_parse(plan_text(plan, level.level_name), script, &error), 0) << error;
    const ReplayResult r = replay_run(level, script, 0, REPLAY_TICK_LIMIT);
    EXPECT_EQ(r.outcome, LEVEL_WON);
    EXPECT_EQ(r.moves, plan.moves);
    EXPECT_EQ(r.swaps, plan.swaps);
}

struct Case {
    const char *name;
    Level level;
    int state;
    int moves, swaps;  // of the plan, when one is found
};

std::vector<Case> cases()
{
    const FixtureCell straight_in_place = {3, 4, 7, false, 0};
    const FixtureCell spare_straight = {6, 6, 7, false, 0};
    return {
        {"already won", fixture({straight_in_place}, {start_south(1), end_north(4, 3, 6, 1)}), SOLVE_FOUND, 0, 0},
        {"one move", fixture({straight_in_place, spare_straight, {3, 8, 7, false, 0}},
                             {start_south(2), end_north(4, 3, 10, 2)}),
         SOLVE_FOUND, 1, 0},
        // A bend in the way: the straight path trades places with it.
        {"a swap", fixture({straight_in_place, spare_straight, {3, 6, 1, false, 0}, {3, 8, 7, false, 0}},
                           {start_south(2), end_north(4, 3, 10, 2)}),
         SOLVE_FOUND, 1, 1},
        // Under a bridge that cannot be taken, then into a gap.
        {"a bridge", fixture({{3, 4, 7, true, 1}, spare_straight}, {start_south(2), end_north(4, 3, 8, 2)}),
         SOLVE_FOUND, 1, 0},
        // The start sends north, then south: a gap on each side.
        {"two ends", fixture({{6, 4, 7, false, 0}, {6, 12, 7, false, 0}},
                             {{0, 3, 8, 300, 300, 2, NORTH | SOUTH},
                              {4, 3, 4, 4000, 2000, 1, SOUTH},
                              end_north(5, 3, 12, 1)}),
         SOLVE_FOUND, 2, 0},
        // The first barrel rolls straight on to the end below; the second
        // must turn at (3, 6) to the end beside it, once the first is past.
        {"a switch between barrels", fixture({straight_in_place, {3, 6, 7, false, 0}, {6, 6, 3, false, 0}},
                                             {start_south(2, 900), end_north(4, 3, 8, 1),
                                              {5, 3, 7, 4000, 2000, 1, NORTH_WEST}}),
         SOLVE_FOUND, 1, 1},
        // The end's clock runs out long before any barrel can get there.
        {"cannot be won in time", fixture({straight_in_place, {3, 6, 7, false, 0}},
                                          {start_south(1), {4, 3, 8, 100, 0, 1, NORTH}}),
         SOLVE_UNWINNABLE, 0, 0},
        // The only way into the end is a fixed cell without a path.
        {"cannot be reached", fixture({straight_in_place, spare_straight, {3, 6, 0, true, 0}},
                                      {start_south(1), end_north(4, 3, 8, 1)}),
         SOLVE_UNWINNABLE, 0, 0},
        // Two gaps and a single straight path: no proof, but no plan either.
        {"one path for two gaps", fixture({spare_straight}, {start_south(1), end_north(4, 3, 8, 1)}),
         SOLVE_NOT_FOUND, 0, 0},
    };
}

TEST(Solver, SmallLevelsAreWonProvedOrGivenUp)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        SolvePlan plan;
        const int state = solve_level(c.level, WORK, plan);
        ASSERT_EQ(state, c.state);
        if (state != SOLVE_FOUND)
            continue;
        EXPECT_EQ(plan.moves, c.moves);
        EXPECT_EQ(plan.swaps, c.swaps);
        expect_followable(plan);
        expect_wins(c.level, plan);
    }
}

TEST(Solver, TheSameWorkFindsTheSamePlan)
{
    const Level level = cases()[5].level;
    Solver a, b;
    solver_start(a, level);
    solver_start(b, level);
    // One search in small slices, the other at once.
    while (solver_run(a, 1000) == SOLVE_SEARCHING) {
    }
    solver_run(b, WORK);
    SolvePlan pa, pb;
    ASSERT_TRUE(solver_plan(a, pa));
    ASSERT_TRUE(solver_plan(b, pb));
    EXPECT_EQ(plan_text(pa, ""), plan_text(pb, ""));
}

std::string shipped(const std::string &set, int number)
{
    const std::string here = __FILE__;
    char name[32];
    std::snprintf(name, sizeof name, "/LEVEL%02d.KWL", number);
    return here.substr(0, here.find_last_of('/')) + "/../../assets/kegway/levels/" + set + name;
}

// A sample of both sets, first levels to last, the level of switches
// included (bench/kegway/solver_bench.cpp runs them all).
TEST(Solver, ShippedLevelsSampleIsWon)
{
    const struct {
        const char *set;
        int number;
    } sample[] = {{"LEVELS01", 1}, {"LEVELS01", 15}, {"LEVELS01", 29},
                  {"DEFLEVS", 4},  {"DEFLEVS", 19},  {"DEFLEVS", 30}};
    for (const auto &s : sample) {
        const std::string path = shipped(s.set, s.number);
        SCOPED_TRACE(path);
        std::string text;
        ASSERT_TRUE(read_file_bounded(path, LEVEL_FILE_MAX, text));
        Level level;
        ASSERT_EQ(level_parse(text.data(), static_cast<long>(text.size()), LEVEL_GAME, level), LEVEL_OK);
        SolvePlan plan;
        ASSERT_EQ(solve_level(level, 2 * WORK, plan), SOLVE_FOUND);
        expect_followable(plan);
        expect_wins(level, plan);
    }
}

// kegway_solve on a file: its exit code, with what it printed.
int solve_file(const std::string &path, std::string &out)
{
    const std::string command = std::string(SOLVE_PROGRAM) + " --seconds 5 " + path + " 2>&1";
    out.clear();
    FILE *p = popen(command.c_str(), "r");
    if (!p)
        return -1;
    char buf[256];
    while (fgets(buf, sizeof buf, p))
        out += buf;
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Solver, CommandLineExitCodes)
{
    TempFolder dir("solve");
    const std::vector<Case> all = cases();
    const struct {
        size_t fixture;
        int code;
        const char *says;
    } runs[] = {{1, 0, "120 click "}, {6, 3, "cannot be won"}, {8, 1, "no plan found in 5 s"}};
    for (const auto &run : runs) {
        const std::string path = dir.file(std::string("L") + std::to_string(run.fixture) + ".KWL");
        ASSERT_EQ(write_text_file(path, level_serialise(all[run.fixture].level)), 0);
        std::string out;
        EXPECT_EQ(solve_file(path, out), run.code) << out;
        EXPECT_NE(out.find(run.says), std::string::npos) << out;
    }
    const std::string bad = dir.file("BAD.KWL");
    ASSERT_EQ(write_text_file(bad, "not a level"), 0);
    std::string out;
    EXPECT_EQ(solve_file(bad, out), 2);
    EXPECT_NE(out.find("is not a level file"), std::string::npos) << out;
    EXPECT_EQ(solve_file(dir.file("MISSING.KWL"), out), 2);
    EXPECT_NE(out.find("cannot be read"), std::string::npos) << out;
}

}  // namespace
