// The rules of a level, driven step by step or tick by tick without a
// display: geometry, starts, rolling, collisions, ends, clicks, outcomes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "kegway/effects.h"
#include "kegway/rules_hexgrid.h"
#include "kegway/rules.h"

using namespace kegway;

namespace {

// An x of -1 marks a record as out of play. Zero could not do so, because (0, 0) is a real cell.
// Speed 3 means one barrel move every four steps; tests that want a move on every step set the
// speed to 0.
Level blank_level()
{
    Level lv = Level();
    for (Point &p : lv.points) {
        p.x = -1;
        p.y = -1;
    }
    lv.barrel_speed = 3;
    lv.barrel_speed_text = "3";
    lv.panel_x = 16;
    lv.panel_y = 16;
    return lv;
}

// Fills a record and marks its cell with the matching flag, so that the two agree; record 5, for
// example, sets CELL_END_BIT << 1. A start waits F steps, then sends B barrels D steps apart
// through the sides in A. An end has F as its first clock, needs B barrels and is open on the
// sides in A.
void set_point(Level &lv, int record, int x, int y, int f, int d, int b, int a)
{
    Point &p = lv.points[record];
    p.x = x;
    p.y = y;
    p.f = f;
    p.d = d;
    p.b = b;
    p.a = a;
    // Positions off the grid are allowed in a record but must not index the grid. The flag is
    // added with |= because one cell may carry the bits of several records.
    if (x >= 0 && x < GRID_COLS && y >= 0 && y < GRID_ROWS)
        lv.grid[y][x].f |= record < FIRST_END ? CELL_START_BIT << record : CELL_END_BIT << (record - FIRST_END);
}

// A straight north-south path down column `col` over the even rows from
// `first` to `last`.
void lay_column(Level &lv, int col, int first, int last)
{
    // The row goes up by two because the cell straight below lies two rows down; the rows between
    // are shifted sideways by half a column. Path 7 joins sides 0 and 3, north and south.
    for (int r = first; r <= last; r += 2)
        lv.grid[r][col].p = 7;
}

int count(const std::vector<int> &v, int x) { return static_cast<int>(std::count(v.begin(), v.end(), x)); }

// The cell (-1, -1) is off the grid, so an idle tick points at nothing.
TickInput idle() { return TickInput{CellPos{-1, -1}, false, false, false}; }

// A screen point at the centre of a cell.
CellPos centre_of(int col, int row, int &x, int &y)
{
    cell_origin(col, row, x, y);
    x += CELL_CENTRE;
    y += CELL_CENTRE;
    return CellPos{col, row};
}

// ---------------------------------------------------------------- geometry

TEST(Geometry, EveryScreenPointLiesInTheBoxOfAVisibleCell)
{
    // The grid is larger than the screen. Even rows start at x = 98 * col - 56 and odd rows 49
    // further right, with y = 32 * row - 48, so the last visible column starts at 630 and the last
    // visible row at 464.
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const CellPos c = cell_at(x, y);
            ASSERT_GE(c.col, 0) << x << "," << y;
            ASSERT_LE(c.col, 7) << x << "," << y;
            ASSERT_GE(c.row, 0) << x << "," << y;
            ASSERT_LE(c.row, 16) << x << "," << y;
            int ox, oy;
            cell_origin(c.col, c.row, ox, oy);
            // The box is half-open: the pixel at origin + CELL_BOX already lies outside it. An
            // ASSERT ends the scan at the first bad point instead of reporting up to 307200 of
            // them.
            ASSERT_TRUE(x >= ox && x < ox + CELL_BOX && y >= oy && y < oy + CELL_BOX)
                << x << "," << y << " -> " << c.col << "," << c.row;
        }
    }
}

TEST(Geometry, CellCentresMapBackToTheirCells)
{
    // This also covers cells beyond the screen, such as (9, 17) with its origin at (875, 496), so
    // the mapping has to hold for points that no mouse position on the screen reaches.
    for (int r = 0; r < GRID_ROWS; ++r) {
        for (int c = 0; c < GRID_COLS; ++c) {
            int x, y;
            centre_of(c, r, x, y);
            EXPECT_EQ(cell_at(x, y), (CellPos{c, r})) << c << "," << r;
        }
    }
}

TEST(Geometry, SlantedCornersBelongToTheOddNeighbours)
{
    // Points of the even cell (1, 4)'s box, origin (42, 80).
    struct Case {
        // Sideways neighbours are 49 pixels apart but the boxes are 64 wide, so the boxes overlap
        // by 15 pixels. On the top row, offsets 0 to 14 and 49 to 63 therefore go to the odd cells
        // and 15 to 48 to the cell itself. Offsets 64 to 97 lie between two even boxes and go to
        // row 3 in the upper half and row 5 in the lower.
        int x, y;
        CellPos cell;
    } cases[] = {
        {42, 80, {0, 3}},        // top-left corner
        {42 + 14, 80, {0, 3}},   // the top of the left slant
        {42 + 15, 80, {1, 4}},
        {42 + 63, 80, {1, 3}},   // top-right corner
        {42 + 48, 80, {1, 4}},
        {42 + 49, 80, {1, 3}},
        {42, 80 + 63, {0, 5}},   // bottom-left corner
        {42 + 63, 80 + 63, {1, 5}},
        {42, 80 + 31, {1, 4}},   // left point of the hexagon
        {42 + 63, 80 + 32, {1, 4}},
        {42 + 64, 80 + 10, {1, 3}},  // between two even boxes
        {42 + 64, 80 + 40, {1, 5}},
    };
    for (const Case &k : cases)
        EXPECT_EQ(cell_at(k.x, k.y), k.cell) << k.x << "," << k.y;
}

TEST(Geometry, NeighboursLieInTheirDirectionAndLeadBack)
{
    // Sides count clockwise from north: 0 north, 1 north-east, 2 south-east, 3 south, 4
    // south-west, 5 north-west. The offsets are in pixels with y growing downwards.
    const int dx[SIDES] = {0, 49, 49, 0, -49, -49};
    const int dy[SIDES] = {-64, -32, 32, 64, 32, -32};
    for (int r = 0; r < GRID_ROWS; ++r) {
        for (int c = 0; c < GRID_COLS; ++c) {
            int x, y;
            cell_origin(c, r, x, y);
            for (int s = 0; s < SIDES; ++s) {
                // At the edges the neighbour lies outside the grid, for example in row -1 or -2,
                // and must still have a proper origin and lead back. Row -1 has to count as odd,
                // although -1 % 2 is -1 in C++.
                const CellPos n = neighbour(c, r, s);
                int nx, ny;
                cell_origin(n.col, n.row, nx, ny);
                EXPECT_EQ(nx - x, dx[s]) << c << "," << r << " side " << s;
                EXPECT_EQ(ny - y, dy[s]) << c << "," << r << " side " << s;
                EXPECT_EQ(neighbour(n.col, n.row, opposite_side(s)), (CellPos{c, r}));
            }
        }
    }
    // The callers' check is in_grid: neighbour itself may answer with a position above the first
    // row or past the last. A side number of 6, one too many, must also give a position outside
    // the grid.
    EXPECT_FALSE(in_grid(neighbour(0, 0, 0).col, neighbour(0, 0, 0).row));
    EXPECT_FALSE(in_grid(neighbour(9, 17, 2).col, neighbour(9, 17, 2).row));
    EXPECT_FALSE(in_grid(neighbour(3, 3, 6).col, neighbour(3, 3, 6).row));
}

