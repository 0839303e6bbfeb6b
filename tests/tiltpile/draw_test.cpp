// The game's dirty lists: what a frame drew is restored on the same page
// two frames later, rectangles and single pixels alike; the queue's place.
#include <gtest/gtest.h>

#include "tiltpile/draw.h"

using namespace tiltpile;

namespace {

struct Pages2 : ::testing::Test {
    BITMAP *background = nullptr, *page[2] = {nullptr, nullptr};
    DirtyRects dirty = game_dirty();
    void SetUp() override
    {
        background = create_bitmap_ex(8, 640, 480);
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                background->line[y][x] = (x + y) % 7 + 100;
        for (BITMAP *&p : page) {
            p = create_bitmap_ex(8, 640, 480);
            blit(background, p, 0, 0, 0, 0, 640, 480);
        }
    }
    void TearDown() override
    {
        destroy_bitmap(background);
        destroy_bitmap(page[0]);
        destroy_bitmap(page[1]);
    }
    int differing(BITMAP *p)
    {
        int n = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                n += p->line[y][x] != background->line[y][x];
        return n;
    }
};

}  // namespace

TEST_F(Pages2, EraseRestoresWhatThePageShowedTwoFramesEarlier)
{
    BITMAP *block = create_bitmap_ex(8, 64, 64);
    clear_to_color(block, 5);
    // Frame 1 on page 0: a block partly off the left edge and a particle.
    dirty_restore(dirty, page[0], background);
    blit_recorded(dirty, page[0], block, -20, 100);
    putpixel(page[0], 300, 300, 9);
    dirty_record_pixel(dirty, 300, 300);
    // Frame 2 on page 1: another block.
    dirty_restore(dirty, page[1], background);
    blit_recorded(dirty, page[1], block, 400, 200);
    EXPECT_EQ(differing(page[0]), 44 * 64 + 1);
    // Frame 3 on page 0 again: frame 1's drawing is gone, page 1 untouched.
    dirty_restore(dirty, page[0], background);
    EXPECT_EQ(differing(page[0]), 0);
    EXPECT_EQ(differing(page[1]), 64 * 64);
    // Frame 4 on page 1.
    dirty_restore(dirty, page[1], background);
    EXPECT_EQ(differing(page[1]), 0);
    destroy_bitmap(block);
}

TEST_F(Pages2, FullListsDropFurtherRecordsSafely)
{
    for (int i = 0; i < DIRTY_RECTS + 50; i++)
        dirty_record(dirty, i % 600, 0, 4, 4);
    for (int i = 0; i < DIRTY_PIXELS + 50; i++)
        dirty_record_pixel(dirty, i % 640, i / 640);
    EXPECT_EQ((int)dirty.current.size(), DIRTY_RECTS);
    EXPECT_EQ((int)dirty.current_pixels.size(), DIRTY_PIXELS);
    dirty_restore(dirty, page[0], background);
    dirty_restore(dirty, page[0], background);
    EXPECT_EQ(dirty.current.size() + dirty.older.size(), 0u);
}

TEST(Queue, RestsAboveTheTopCellThenGlidesBackAfterADrop)
{
    struct Case {
        int timer, x;
    } cases[] = {{0, 288}, {127, 288}, {128, 288}, {160, 320}, {191, 351}, {192, 352}, {256, 352}};
    for (const Case &k : cases)
        EXPECT_EQ(queue_x(k.timer), k.x) << "timer " << k.timer;
}
