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