TEST(Geometry, PathKindsJoinTheirTwoSidesOnly)
{
    // Indexed by path number, with entry 0 unused. Paths 1 to 6 are bends between sides two apart,
    // and 7 to 9 are straights between opposite sides.
    const int joins[10][2] = {{-1, -1}, {0, 4}, {1, 5}, {0, 2}, {1, 3}, {2, 4}, {3, 5}, {0, 3}, {1, 4}, {2, 5}};
    for (int p = 1; p <= 9; ++p) {
        for (int s = 0; s < SIDES; ++s) {
            // A path works in both directions: path 2 takes side 1 to 5 and side 5 to 1. Its other
            // four sides give -1.
            const int expect = s == joins[p][0] ? joins[p][1] : s == joins[p][1] ? joins[p][0] : -1;
            EXPECT_EQ(path_exit(p, s), expect) << "path " << p << " side " << s;
        }
    }
    for (int p : {0, 10, 15, 16, 255, 100000, -1, INT_MAX})
        for (int s = 0; s < SIDES; ++s)
            EXPECT_EQ(path_exit(p, s), -1) << "path " << p;
}

TEST(Geometry, RollingBarrelsMoveSmoothlyThroughEveryPath)
{
    // Across a cell and over its centre, a barrel never jumps more than a
    // pixel per step; at d = 0 it sits on its side's midpoint.
    for (int p = 1; p <= 9; ++p) {
        for (int entry = 0; entry < SIDES; ++entry) {
            const int exit = path_exit(p, entry);
            if (exit < 0)
                continue;
            // Barrel's values run column, row, entry side, exit side, travel, burst and value.
            // Travel goes from 0 to 63 within a cell.
            Barrel b = {4, 6, entry, exit, 0, 0, 1};
            int px, py;
            barrel_centre(b, px, py);
            for (b.travel = 1; b.travel < 64; ++b.travel) {
                int x, y;
                barrel_centre(b, x, y);
                EXPECT_LE(std::abs(x - px), 1) << p << " " << entry << " " << b.travel;
                EXPECT_LE(std::abs(y - py), 1) << p << " " << entry << " " << b.travel;
                px = x;
                py = y;
            }
        }
    }
    // The centre is pixel 32 of a box numbered 0 to 63, so the midpoints are uneven: -32 to the
    // north but 31 to the south. This lets cells join without a jump. A barrel leaves north at
    // -32, and the next cell's south midpoint is at -64 + 31 = -33, one pixel further.
    int cx, cy;
    centre_of(4, 6, cx, cy);
    const int mid_x[SIDES] = {0, 23, 23, 0, -24, -24};
    const int mid_y[SIDES] = {-32, -16, 15, 31, 15, -16};
    for (int s = 0; s < SIDES; ++s) {
        Barrel b = {4, 6, s, opposite_side(s), 0, 0, 1};
        int x, y;
        barrel_centre(b, x, y);
        EXPECT_EQ(x - cx, mid_x[s]);
        EXPECT_EQ(y - cy, mid_y[s]);
        b = Barrel{4, 6, opposite_side(s), s, 63, 0, 1};
        barrel_centre(b, x, y);
        EXPECT_EQ(x - cx, mid_x[s]);
        EXPECT_EQ(y - cy, mid_y[s]);
    }
}

// ---------------------------------------------------------------- starts

// Exit sides of the barrels a start sends in `steps` steps, oldest first.
std::vector<int> sent_sides(const Level &lv, int steps)
{
    // Drives the starts alone, so the barrels neither roll nor collide and the list only grows.
    // New barrels go to the front, which is why front() is the one just sent. The last argument of
    // playfield_start is the score to begin with.
    Playfield pf;
    playfield_start(pf, lv, 0);
    std::vector<int> sides;
    for (int i = 0; i < steps; ++i) {
        const size_t before = pf.barrels.size();
        update_starts(pf);
        if (pf.barrels.size() > before)
            sides.push_back(pf.barrels.front().exit_side);
    }
    return sides;
}

TEST(Starts, DirectionsFollowTheSetBitsOfA)
{
    // The start goes round the set bits from the lowest up and begins again after the highest. 37
    // is 1 + 4 + 32, so it gives sides 0, 2, 5 and then 0 again. If none of bits 0 to 5 is set,
    // each barrel goes north.
    struct Case {
        int a;
        std::vector<int> sides;
    } cases[] = {
        {0, {0, 0, 0, 0, 0}},
        {37, {0, 2, 5, 0, 2}},       // bits 0, 2 and 5
        {8, {3, 3, 3, 3, 3}},
        {48, {4, 5, 4, 5, 4}},
        {63, {0, 1, 2, 3, 4}},
        {64, {0, 0, 0, 0, 0}},       // no side among 0-5: like A = 0
        {64 + 4, {2, 2, 2, 2, 2}},   // bits above 5 count for nothing
        {INT_MAX, {0, 1, 2, 3, 4}},
    };
    for (const Case &k : cases) {
        Level lv = blank_level();
        set_point(lv, 0, 4, 8, 1, 1, 5, k.a);
        EXPECT_EQ(sent_sides(lv, 5), k.sides) << "A = " << k.a;
    }
}

