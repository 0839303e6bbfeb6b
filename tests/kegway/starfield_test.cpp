// kegway's star field: where and in which colour a particle lands for a depth
// and a squash, and what a frame erases and draws.
#include <gtest/gtest.h>

#include "kegway/screen_title.h"
#include "title_fixture.h"

using namespace kegway;

namespace {

const auto *env = ::testing::AddGlobalTestEnvironment(new AllegroWithoutDisplay);

Star particle(float x, float y, float z, int base)
{
    Star p{};
    p.x = x;
    p.y = y;
    p.z = z;
    p.base = base;
    return p;
}

struct Projection {
    float x, y, z;
    int base, squash;
    int sx, sy, colour;
};

TEST(Starfield, ParticlesLandByDepthAndSquash)
{
    const Projection cases[] = {
        // Open field: straight perspective from the centre.
        {100, 50, 512, 96, 100, 420, 290, 96 + 16 - 4},
        {-640, -480, 2048, 112, 100, 160, 120, 112},      // farthest: darkest
        {-100, -50, 1000, 128, 100, 268, 214, 128 + 16 - 7},  // 268.8, 214.4 truncated
        // Flat field: every particle on the plane 60 below the eye.
        {100, 50, 512, 96, 0, 420, 300, 96 + 16 - 4},
        {100, -400, 256, 96, 0, 520, 360, 96 + 14},
        // Half open: (y - 60) is halved and rounded before the projection.
        {100, -401, 512, 96, 50, 420, 70, 96 + 16 - 4},           // -461 * 0.5 = -230.5 -> -230
        {0, 0, 100, 96, 99, 320, 245, 96 + 16},  // -59.4 rounds to -59
        // Nearer than one shade step: the colour past the ramp (black).
        {0, 0, 127, 128, 100, 320, 240, 144},
    };
    for (const Projection &c : cases) {
        SCOPED_TRACE(::testing::Message() << "x " << c.x << " y " << c.y << " z " << c.z
                                          << " squash " << c.squash);
        int sx, sy, colour;
        star_project(particle(c.x, c.y, c.z, c.base), KEGWAY_STARS, c.squash, &sx, &sy, &colour);
        EXPECT_EQ(sx, c.sx);
        EXPECT_EQ(sy, c.sy);
        EXPECT_EQ(colour, c.colour);
    }
}

struct FieldTest : ::testing::Test {
    BITMAP *page = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE(starfield_make(starfield, KEGWAY_STARS));
        page = create_bitmap(640, 480);
        clear_bitmap(page);
    }
    void TearDown() override
    {
        destroy_bitmap(page);
        starfield_free(starfield);
    }
};

TEST_F(FieldTest, MadeInGroupsOfSixSharingPlaceAndRamp)
{
    for (int g = 0; g < KEGWAY_STARS.groups; g++) {
        const Star &first = starfield.stars[g * KEGWAY_STARS.trail];
        EXPECT_EQ(first.base, 96 + 16 * (g % 3));
        EXPECT_GE(first.z, 2);
        EXPECT_LE(first.z, 2047);
        for (int k = 1; k < KEGWAY_STARS.trail; k++) {
            const Star &p = starfield.stars[g * KEGWAY_STARS.trail + k];
            EXPECT_EQ(p.x, first.x);
            EXPECT_EQ(p.y, first.y);
            EXPECT_EQ(p.base, first.base);
            EXPECT_EQ(p.z, first.z + 10 * k);
        }
    }
}

TEST_F(FieldTest, FrameMovesErasesTwoFramesBackAndWraps)
{
    // One particle of interest; the others sit far off the page.
    for (int i = 0; i < starfield.count; i++)
        starfield.stars[i] = particle(100000, 0, 2048, 96);
    Star &p = starfield.stars[0];
    p = particle(100, 0, 40, 96);
    starfield.squash = SQUASH_OPEN;

    starfield_draw_on(starfield, page, 1);  // z 24: (2453, 240) is off the page
    EXPECT_EQ(p.z, 24);
    starfield_draw_on(starfield, page, 1);  // z 8 -> (6720, 240), off the page
    starfield_draw_on(starfield, page, 1);  // z 8 - 16 wraps to 2040
    EXPECT_EQ(p.z, 2040);
    EXPECT_EQ(getpixel(page, 345, 240), 96 + 16 - 15);  // 100 * 512 / 2040 = 25.09, far

    // Two ticks at once: 2008, drawn at (345, 240) again; the erase of the
    // position two frames back (off the page) leaves the new pixel alone.
    starfield_draw_on(starfield, page, 2);
    EXPECT_EQ(p.z, 2008);
    EXPECT_EQ(getpixel(page, 345, 240), 96 + 16 - 15);
    // The next frame erases (345, 240) drawn two frames ago...
    p.z = 512 + 16;
    starfield_draw_on(starfield, page, 1);
    EXPECT_EQ(getpixel(page, 345, 240), 0);
    EXPECT_EQ(getpixel(page, 420, 240), 96 + 16 - 4);
    // ...and a long pause wraps exactly as many single steps would.
    starfield_draw_on(starfield, page, 1000);
    EXPECT_EQ(p.z, 512 - 16 * 1000 + 2048 * 8);
}

}  // namespace
