// The small shared pieces the games build on: the edge latch, dirty lists
// with their capacities, and the reading of small text files.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>

#include "shell/dirty_rects.h"
#include "shell/input.h"
#include "shell/textfile.h"

TEST(Latch, ActsOnceAPressAndAgainOnlyAfterARelease)
{
    Latch latch;
    const bool samples[] = {false, true, true, false, true, false, false, true};
    const bool acts[] = {false, true, false, false, true, false, false, true};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(latch_press(latch, samples[i]), acts[i]) << "sample " << i;
}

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

TEST(TextFile, LinesSplitAtEveryByteOutsidePrintableAscii)
{
    std::string text = "key=1\r\n\r\nsecond\x01line\xfflast";
    text_split(text);
    std::vector<std::string> lines;
    for (size_t p = 0; p < text.size() - 1; p = text_next_line(text, p))
        lines.push_back(text.c_str() + p);
    EXPECT_EQ(lines, (std::vector<std::string>{"key=1", "second", "line", "last"}));
    EXPECT_EQ(text.back(), '\0');
    std::string empty;
    text_split(empty);
    EXPECT_EQ(text_next_line(empty, 0), 0u);
}

TEST(TextFile, KeysAndNumbers)
{
    EXPECT_TRUE(text_starts_with("entry=3", "entry"));
    EXPECT_FALSE(text_starts_with("entr", "entry"));
    struct Case {
        const char *text;
        int value;
    } decimals[] = {{"42", 42},         {"  -7x", -7},           {"+5", 5},
                    {"abc", 0},         {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
    for (const Case &c : decimals)
        EXPECT_EQ(text_decimal(c.text), c.value) << c.text;

    std::string split = "level -12\r\n";
    text_split(split);
    int v = 0;
    EXPECT_TRUE(text_digits_from(split, 0, v));
    EXPECT_EQ(v, 12) << "signs and blanks before the digits are passed over";
    EXPECT_FALSE(text_digits_from(split, 9, v));
    std::string big = "123456789012345";
    EXPECT_TRUE(text_digits_from(big, 0, v));
    EXPECT_EQ(v, INT_MAX);

    std::string out;
    text_add_line(out, "a");
    text_add_line(out, "b");
    EXPECT_EQ(out, "a\r\nb\r\n");
}