TEST(Starts, FirstBarrelAfterFThenEveryDUntilBRunOut)
{
    // F = 0 and F = 1 both send on the first step. After that the clock is D: F 5, D 2 and B 4
    // give steps 5, 7, 9 and 11.
    struct Case {
        int f, d, b;
        std::vector<int> steps;  // steps on which barrels leave, from 1
    } cases[] = {
        {0, 3, 3, {1, 4, 7}},
        {1, 3, 3, {1, 4, 7}},
        {5, 2, 4, {5, 7, 9, 11}},
        {2, 0, 3, {2, 3, 4}},    // D = 0: one barrel every step
        {1, 1, 0, {}},           // nothing to send
    };
    for (const Case &k : cases) {
        Level lv = blank_level();
        set_point(lv, 1, 4, 8, k.f, k.d, k.b, 0);
        Playfield pf;
        playfield_start(pf, lv, 0);
        std::vector<int> steps;
        // Twenty steps go well past the last expected departure on step 11, so a start that kept
        // sending after its B barrels would be caught.
        for (int step = 1; step <= 20; ++step) {
            const size_t before = pf.barrels.size();
            update_starts(pf);
            if (pf.barrels.size() > before)
                steps.push_back(step);
        }
        EXPECT_EQ(steps, k.steps) << "F " << k.f << " D " << k.d << " B " << k.b;
        EXPECT_EQ(pf.level.points[1].barrels_left, 0);
        // The clock is switched off when the last barrel leaves. A start with B = 0 never gets
        // that far, so its clock is not checked.
        if (k.b > 0) {
            EXPECT_EQ(pf.level.points[1].time_left, CLOCK_OFF);
        }
        EXPECT_EQ(count(pf.effects, EFFECT_SPAWN), k.b);
    }
}

TEST(Starts, NewBarrelIsHalfwayOutOfItsStartCell)
{
    Level lv = blank_level();
    // A = 4 sets bit 2 alone, so the barrel leaves through side 2. At travel 50 it needs 14 more
    // moves to cross into the next cell, a number that later timings build on.
    set_point(lv, 0, 2, 6, 0, 10, 1, 4);
    Playfield pf;
    playfield_start(pf, lv, 0);
    update_starts(pf);
    ASSERT_EQ(pf.barrels.size(), 1u);
    const Barrel &b = pf.barrels.front();
    EXPECT_EQ(b.col, 2);
    EXPECT_EQ(b.row, 6);
    EXPECT_EQ(b.entry_side, 0);
    EXPECT_EQ(b.exit_side, 2);
    EXPECT_EQ(b.travel, 50);
    EXPECT_EQ(b.burst, 0);
    EXPECT_EQ(b.value, 1);
}

// ---------------------------------------------------------------- rolling

// One barrel sent north up column 3 from row 16 along a straight path.
Level northbound_level(int barrel_speed)
{
    // The start in row 16 sends its one barrel on the first step, north through rows 14, 12, 10
    // and on. It must not run out of path while a test is still timing it.
    Level lv = blank_level();
    lv.barrel_speed = barrel_speed;
    lay_column(lv, 3, 0, 14);
    set_point(lv, 0, 3, 16, 0, 1000, 1, 1);
    set_point(lv, 4, 0, 2, 100000, 0, 1, 1);  // far away; keeps the level going
    return lv;
}

TEST(Rolling, TicksPerCellAtDefaultsAndFastForward)
{
    // A cell takes 64 moves, a move comes every speed + 1 steps, and fast forward runs four steps
    // a tick. Speed 3 thus takes 64 * 4 = 256 ticks, or 64 when fast; speed 0 takes 64, or 16.
    struct Case {
        bool fast;
        int speed;
        int ticks;
    } cases[] = {{false, 3, 256}, {true, 3, 64}, {false, 0, 64}, {true, 0, 16}};
    for (const Case &k : cases) {
        Playfield pf;
        playfield_start(pf, northbound_level(k.speed), 0);
        TickInput in = idle();
        in.fast = k.fast;
        std::vector<int> changes;
        int row = 16;
        for (int tick = 1; tick <= 3 * k.ticks + 20 && changes.size() < 3; ++tick) {
            ASSERT_EQ(rules_tick(pf, in, false), PLAY_ON);
            ASSERT_EQ(pf.barrels.size(), 1u);
            if (pf.barrels.front().row != row) {
                row = pf.barrels.front().row;
                changes.push_back(tick);
            }
        }
        ASSERT_EQ(changes.size(), 3u);
        // The time to the first change is left out because the barrel starts at travel 50 and
        // needs just 14 moves for it. The two later intervals cover whole cells.
        EXPECT_EQ(changes[1] - changes[0], k.ticks) << "speed " << k.speed << " fast " << k.fast;
        EXPECT_EQ(changes[2] - changes[1], k.ticks);
    }
}

TEST(Rolling, PausedTicksStandStill)
{
    Playfield pf;
    playfield_start(pf, northbound_level(3), 0);
    rules_tick(pf, idle(), false);
    // A copy and not a reference, since the barrel in the list is what the paused ticks might
    // change. One running tick comes first so that a barrel exists.
    const Barrel before = pf.barrels.front();
    const int end_clock = pf.level.points[4].time_left;
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(rules_tick(pf, idle(), true), PLAY_ON);
    EXPECT_EQ(pf.barrels.front().travel, before.travel);
    EXPECT_EQ(pf.level.points[4].time_left, end_clock);
}

TEST(Rolling, ValueDoublesUpTo1000ThenGrowsBy1000)
{
    // Doubling is capped at 1000, so 512 gives 1000 and not 1024. From 1000 on each cell adds
    // 1000, and the sum stops at INT_MAX instead of overflowing.
    const int cases[][2] = {{1, 2}, {2, 4}, {256, 512}, {512, 1000}, {600, 1000}, {999, 1000},
                            {1000, 2000}, {5000, 6000}, {INT_MAX - 10, INT_MAX}};
    for (const auto &k : cases) {
        Level lv = blank_level();
        lay_column(lv, 3, 0, 14);
        Playfield pf;
        playfield_start(pf, lv, 0);
        // The playfield holds its own level, so the speed is changed there. With speed 0 each call
        // of update_barrels moves the barrels, and travel 63 makes that first move the one that
        // crosses into row 8.
        pf.level.barrel_speed = 0;
        pf.barrels.push_front(Barrel{3, 10, 3, 0, 63, 0, k[0]});
        update_barrels(pf);
        const Barrel &b = pf.barrels.front();
        EXPECT_EQ(b.value, k[1]) << "from " << k[0];
        EXPECT_EQ(b.row, 8);
        EXPECT_EQ(b.entry_side, 3);
        EXPECT_EQ(b.exit_side, 0);
        EXPECT_EQ(b.travel, 0);
    }
}

TEST(Rolling, LeavingThePathsOrTheGridBursts)
{
    // North from row 2 leaves the grid; from row 14 into a bend that does
    // not take side 3; both burst on arrival, 50 points each.
    Level lv = blank_level();
    // Path 2 joins sides 1 and 5, and a barrel coming from the south enters through side 3. The
    // score starts at 500 so that two bursts leave 400.
    lv.grid[12][5].p = 2;  // joins 1 and 5: not south
    Playfield pf;
    playfield_start(pf, lv, 500);
    pf.level.barrel_speed = 0;
    pf.barrels.push_front(Barrel{3, 0, 3, 0, 63, 0, 1});
    pf.barrels.push_front(Barrel{5, 14, 3, 0, 63, 0, 1});
    update_barrels(pf);
    for (const Barrel &b : pf.barrels)
        EXPECT_EQ(b.burst, 1);
    EXPECT_EQ(pf.score, 400);
    EXPECT_EQ(count(pf.effects, EFFECT_BURST), 2);
    // Bursting barrels stay in their cells for 31 moves, then go.
    for (int i = 0; i < 30; ++i)
        update_barrels(pf);
    EXPECT_EQ(pf.barrels.size(), 2u);
    update_barrels(pf);
    EXPECT_TRUE(pf.barrels.empty());
    EXPECT_EQ(pf.score, 400);
}

