// Dirty lists with their capacities: what a frame drew is erased two
// restores later, and pictures the page already shows are kept.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "shell/dirty_rects.h"

namespace {

struct DirtyPages : ::testing::Test {
    BITMAP *background = nullptr, *page = nullptr;
    static void SetUpTestSuite() { install_allegro(SYSTEM_NONE, &errno, atexit); }
    void SetUp() override
    {
        background = create_bitmap_ex(8, 64, 64);
        page = create_bitmap_ex(8, 64, 64);
        clear_to_color(background, 3);
        clear_to_color(page, 3);
    }
    void TearDown() override
    {
        destroy_bitmap(background);
        destroy_bitmap(page);
    }
    int differing()
    {
        int n = 0;
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++)
                n += getpixel(page, x, y) != getpixel(background, x, y);
        return n;
    }
};

}  // namespace

// A frame's drawing is erased two restores later (the same page again),
// rectangles and pixels alike; what is past the capacity is not recorded.
TEST_F(DirtyPages, RestoreErasesWhatTheFrameBeforeLastDrew)
{
    DirtyRects d;
    dirty_rects_reset(d, 1, 2);
    rectfill(page, 10, 10, 19, 19, 9);
    dirty_record(d, 10, 10, 10, 10);
    dirty_record(d, 40, 40, 4, 4);  // past the capacity
    putpixel(page, 1, 1, 9);
    putpixel(page, 2, 2, 9);
    putpixel(page, 3, 3, 9);
    dirty_record_pixel(d, 1, 1);
    dirty_record_pixel(d, 2, 2);
    dirty_record_pixel(d, 3, 3);  // past the capacity
    EXPECT_EQ(d.current.size(), 1u);
    EXPECT_EQ(d.current_pixels.size(), 2u);
    dirty_restore(d, page, background);  // the other page's turn: nothing older yet
    EXPECT_EQ(differing(), 100 + 3);
    dirty_restore(d, page, background);
    EXPECT_EQ(differing(), 1) << "only the pixel past the capacity stays";
    EXPECT_EQ(getpixel(page, 3, 3), 9);
}

TEST_F(DirtyPages, FillCoversRectanglesCornersInclusiveAndPixels)
{
    DirtyRects d;
    dirty_rects_reset(d, 4, 4);
    dirty_record(d, 10, 10, 2, 2);
    dirty_record_pixel(d, 30, 30);
    dirty_fill(d, page, 7);
    dirty_fill(d, page, 7);
    int filled = 0;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            filled += getpixel(page, x, y) == 7;
    EXPECT_EQ(filled, 9 + 1);
    EXPECT_TRUE(d.older.empty() && d.current.empty());
}

// Planned pictures the page already shows stay unless something erased or
// drawn before them lies over them; what moved is erased where it was.
TEST_F(DirtyPages, PlannedPicturesAreKeptOnlyWhereNothingCoversThem)
{
    static const char A = 0, B = 0;  // two pictures, told apart by address
    struct Case {
        const char *name;
        int a_x;          // where picture A is planned this time (first)
        int rect_x;       // an older rectangle over x..x+3 on line 40, -1 none
        int pixel_x;      // an older pixel on line 40, -1 none
        bool a_kept, b_kept;
    } cases[] = {
        {"both unchanged", 0, -1, -1, true, true},
        {"an older rectangle over B", 0, 30, -1, true, false},
        {"an older pixel over A", 0, -1, 5, false, true},
        {"A moved onto B: B is drawn again over it", 20, -1, -1, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DirtyRects d;
        dirty_rects_reset(d, 4, 4);
        // Two frames ago on this page: A at (0, 32), B at (24, 32), both 16 x 16.
        dirty_plan(d, &A, 0, 32, 16, 16);
        dirty_plan(d, &B, 24, 32, 16, 16);
        dirty_restore(d, page, background);
        if (c.rect_x >= 0)
            dirty_record(d, c.rect_x, 40, 4, 1);
        if (c.pixel_x >= 0)
            dirty_record_pixel(d, c.pixel_x, 40);
        dirty_restore(d, page, background);  // the other page's frame
        dirty_plan(d, &A, c.a_x, 32, 16, 16);
        dirty_plan(d, &B, 24, 32, 16, 16);
        rectfill(page, 0, 0, 63, 63, 9);  // what the page showed
        dirty_restore(d, page, background);
        EXPECT_EQ(dirty_kept(d, 0), c.a_kept);
        EXPECT_EQ(dirty_kept(d, 1), c.b_kept);
        // Kept pictures are left alone, everything else of that frame erased.
        EXPECT_EQ(getpixel(page, 8, 35), c.a_kept ? 9 : getpixel(background, 8, 35));
        EXPECT_EQ(getpixel(page, 30, 35), c.b_kept ? 9 : getpixel(background, 30, 35));
        EXPECT_EQ(getpixel(page, 60, 60), 9) << "nothing else is touched";
    }
}
