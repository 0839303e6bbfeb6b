// Bursts, the cap, motion, settling into the dust pile and removal.
#include <gtest/gtest.h>

#include <algorithm>

#include "tiltpile/particles.h"

using namespace tiltpile;

namespace {

// A clear pile, no particles.
struct Dust : ::testing::Test {
    Particles particles{};
    void SetUp() override { ASSERT_EQ(particles_open(particles), 0); }
    void TearDown() override { particles_close(particles); }
};

}  // namespace

TEST(FixedPoint, RoundsToNearestPixelHalvesUp)
{
    struct Case {
        int v, pixel;
    } cases[] = {{0, 0},           {0x7fff, 0},  {0x8000, 1},  {0x18000, 2},
                 {5 << 16, 5},     {-0x8000, 0}, {-0x8001, -1}, {-(3 << 16), -3}};
    for (const Case &k : cases)
        EXPECT_EQ(fix_to_pixel(k.v), k.pixel) << k.v;
}

TEST_F(Dust, BurstAddsFiveHundredInTheBlocksRampWithinItsCell)
{
    const int x = 64 + 64 * 2 + 32, y = 20 + 64 * 5;  // the picture of cell (5, 2)
    spawn_burst(particles, x, y, 2);  // a blue block
    ASSERT_EQ(particles.count, 500);
    const int px = x + 6, py = y + 6;
    for (int i = 0; i < particles.count; i++) {
        const Particle &p = particles.particle[i];
        ASSERT_GE(p.colour, 64);
        ASSERT_LE(p.colour, 79);
        ASSERT_EQ(p.x % 65536, 0);
        ASSERT_GE(p.x >> 16, px);
        ASSERT_LT(p.x >> 16, px + 52);
        ASSERT_GE(p.y >> 16, py);
        ASSERT_LT(p.y >> 16, py + 52);
        // vx in -0.15..0.14 and vy in -0.22..0.07 pixels per tick.
        ASSERT_GE(p.vx, -15 * 65536 / 100);
        ASSERT_LE(p.vx, 14 * 65536 / 100);
        ASSERT_GE(p.vy, -22 * 65536 / 100);
        ASSERT_LE(p.vy, 7 * 65536 / 100);
    }
}

TEST_F(Dust, BurstsStopAtTheCap)
{
    for (int i = 0; i < 3; i++)
        spawn_burst(particles, 100 + 64 * i, 340, i);
    EXPECT_EQ(particles.count, 1500);

    particles.count = 5800;
    spawn_burst(particles, 300, 340, 3);
    EXPECT_EQ(particles.count, 6000) << "only what fits is added";
    spawn_burst(particles, 360, 340, 2);
    EXPECT_EQ(particles.count, 6000);
}

TEST_F(Dust, SettlesOnTheFirstOccupiedPixelBelowOrTheBottomRow)
{
    BITMAP *pile = particles.dust;
    // Column 100: dust at rows 60-71. Column 200: solid from row 10 down.
    // Column 300: dust at rows 50-51 over a gap. Column 350: one grain at row 30.
    for (int y = 60; y < DUST_H; y++)
        pile->line[y][100] = 40;
    for (int y = 10; y < DUST_H; y++)
        pile->line[y][200] = 40;
    pile->line[50][300] = 40;
    pile->line[51][300] = 40;
    pile->line[30][350] = 40;

    struct Case {
        const char *name;
        int x, y;       // screen pixel
        int settled;    // dust_land's verdict
        int dust_row;   // pile row that took the colour, -1 none
    } cases[] = {
        {"above the pile", 100, DUST_Y - 1, 0, -1},
        {"free below", 100, DUST_Y + 20, 0, -1},
        {"right on top of dust", 100, DUST_Y + 59, 1, 59},
        {"overshot into dust", 100, DUST_Y + 62, 1, -1},  // the column is solid below: no dust
        {"overshot to a gap", 300, DUST_Y + 50, 1, 52},
        {"inside a grain with room below flies on", 350, DUST_Y + 30, 0, -1},
        {"free column, bottom row", 400, DUST_Y + 71, 1, 71},
        {"below the screen counts as the bottom row", 500, DUST_Y + 90, 1, 71},
        {"solid to the bottom", 200, DUST_Y + 30, 1, -1},
        {"right edge is outside the pile", 640, DUST_Y + 5, 1, -1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        int before[DUST_H];
        for (int y = 0; y < DUST_H; y++)
            before[y] = k.x < DUST_W ? pile->line[y][k.x] : 0;
        EXPECT_EQ(dust_land(particles, k.x, k.y, 77) != 0, k.settled != 0);
        for (int y = 0; y < DUST_H && k.x < DUST_W; y++) {
            int want = y == k.dust_row ? 77 : before[y];
            EXPECT_EQ(pile->line[y][k.x], want) << "row " << y;
        }
    }
}

TEST_F(Dust, StepMovesFallsAndRemovesByMovingTheLast)
{
    particles.count = 3;
    // 0: about to settle on the bottom row; 1: flies off the left edge;
    // 2: in mid-air.
    particles.particle[0] = Particle{40, 10 << 16, (DUST_Y + 71) << 16, 0, 0};
    particles.particle[1] = Particle{41, 0, 100 << 16, -65536, 0};
    particles.particle[2] = Particle{42, 320 << 16, 200 << 16, 1000, -2000};
    particles_step(particles);
    // 0 settled: 2 took its place and was not moved this tick; then 1 left
    // and nothing remained behind it to move.
    ASSERT_EQ(particles.count, 1);
    const Particle &p = particles.particle[0];
    EXPECT_EQ(p.colour, 42);
    EXPECT_EQ(p.x, 320 << 16);
    EXPECT_EQ(p.vy, -2000);
    EXPECT_EQ(particles.dust->line[71][10], 40);
    particles_step(particles);
    EXPECT_EQ(particles.particle[0].x, (320 << 16) + 1000);
    EXPECT_EQ(particles.particle[0].y, (200 << 16) - 2000);
    EXPECT_EQ(particles.particle[0].vy, -2000 + PULL);
}

TEST_F(Dust, BurstSettlesIntoAPileAndNeverRisesFar)
{
    spawn_burst(particles, 64 + 64 * 3, 20 + 64 * 4, 3);  // a yellow block in cell (4, 3)
    int top = 1 << 30;
    for (int i = 0; i < particles.count; i++)
        top = std::min(top, particles.particle[i].y);
    int highest = top;
    for (int t = 0; t < 2000 && particles.count; t++) {
        particles_step(particles);
        for (int i = 0; i < particles.count; i++)
            highest = std::min(highest, particles.particle[i].y);
    }
    EXPECT_EQ(particles.count, 0);
    EXPECT_GT(highest, top - 65536) << "less than a pixel above the highest start";
    // Grains pile up from the bottom row: no column holds a floating grain.
    // (Fast particles that plunge into a column vanish, so there are fewer
    // grains than particles.)
    int dust = 0;
    for (int x = 0; x < DUST_W; x++) {
        int y = 0;
        while (y < DUST_H && !particles.dust->line[y][x])
            y++;
        dust += DUST_H - y;
        for (; y < DUST_H; y++)
            ASSERT_NE(particles.dust->line[y][x], 0) << "column " << x << " row " << y;
    }
    EXPECT_GT(dust, 50);
    EXPECT_LE(dust, 500);
}