// ---------------------------------------------------------------- collisions

TEST(Collisions, HeadOnBarrelsBothBurst)
{
    Level lv = blank_level();
    // The straights fill rows 4, 6, 8, 10 and 12 between starts in rows 2 and 14. Both barrels
    // leave on the same step at the same speed, which is why they meet in row 8.
    lay_column(lv, 3, 4, 12);
    set_point(lv, 0, 3, 2, 0, 1000, 1, 8);    // south
    set_point(lv, 1, 3, 14, 0, 1000, 1, 1);   // north
    set_point(lv, 4, 0, 2, 100000, 0, 1, 1);
    Playfield pf;
    playfield_start(pf, lv, 0);
    // Effects pile up from tick to tick until the caller clears them, so the loop can stop at the
    // second burst. It must stop there, because bursting barrels leave the list after 31 moves.
    for (int tick = 0; tick < 3000 && count(pf.effects, EFFECT_BURST) < 2; ++tick)
        rules_tick(pf, idle(), false);
    ASSERT_EQ(pf.barrels.size(), 2u);
    for (const Barrel &b : pf.barrels) {
        EXPECT_GT(b.burst, 0);
        EXPECT_EQ(b.row, 8);  // they meet in the middle cell
    }
    EXPECT_EQ(pf.score, -100);
    EXPECT_EQ(count(pf.effects, EFFECT_BURST), 2);
    int minus = 0;
    for (const Text &t : pf.texts)
        if (t.text == "-50" && t.colour == TEXT_RED && t.kind == TEXT_CENTRED)
            ++minus;
    EXPECT_EQ(minus, 2);
}

TEST(Collisions, BoxesOverlapBelowSixteenPixels)
{
    // Two barrels in the same straight north-south path; their vertical
    // distance follows their travel one pixel per step.
    struct Case {
        // The limit is strict: 10 and 25 are 15 pixels apart and burst, 10 and 26 are 16 apart and
        // pass. Two barrels on the same spot burst as well.
        int travel_a, travel_b;
        bool burst;
    } cases[] = {{10, 25, true}, {10, 26, false}, {40, 55, true}, {0, 16, false}, {5, 5, true}};
    for (const Case &k : cases) {
        Level lv = blank_level();
        lay_column(lv, 3, 4, 8);
        Playfield pf;
        playfield_start(pf, lv, 0);
        pf.barrels.push_front(Barrel{3, 6, 3, 0, k.travel_a, 0, 1});
        pf.barrels.push_front(Barrel{3, 6, 3, 0, k.travel_b, 0, 1});
        check_collisions(pf);
        for (const Barrel &b : pf.barrels)
            EXPECT_EQ(b.burst > 0, k.burst) << k.travel_a << " " << k.travel_b;
    }
}

TEST(Collisions, ThreeInARowAllBurstOnceAndBurstingOnesTakeNoPart)
{
    Level lv = blank_level();
    Playfield pf;
    playfield_start(pf, lv, 0);
    // Travels 10, 20 and 30 overlap only with the next in line, so the middle barrel is in two
    // pairs but costs its 50 points once: -150, not -200.
    pf.barrels.push_front(Barrel{3, 6, 3, 0, 10, 0, 1});
    pf.barrels.push_front(Barrel{3, 6, 3, 0, 20, 0, 1});
    pf.barrels.push_front(Barrel{3, 6, 3, 0, 30, 0, 1});
    pf.barrels.push_front(Barrel{3, 6, 3, 0, 45, 5, 1});  // already bursting
    pf.barrels.push_front(Barrel{3, 6, 3, 0, 58, 0, 1});  // 13 below the bursting one only
    check_collisions(pf);
    EXPECT_EQ(pf.score, -150);
    // The front is the barrel pushed last, at travel 58. It is 28 pixels from the one at 30 and so
    // must still be rolling.
    EXPECT_EQ(pf.barrels.front().burst, 0);
}

TEST(Collisions, MoreThan999RollingBarrelsAreAllChecked)
{
    // 1200 barrels far apart in x, and one pair in the last places of the
    // list that overlaps.
    Level lv = blank_level();
    Playfield pf;
    playfield_start(pf, lv, 0);
    // Columns are 98 pixels apart, so these barrels never touch each other. Their columns run far
    // beyond the grid, which means that the collision check must work from positions and not look
    // barrels up in the grid.
    for (int i = 0; i < 1200; ++i)
        pf.barrels.push_back(Barrel{i, 0, 3, 0, 31, 0, 1});
    pf.barrels.push_back(Barrel{5000, 0, 3, 0, 31, 0, 1});
    // Nine pixels below the barrel before it, so this pair bursts and costs 100 points.
    pf.barrels.push_back(Barrel{5000, 0, 3, 0, 40, 0, 1});
    check_collisions(pf);
    EXPECT_EQ(pf.score, -100);
    EXPECT_GT(pf.barrels.back().burst, 0);
}

// ---------------------------------------------------------------- ends

TEST(Ends, TakenInThroughOpenSidesOnly)
{
    // A start at (3, 4) sends one barrel south into the end cell (3, 6),
    // through its north side.
    struct Case {
        int a, path;
        bool arrives;
        int score;
    } cases[] = {
        {1, 0, true, 2},      // north open: taken in, worth 2 after one cell
        {8, 0, false, -50},   // only south open: bursts in the end cell
        {0, 0, false, -50},
        {64, 0, false, -50},  // bits above 5 open nothing
        {1, 7, false, -50},   // a path on the end passes the barrel on (and it bursts beyond)
    };
    // The barrel's value doubles from 1 to 2 as it crosses into the end cell, and an arrival
    // scores that new value. With path 7 on the end, the barrel rolls through to (3, 8), finds no
    // path there and bursts.
    for (const Case &k : cases) {
        Level lv = blank_level();
        lv.barrel_speed = 0;
        lv.grid[6][3].p = k.path;
        set_point(lv, 0, 3, 4, 0, 1000, 1, 8);
        // The end needs two barrels but gets one at most, so the level cannot be won and
        // barrels_left tells the cases apart: 1 after an arrival, 2 otherwise.
        set_point(lv, 4, 3, 6, 10000, 500, 2, k.a);
        Playfield pf;
        playfield_start(pf, lv, 0);
        for (int i = 0; i < 200 && rules_tick(pf, idle(), false) == PLAY_ON; ++i) {
        }
        EXPECT_EQ(pf.score, k.score) << "A " << k.a << " P " << k.path;
        EXPECT_EQ(count(pf.effects, EFFECT_ARRIVE), k.arrives ? 1 : 0);
        EXPECT_EQ(pf.level.points[4].barrels_left, k.arrives ? 1 : 2);
        if (k.arrives) {
            EXPECT_GE(pf.level.points[4].time_left, 500 - 200);
            bool shown = false;
            for (const Text &t : pf.texts)
                shown |= t.text == "2" && t.colour == TEXT_YELLOW && t.kind == TEXT_OWNED;
            EXPECT_TRUE(shown);
        }
    }
}

