#include <gtest/gtest.h>

#include <allegro.h>

#include "pages.h"

namespace {

struct PagesTest : ::testing::Test {
    static void SetUpTestSuite() { install_allegro(SYSTEM_NONE, &errno, atexit); }
    void SetUp() override { pages_reset(); }
};

int fliptype_of(std::vector<const char *> args)
{
    args.insert(args.begin(), "game");
    return fliptype_from_args((int)args.size(), const_cast<char **>(args.data()));
}

}  // namespace

TEST_F(PagesTest, CommandLineLooksAtTheWholeFirstArgumentOnly)
{
    struct Case {
        std::vector<const char *> args;
        int fliptype;
    } cases[] = {
        {{}, FLIP_PAGES},
        {{"-fliptype3"}, FLIP_MEMORY},
        {{"-fliptype4"}, FLIP_WINDOWED},
        {{"-fliptype3", "-fliptype4"}, FLIP_MEMORY},
        {{"-x", "-fliptype3"}, FLIP_PAGES},
        {{"-FLIPTYPE3"}, FLIP_PAGES},
        {{"-fliptype3x"}, FLIP_PAGES},
        {{"-fliptype"}, FLIP_PAGES},
        {{""}, FLIP_PAGES},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fliptype_of(c.args), c.fliptype) << (c.args.empty() ? "(none)" : c.args[0]);
}

// Page flipping needs video bitmaps; with memory ones the library declines
// to show them, which leaves the page bookkeeping to be watched on its own.
TEST_F(PagesTest, FlippingAlternatesPagesAndResetReturnsToTheFirst)
{
    pages.fliptype = FLIP_PAGES;
    pages.first_page = create_bitmap(640, 480);
    pages.second_page = create_bitmap(640, 480);
    pages.draw_page = pages.first_page;

    show_page(0);
    show_page(1);
    EXPECT_EQ(pages.draw_page, pages.first_page);
    EXPECT_EQ(pages.page_offset, 0);
    BITMAP *expected[] = {pages.second_page, pages.first_page, pages.second_page};
    int offsets[] = {480, 0, 480};
    for (int i = 0; i < 3; i++) {
        show_page(0);
        EXPECT_EQ(pages.draw_page, expected[i]);
        EXPECT_EQ(pages.page_offset, offsets[i]);
    }
    show_page(1);
    EXPECT_EQ(pages.draw_page, pages.first_page);
    EXPECT_EQ(pages.page_offset, 0);

    // The form that counts pages by offset flips the offset itself.
    show_page_flipping_offset();
    EXPECT_EQ(pages.draw_page, pages.second_page);
    EXPECT_EQ(pages.page_offset, 480);
    show_page_flipping_offset();
    EXPECT_EQ(pages.draw_page, pages.first_page);
    EXPECT_EQ(pages.page_offset, 0);
    pages_close();
}

// With no display, `screen` is a memory bitmap standing in for the visible one.
TEST_F(PagesTest, MemoryBuffersAlternateAndPresentTheDrawnOne)
{
    screen = create_bitmap(640, 480);
    clear_bitmap(screen);
    pages.fliptype = FLIP_MEMORY;
    pages.first_page = create_bitmap(640, 480);
    pages.second_page = create_bitmap(640, 480);
    pages.draw_page = pages.first_page;

    for (int frame = 0; frame < 4; frame++) {
        BITMAP *drawn = pages.draw_page;
        EXPECT_EQ(drawn, frame % 2 ? pages.second_page : pages.first_page);
        clear_to_color(drawn, frame + 1);
        show_page(frame % 2);  // a reset behaves as a present here
        EXPECT_EQ(getpixel(screen, 639, 479), frame + 1);
        EXPECT_NE(pages.draw_page, drawn);
    }
    pages_close();
    destroy_bitmap(screen);
    screen = nullptr;
}

// Off the left and top edges the helper draws what rotate_sprite draws at
// the same place on a larger page, for every quarter and a slanted angle.
TEST_F(PagesTest, RotatedSpritesOffTheEdgesMatchTheLibrary)
{
    BITMAP *sprite = create_bitmap_ex(8, 30, 20);
    for (int y = 0; y < sprite->h; y++)
        for (int x = 0; x < sprite->w; x++)
            putpixel(sprite, x, y, 1 + (x + 3 * y) % 200);
    const int margin = 200;
    BITMAP *page = create_bitmap_ex(8, 160, 120);
    BITMAP *large = create_bitmap_ex(8, 160 + margin, 120 + margin);
    struct Case {
        int x, y, angle;
    } cases[] = {{-100, 10, 0}, {-15, -8, 64}, {-10, 30, 100}, {40, -12, 192}, {5, 5, 37}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y << " angle " << k.angle);
        clear_bitmap(page);
        clear_bitmap(large);
        rotate_sprite_anywhere(page, sprite, k.x, k.y, itofix(k.angle));
        rotate_sprite(large, sprite, k.x + margin, k.y + margin, itofix(k.angle));
        int differ = 0, drawn = 0;
        for (int y = 0; y < page->h; y++)
            for (int x = 0; x < page->w; x++) {
                const int got = getpixel(page, x, y);
                differ += got != getpixel(large, x + margin, y + margin);
                drawn += got != 0;
            }
        EXPECT_EQ(differ, 0);
        if (k.x > -100) {
            EXPECT_GT(drawn, 0);
        }
    }
    destroy_bitmap(large);
    destroy_bitmap(page);
    destroy_bitmap(sprite);
}