TEST(Ends, ArrivingBarrelVanishesOverFourMoves)
{
    Level lv = blank_level();
    set_point(lv, 6, 3, 6, 10000, 500, 1, 1);
    Playfield pf;
    playfield_start(pf, lv, 0);
    pf.level.barrel_speed = 0;
    // One move short of crossing south into the end. Its value of 8 doubles to 16 on the way, and
    // that is what it scores. The end needed one barrel, so its clock is switched off.
    pf.barrels.push_front(Barrel{3, 4, 3, 3, 63, 0, 8});
    update_barrels(pf);
    EXPECT_EQ(pf.barrels.front().burst, VANISH_START);
    EXPECT_EQ(pf.score, 16);
    EXPECT_EQ(pf.level.points[6].barrels_left, 0);
    EXPECT_EQ(pf.level.points[6].time_left, CLOCK_OFF);
    // An arrived barrel stays in the list for three more moves and goes on the fourth, whereas a
    // burst one takes 31.
    for (int i = 0; i < 3; ++i)
        update_barrels(pf);
    EXPECT_EQ(pf.barrels.size(), 1u);
    update_barrels(pf);
    EXPECT_TRUE(pf.barrels.empty());
}

TEST(Ends, LowestEndBitOfTheCellDecides)
{
    Level lv = blank_level();
    set_point(lv, 5, 3, 6, 10000, 500, 1, 8);  // end 5: south only
    set_point(lv, 7, 0, 2, 10000, 500, 1, 1);  // end 7: north
    // Added by hand because end 7's own record lies in another cell. End 5's bit is CELL_END_BIT
    // << 1, the lower of the two. If end 7 decided, its open north side would take the barrel in.
    lv.grid[6][3].f |= CELL_END_BIT << 3;      // the cell also carries end 7's bit
    Playfield pf;
    playfield_start(pf, lv, 0);
    pf.level.barrel_speed = 0;
    pf.barrels.push_front(Barrel{3, 4, 3, 3, 63, 0, 1});
    update_barrels(pf);
    EXPECT_EQ(pf.barrels.front().burst, 1);  // end 5 decides; its north is closed
}

// ---------------------------------------------------------------- texts

TEST(Texts, ThirtyOneSlotsThenDroppedAndAgedOut)
{
    Playfield pf;
    playfield_start(pf, blank_level(), 0);
    // Texts 0 to 30 fill the ordinary slots, 31 to 39 are dropped, and the status slot stays free.
    // Even numbers get a life of 2 and odd ones 3, so two agings empty slot 0 but not slot 1.
    for (int i = 0; i < 40; ++i)
        add_text(pf, std::to_string(i), i, 0, TEXT_YELLOW, TEXT_OWNED, 2 + (i % 2));
    EXPECT_EQ(pf.texts[30].text, "30");
    EXPECT_TRUE(pf.texts[STATUS_SLOT].text.empty());
    age_texts(pf);
    age_texts(pf);
    EXPECT_TRUE(pf.texts[0].text.empty());  // life 2
    EXPECT_EQ(pf.texts[1].text, "1");       // life 3
    // A new text takes the first empty slot, here slot 0, which the aging has just freed.
    add_text(pf, "new", 0, 0, TEXT_RED, TEXT_CENTRED, 5);
    EXPECT_EQ(pf.texts[0].text, "new");
}

TEST(Texts, StatusLineWarnsOfShortSupplyAndLowTime)
{
    Level lv = blank_level();
    set_point(lv, 0, 2, 8, 100, 100, 2, 0);
    // The clock of 302 reads 301 after the first tick, 300 after the second and 299 after the
    // third. The low time warning starts below 300. The start's two barrels fall short of the
    // three needed, which brings up the supply warning first.
    set_point(lv, 4, 3, 6, 302, 100, 3, 1);
    Playfield pf;
    playfield_start(pf, lv, 0);
    rules_tick(pf, idle(), false);
    EXPECT_EQ(pf.texts[STATUS_SLOT].text, "Not enough barrels left to win!");
    EXPECT_EQ(pf.texts[STATUS_SLOT].x, 320);
    EXPECT_EQ(pf.texts[STATUS_SLOT].y, 10);
    EXPECT_EQ(pf.texts[STATUS_SLOT].kind, TEXT_CENTRED);
    EXPECT_EQ(pf.texts[STATUS_SLOT].colour, TEXT_FONT_COLOURS);
    pf.level.points[4].b = pf.level.points[4].barrels_left = 2;  // now enough
    rules_tick(pf, idle(), false);
    EXPECT_TRUE(pf.texts[STATUS_SLOT].text.empty());  // clock 300
    rules_tick(pf, idle(), false);
    EXPECT_EQ(pf.texts[STATUS_SLOT].text, "LOW TIME");  // clock 299
}

// ---------------------------------------------------------------- clicks

struct ClickField : ::testing::Test {
    Playfield pf;
    void SetUp() override
    {
        // The field has loose paths at (1, 4), (2, 4), (1, 6) and (1, 10) and a fixed one at (2,
        // 8). The grid is indexed by row and then column, but CellPos takes the column first.
        Level lv = blank_level();
        lv.grid[4][1].p = 3;
        lv.grid[4][2].p = 5;
        lv.grid[6][1].p = 8;
        lv.grid[8][2].p = 9;
        lv.grid[8][2].f = CELL_FIXED;
        lv.grid[10][1].p = 7;
        set_point(lv, 0, 0, 16, 100000, 0, 1, 0);  // keeps the level going, far away
        set_point(lv, 4, 0, 2, 100000, 0, 1, 1);
        playfield_start(pf, lv, 0);
    }
    // A press on a cell for one tick, then a release.
    int click(CellPos c)
    {
        // Only a fresh press counts as a click, so the release tick is needed before the next one
        // can register. Each call therefore takes two ticks, and that shows in the lock values
        // below. No second tick is run once the level has ended.
        TickInput in = idle();
        in.cell = c;
        in.left = true;
        int r = rules_tick(pf, in, false);
        in.left = false;
        if (r == PLAY_ON)
            r = rules_tick(pf, in, false);
        return r;
    }
    int p(int col, int row) const { return pf.level.grid[row][col].p; }
};

TEST_F(ClickField, PickUpAndSwapStartsTheLock)
{
    // Picking up leaves the path in the grid and only notes it in held and held_cell; the exchange
    // happens on putting down. That is why (1, 4) is repainted twice, once when it is picked up
    // and once when it receives path 5.
    click({1, 4});
    EXPECT_EQ(pf.held, 3);
    EXPECT_EQ(pf.held_cell, (CellPos{1, 4}));
    EXPECT_EQ(p(1, 4), 3);  // stays drawn where it was while held
    click({2, 4});
    EXPECT_EQ(pf.held, 0);
    EXPECT_EQ(p(1, 4), 5);
    EXPECT_EQ(p(2, 4), 3);
    EXPECT_EQ(pf.swap_lock, SWAP_LOCK_TIME - 1);  // one release tick has passed
    EXPECT_EQ(pf.effects, (std::vector<int>{EFFECT_CLICK, EFFECT_CLICK}));
    EXPECT_EQ(pf.repaints, (std::vector<CellPos>{{1, 4}, {2, 4}, {1, 4}}));
}

TEST_F(ClickField, MovesIntoEmptyCellsOrBackHomeStartNoLock)
{
    struct Case {
        CellPos from, to;
        int lock;
    } cases[] = {
        {{1, 4}, {3, 4}, 0},                  // into an empty cell
        {{1, 4}, {1, 4}, 0},                  // put back where it was
        {{1, 6}, {1, 10}, SWAP_LOCK_TIME - 1},  // a swap of two paths
    };
    for (const Case &k : cases) {
        // Sets the field up afresh for each case, since the earlier moves have changed the grid
        // and may have left a lock running.
        SetUp();
        const int moved = p(k.from.col, k.from.row), other = p(k.to.col, k.to.row);
        click(k.from);
        click(k.to);
        EXPECT_EQ(pf.swap_lock, k.lock);
        EXPECT_EQ(p(k.to.col, k.to.row), moved);
        // When a path is put back, source and target are the same cell. Otherwise the source must
        // now hold what the target held before, which is 0 for an empty cell.
        if (k.from != k.to) {
            EXPECT_EQ(p(k.from.col, k.from.row), other);
        }
    }
}

TEST_F(ClickField, ClickDuringTheLockIsTakenWhenItEnds)
{
    click({1, 6});
    click({1, 10});  // swap: lock 120, one step already gone
    ASSERT_EQ(pf.swap_lock, SWAP_LOCK_TIME - 1);
    click({1, 4});   // pressed and released while locked
    EXPECT_EQ(pf.held, 0);
    int ticks = 0;
    TickInput in = idle();
    // The cursor has to stay on the cell because idle() points off the grid. The click itself took
    // two ticks of the lock, so 1 + 2 + 117 makes the full 120.
    in.cell = {1, 4};  // the button is up by now
    while (pf.held == 0 && ticks < 500) {
        rules_tick(pf, in, false);
        ++ticks;
    }
    EXPECT_EQ(ticks, SWAP_LOCK_TIME - 3);  // 120 steps after the swap in all
    EXPECT_EQ(pf.held, 3);
    EXPECT_EQ(pf.held_cell, (CellPos{1, 4}));
}

TEST_F(ClickField, FastForwardRunsTheLockFourTimesAsFast)
{
    click({1, 6});
    // One fast tick is four steps. The first makes the swap and sets the lock to 120, the other
    // three bring it to 117, and 29 more ticks take off 116 and leave 1. The button is down
    // through all four steps but clicks once.
    TickInput in = idle();
    in.cell = {1, 10};
    in.left = true;
    in.fast = true;
    rules_tick(pf, in, false);  // the swap on the first of four steps
    EXPECT_EQ(pf.swap_lock, SWAP_LOCK_TIME - 3);
    in.left = false;
    for (int i = 0; i < 29; ++i)
        rules_tick(pf, in, false);
    EXPECT_EQ(pf.swap_lock, 1);
}

TEST_F(ClickField, RefusedClicks)
{
    // A fixed cell.
    click({2, 8});
    EXPECT_EQ(pf.held, 0);
    EXPECT_EQ(pf.effects, (std::vector<int>{EFFECT_REFUSED}));
    // A cell with a barrel in it, even a bursting one.
    pf.effects.clear();
    // Burst 9 marks a barrel that is already bursting. It takes no part in collisions any more but
    // still blocks the cell it is in.
    pf.barrels.push_front(Barrel{1, 4, 0, 3, 10, 9, 1});
    click({1, 4});
    EXPECT_EQ(pf.held, 0);
    EXPECT_EQ(pf.effects, (std::vector<int>{EFFECT_REFUSED}));
    // Putting down while a barrel has rolled into the held cell: the click
    // sounds, then is refused, and the path stays held.
    pf.barrels.clear();
    pf.effects.clear();
    // Path 8 is picked up while its cell is empty, and the barrel is added afterwards. Taking the
    // path away now would pull it from under the barrel, so the held cell is checked again on
    // putting down and not just the target.
    click({1, 6});
    pf.barrels.push_front(Barrel{1, 6, 1, 4, 10, 0, 1});
    click({3, 4});
    EXPECT_EQ(pf.held, 8);
    EXPECT_EQ(p(3, 4), 0);
    EXPECT_EQ(pf.effects, (std::vector<int>{EFFECT_CLICK, EFFECT_CLICK, EFFECT_REFUSED}));
    // Points off the grid never take a path.
    pf.barrels.clear();
    click({-1, 3});
    click({12, 40});
    EXPECT_EQ(pf.held, 8);
    // Start and end cells are not refused.
    click({0, 2});
    EXPECT_EQ(pf.held, 0);
    EXPECT_EQ(p(0, 2), 8);
}

TEST_F(ClickField, HoldingTheButtonClicksOnce)
{
    TickInput in = idle();
    in.cell = {1, 4};
    in.left = true;
    for (int i = 0; i < 10; ++i) {
        // The cursor moves to another cell with the button still down. Dragging must not put the
        // path down, so path 3 stays held and there is a single click sound.
        in.cell = i < 5 ? CellPos{1, 4} : CellPos{3, 4};
        rules_tick(pf, in, false);
    }
    EXPECT_EQ(pf.held, 3);
    EXPECT_EQ(pf.effects.size(), 1u);
}

TEST_F(ClickField, CursorOutlines)
{
    // The outline is a hint and does not match the click rules exactly. A fixed path shows
    // OUTLINE_YES with empty hands although a click on it is refused, and an end cell shows
    // OUTLINE_NO while a path is held although it can be put there.
    struct Case {
        bool holding, locked;
        CellPos cell;
        Outline kind;
    } cases[] = {
        {false, false, {1, 4}, OUTLINE_YES},
        {false, false, {3, 4}, OUTLINE_NONE},
        {false, false, {2, 8}, OUTLINE_YES},   // fixed paths too
        {false, true, {1, 4}, OUTLINE_NO},
        {false, true, {3, 4}, OUTLINE_NONE},
        {true, false, {2, 4}, OUTLINE_SWAP},
        {true, false, {3, 4}, OUTLINE_YES},
        {true, false, {2, 8}, OUTLINE_NONE},   // fixed
        {true, false, {0, 2}, OUTLINE_NO},     // an end cell
        {true, false, {0, 16}, OUTLINE_NO},    // a start cell
        {true, false, {5, 12}, OUTLINE_YES},
        {false, false, {-3, 40}, OUTLINE_NONE},
    };
    for (const Case &k : cases) {
        SetUp();
        if (k.holding)
            click({1, 6});
        // Set after the click, since the two ticks of the click would otherwise count the lock
        // down, and a locked field would not take the path at once.
        pf.swap_lock = k.locked ? 10 : 0;
        const OutlineChoice o = cursor_outline(pf, k.cell);
        EXPECT_EQ(o.kind, k.kind) << k.cell.col << "," << k.cell.row << " holding " << k.holding;
        EXPECT_EQ(o.cell, k.cell);
    }
    SetUp();
    // The cell has no path and would give OUTLINE_NONE, but a barrel in it takes precedence.
    pf.barrels.push_front(Barrel{3, 4, 0, 3, 10, 0, 1});
    EXPECT_EQ(cursor_outline(pf, {3, 4}).kind, OUTLINE_NO);
}

// ---------------------------------------------------------------- outcomes

TEST(Outcome, WonOnTheArrivalTickWithOthersStillRolling)
{
    Level lv = blank_level();
    lv.barrel_speed = 0;
    // At speed 0 the barrels leave on steps 1 and 21 and arrive on steps 14 and 34. Being 20
    // pixels apart they do not collide, and the second arrival wins with three barrels still
    // unsent. Each scores 2, which makes 4.
    set_point(lv, 0, 3, 4, 0, 20, 5, 8);   // into the end below
    set_point(lv, 1, 6, 4, 0, 1000, 3, 8); // rolling elsewhere
    set_point(lv, 4, 3, 6, 10000, 500, 2, 1);
    lay_column(lv, 6, 6, 14);
    Playfield pf;
    playfield_start(pf, lv, 0);
    int result = PLAY_ON, tick = 0;
    while (result == PLAY_ON && tick < 1000) {
        result = rules_tick(pf, idle(), false);
        ++tick;
    }
    EXPECT_EQ(result, LEVEL_WON);
    EXPECT_EQ(pf.effects.back(), EFFECT_LEVEL_WON);
    EXPECT_EQ(count(pf.effects, EFFECT_ARRIVE), 2);
    EXPECT_EQ(pf.level.points[4].barrels_left, 0);
    EXPECT_GT(pf.level.points[0].barrels_left, 0);  // still sending
    EXPECT_FALSE(pf.barrels.empty());
    EXPECT_EQ(pf.score, 4);
}

TEST(Outcome, LostWhenAnEndClockRunsOut)
{
    Level lv = blank_level();
    set_point(lv, 0, 3, 4, 100000, 20, 5, 8);
    set_point(lv, 4, 3, 6, 10, 500, 2, 1);
    Playfield pf;
    playfield_start(pf, lv, 0);
    // A clock of 10 allows ten full ticks and the eleventh loses. The start is far from sending
    // its first barrel, so nothing else can decide the level.
    for (int tick = 1; tick <= 10; ++tick)
        ASSERT_EQ(rules_tick(pf, idle(), false), PLAY_ON) << tick;
    EXPECT_EQ(rules_tick(pf, idle(), false), LEVEL_LOST);
    EXPECT_EQ(pf.effects.back(), EFFECT_LEVEL_LOST);
}

TEST(Outcome, LostWhenNothingIsLeftToRoll)
{
    Level lv = blank_level();
    set_point(lv, 0, 3, 4, 0, 20, 1, 0);   // one barrel, north into nothing
    set_point(lv, 4, 3, 12, 100000, 500, 1, 1);
    Playfield pf;
    playfield_start(pf, lv, 0);
    int result = PLAY_ON, tick = 0;
    while (result == PLAY_ON && tick < 10000) {
        result = rules_tick(pf, idle(), false);
        ++tick;
    }
    EXPECT_EQ(result, LEVEL_LOST);
    EXPECT_TRUE(pf.barrels.empty());
    EXPECT_EQ(pf.score, -50);
    EXPECT_EQ(pf.effects.back(), EFFECT_LEVEL_LOST);
    // 14 moves out of the start cell and 31 bursting moves; move k comes
    // on step 4k - 3.
    EXPECT_EQ(tick, (14 + 31) * 4 - 3);
}

TEST(Outcome, EmptyLevelIsLostOnTheFirstTickAndEscOnlyWhilePlaying)
{
    Playfield pf;
    playfield_start(pf, blank_level(), 0);
    TickInput in = idle();
    in.esc = true;
    // Having nothing left to roll comes before Esc, and before the fact that no end is waiting for
    // barrels. An empty level is therefore neither won nor escaped.
    EXPECT_EQ(rules_tick(pf, in, false), LEVEL_LOST);

    Level lv = blank_level();
    set_point(lv, 0, 3, 4, 100, 20, 1, 0);
    set_point(lv, 4, 3, 12, 100000, 500, 1, 1);
    playfield_start(pf, lv, 0);
    EXPECT_EQ(rules_tick(pf, idle(), false), PLAY_ON);
    EXPECT_EQ(rules_tick(pf, in, true), LEVEL_ESCAPED);  // honoured while paused
    EXPECT_EQ(rules_tick(pf, in, false), LEVEL_ESCAPED);
}

// ---------------------------------------------------------------- hostile values

TEST(Hostile, ValuesFromAnywherePlayWithoutHarm)
{
    // Each case changes one sound level in which a barrel needs 14 + 6 * 64 = 398 steps to the
    // end. Ten fast ticks in every fifty make 80 steps, so 400 ticks give 640: enough to win, but
    // short of the end's clock of 1000.
    struct Case {
        const char *what;
        void (*edit)(Level &);
        int outcome;  // after 400 ticks
    } cases[] = {
        {"as built: the column delivers", [](Level &) {}, LEVEL_WON},
        {"paths, backgrounds and overlays above 15",
         [](Level &lv) {
             for (int r = 0; r < GRID_ROWS; ++r)
                 for (int c = 0; c < GRID_COLS; ++c)
                     lv.grid[r][c] = Cell{16 + c, r % 2 ? 255 : 16, INT_MAX, lv.grid[r][c].f};
         },
         PLAY_ON},
        {"start A without sides 0-5: north",
         [](Level &lv) { lv.points[0].a = 64 | 128 | 1024; }, LEVEL_WON},
        {"start outside the grid", [](Level &lv) { lv.points[0].x = 10; }, LEVEL_LOST},
        {"start far outside the grid",
         [](Level &lv) {
             lv.points[0].x = 3;
             lv.points[0].y = 100000;
         },
         LEVEL_LOST},
        {"end outside the grid needs nothing: won at once",
         [](Level &lv) { lv.points[4].y = 18; }, LEVEL_WON},
        {"huge numbers",
         [](Level &lv) {
             lv.points[0].b = INT_MAX;
             lv.points[0].d = 0;
             lv.points[4].f = INT_MAX;
             lv.points[4].d = INT_MAX;
             lv.points[4].b = INT_MAX;
             lv.barrel_speed = INT_MAX;
         },
         PLAY_ON},
        {"every flag bit on every cell",
         [](Level &lv) {
             for (int r = 0; r < GRID_ROWS; ++r)
                 for (int c = 0; c < GRID_COLS; ++c)
                     lv.grid[r][c].f = -1 & ~CELL_FIXED;
         },
         LEVEL_WON},
    };
    for (const Case &k : cases) {
        Level lv = blank_level();
        lv.barrel_speed = 0;
        lay_column(lv, 3, 4, 14);
        lv.grid[2][3].p = 0;
        set_point(lv, 0, 3, 16, 0, 40, 40, 1);   // north up column 3
        set_point(lv, 1, 5, 2, 0, 3, 40, 63);
        set_point(lv, 4, 3, 2, 1000, 1000, 1, 8);
        // Changed after set_point, so the flag of start 1 stays on cell (5, 2) without a record in
        // that place.
        lv.points[1].x = 1000;  // a second start, never in play
        k.edit(lv);
        Playfield pf;
        playfield_start(pf, lv, 0);
        int result = PLAY_ON;
        for (int tick = 0; tick < 400 && result == PLAY_ON; ++tick) {
            TickInput in = idle();
            // Clicks all over the field, but column 3 is left as laid.
            in.cell = cell_at((tick * 37) % 640, (tick * 53) % 480);
            // Pressing on every third tick leaves two ticks with the button up, so each press is a
            // new click. The factors 37 and 53 spread the points over the screen.
            in.left = tick % 3 == 0 && in.cell.col != 3;
            in.fast = tick % 50 < 10;
            result = rules_tick(pf, in, false);
            (void)cursor_outline(pf, in.cell);
            for (const Barrel &b : pf.barrels) {
                ASSERT_GE(b.exit_side, 0) << k.what;
                ASSERT_LT(b.exit_side, SIDES) << k.what;
            }
            pf.effects.clear();
            pf.repaints.clear();
        }
        EXPECT_EQ(result, k.outcome) << k.what;
        // Starting a playfield takes records off the grid out of play by setting x to -1. Later
        // code can then index the grid with any record whose x is not -1.
        for (const Point &p : pf.level.points)
            EXPECT_TRUE(p.x == -1 || in_grid(p.x, p.y)) << k.what;
    }
}

TEST(Hostile, ClocksAtThe32BitLimitsCountWithoutOverflow)
{
    // Start and end delays at both limits: a second of play each, and under
    // the sanitizers no countdown may overflow.
    for (int limit : {INT_MAX, INT_MIN}) {
        Level lv = blank_level();
        lay_column(lv, 3, 4, 14);
        set_point(lv, 0, 3, 16, limit, limit, 3, 1);
        // F = 0 sends a barrel on the first step, so this start loads its D into the clock. Start
        // 0 covers the limit as a first delay.
        set_point(lv, 1, 5, 16, 0, limit, 3, 1);
        set_point(lv, 4, 3, 2, 2000, limit, 1, 8);
        Playfield pf;
        playfield_start(pf, lv, 0);
        int result = PLAY_ON;
        for (int tick = 0; tick < 1000 && result == PLAY_ON; ++tick)
            result = rules_tick(pf, idle(), false);
        for (const Point &p : pf.level.points) {
            // Delays are cut to LONGEST_DELAY in both directions, which leaves room for counting
            // down. The lower bound allows one count below that.
            EXPECT_LE(p.time_left, (int)LONGEST_DELAY) << limit;
            EXPECT_GE(p.time_left, -(int)LONGEST_DELAY - 1) << limit;
        }
        // With the longest delays the end's clock of 2000 outlasts the 1000 ticks, so the level
        // must still be open. For INT_MIN only the bounds on the clocks are checked.
        if (limit == INT_MAX) {
            EXPECT_EQ(result, PLAY_ON);
        }
    }
}

TEST(Hostile, NegativeBarrelCountsStayAsWritten)
{
    // B = -1 (what an editor writes for a bad entry) neither sends nor is
    // satisfied: the level is never won on its first tick.
    struct Case {
        int start_b, end_b, outcome;
    } cases[] = {
        {3, -1, LEVEL_LOST},   // the end's clock runs out with barrels arriving
        {-1, 1, LEVEL_LOST},   // nothing is sent, the end's clock runs out
        {-1, -1, LEVEL_LOST},
    };
    for (const Case &k : cases) {
        Level lv = blank_level();
        lv.barrel_speed = 0;
        lay_column(lv, 3, 4, 14);
        set_point(lv, 0, 3, 16, 0, 40, k.start_b, 1);
        set_point(lv, 4, 3, 2, 600, 600, k.end_b, 8);
        Playfield pf;
        playfield_start(pf, lv, 0);
        // The counts are neither raised to 0 nor otherwise tidied. An end at 0 would be satisfied
        // and the level won at once, while -1 keeps it waiting until its clock of 600 runs out.
        EXPECT_EQ(pf.level.points[0].barrels_left, k.start_b);
        EXPECT_EQ(pf.level.points[4].barrels_left, k.end_b);
        int result = rules_tick(pf, idle(), false);
        EXPECT_EQ(result, PLAY_ON) << k.start_b << " " << k.end_b;
        for (int tick = 0; tick < 5000 && result == PLAY_ON; ++tick)
            result = rules_tick(pf, idle(), false);
        EXPECT_EQ(result, k.outcome) << k.start_b << " " << k.end_b;
    }
}

}  // namespace
