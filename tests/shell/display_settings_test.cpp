/*
 * Checks the pure arithmetic and text handling of the display settings with tables of inputs and
 * expected results, so no screen is opened. A desktop size and a DisplaySettings go through
 * place_picture, and the Placement it returns is what picture_point and screen_point use to
 * convert between screen and picture coordinates. The settings themselves are filled by
 * display_settings_parse and overridden by display_settings_from_args, both of which change the
 * object passed in and leave alone what they cannot read.
 */
#include "shell/display_settings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Size {
    int w, h;
};

// Where the picture lands on the desktops players have, in each mode: the
// screen asked of the library, and the picture's size and place on it (a
// window's own place on the desktop too).
TEST(DisplaySettings, PlacementOnCommonDesktops)
{
    // The picture is 640 x 480 and is centred: 1920 x 1080 holds it twice, 1280 x 960, leaving
    // (1920 - 1280) / 2 = 320 and (1080 - 960) / 2 = 60. A full-screen factor of 1 asks for a 640
    // x 480 mode instead, without borders. SCALE_FIT reports factor 0 unless the result is a whole
    // multiple, as 1920 x 1440 is. A window must stay smaller than a larger desktop, so 2560 x
    // 1440 gives it 2, not 3.
    struct Case {
        Size desktop;
        bool window;
        int scale;
        // Filled by position in the table, so a change to the order of Placement's fields shifts
        // the expected numbers.
        Placement want;
    };
    // window, factor, mode w/h, picture x/y/w/h, window x/y
    const std::vector<Case> cases = {
        {{640, 480}, false, SCALE_LARGEST, {false, 1, 640, 480, 0, 0, 640, 480, 0, 0}},
        {{640, 480}, false, SCALE_FIT, {false, 1, 640, 480, 0, 0, 640, 480, 0, 0}},
        {{640, 480}, true, SCALE_LARGEST, {true, 1, 640, 480, 0, 0, 640, 480, 0, 0}},
        {{800, 600}, false, SCALE_LARGEST, {false, 1, 640, 480, 0, 0, 640, 480, 0, 0}},
        {{800, 600}, false, SCALE_FIT, {false, 0, 800, 600, 0, 0, 800, 600, 0, 0}},
        {{800, 600}, true, SCALE_LARGEST, {true, 1, 640, 480, 0, 0, 640, 480, 80, 60}},
        {{1024, 768}, false, SCALE_LARGEST, {false, 1, 640, 480, 0, 0, 640, 480, 0, 0}},
        {{1024, 768}, false, SCALE_FIT, {false, 0, 1024, 768, 0, 0, 1024, 768, 0, 0}},
        {{1024, 768}, true, SCALE_LARGEST, {true, 1, 640, 480, 0, 0, 640, 480, 192, 144}},
        {{1366, 768}, false, SCALE_LARGEST, {false, 1, 640, 480, 0, 0, 640, 480, 0, 0}},
        {{1366, 768}, false, SCALE_FIT, {false, 0, 1366, 768, 171, 0, 1024, 768, 0, 0}},
        {{1366, 768}, true, SCALE_FIT, {true, 1, 640, 480, 0, 0, 640, 480, 363, 144}},
        {{1920, 1080}, false, SCALE_LARGEST, {false, 2, 1920, 1080, 320, 60, 1280, 960, 0, 0}},
        {{1920, 1080}, false, SCALE_FIT, {false, 0, 1920, 1080, 240, 0, 1440, 1080, 0, 0}},
        {{1920, 1080}, false, 1, {false, 1, 640, 480, 0, 0, 640, 480, 0, 0}},
        {{1920, 1080}, false, 5, {false, 2, 1920, 1080, 320, 60, 1280, 960, 0, 0}},
        {{1920, 1080}, true, SCALE_LARGEST, {true, 2, 1280, 960, 0, 0, 1280, 960, 320, 60}},
        {{2560, 1440}, false, SCALE_LARGEST, {false, 3, 2560, 1440, 320, 0, 1920, 1440, 0, 0}},
        {{2560, 1440}, false, SCALE_FIT, {false, 3, 2560, 1440, 320, 0, 1920, 1440, 0, 0}},
        {{2560, 1440}, true, SCALE_LARGEST, {true, 2, 1280, 960, 0, 0, 1280, 960, 640, 240}},
        {{3840, 2160}, false, SCALE_LARGEST, {false, 4, 3840, 2160, 640, 120, 2560, 1920, 0, 0}},
        {{3840, 2160}, false, SCALE_FIT, {false, 0, 3840, 2160, 480, 0, 2880, 2160, 0, 0}},
        {{3840, 2160}, false, 2, {false, 2, 3840, 2160, 1280, 600, 1280, 960, 0, 0}},
        {{3840, 2160}, true, SCALE_LARGEST, {true, 4, 2560, 1920, 0, 0, 2560, 1920, 640, 120}},
        {{0, 0}, false, SCALE_LARGEST, {false, 1, 640, 480, 0, 0, 640, 480, 0, 0}},
    };
    for (const Case &c : cases) {
        const Placement p = place_picture(c.desktop.w, c.desktop.h, DisplaySettings{c.window, c.scale});
        const Placement &w = c.want;
        SCOPED_TRACE(testing::Message() << c.desktop.w << "x" << c.desktop.h << (c.window ? " window" : " full")
                                        << " scale " << c.scale);
        EXPECT_EQ(p.window, w.window);
        EXPECT_EQ(p.factor, w.factor);
        // Compared as one list so that a failure prints the whole geometry, not just the first
        // number that differs.
        EXPECT_EQ(std::vector<int>({p.mode_w, p.mode_h, p.pic_x, p.pic_y, p.pic_w, p.pic_h, p.win_x, p.win_y}),
                  std::vector<int>({w.mode_w, w.mode_h, w.pic_x, w.pic_y, w.pic_w, w.pic_h, w.win_x, w.win_y}));
    }
}

// The pointer: the corners of the picture, the black border (the nearest
// edge), points beyond the screen, and back again for every picture pixel.
TEST(DisplaySettings, PointerMapsIntoThePictureAndBack)
{
    const Placement x2 = place_picture(1920, 1080, DisplaySettings{});
    // The picture is 1024 x 768 at (171, 0) here, 1.6 screen pixels to a picture pixel, which
    // brings rounding into the tests below.
    const Placement fit = place_picture(1366, 768, DisplaySettings{false, SCALE_FIT});
    struct Case {
        const Placement *p;
        int sx, sy, x, y;
    };
    // Division rounds down after the border is taken off: with x2, 321 gives (321 - 320) / 2 = 0
    // and 322 gives 1. With fit, 173 gives 2 * 640 / 1024 = 1. Points outside the picture are
    // clamped on each axis separately, so (100, 500) keeps its row, (500 - 60) / 2 = 220.
    const std::vector<Case> cases = {
        {&x2, 320, 60, 0, 0},          {&x2, 321, 61, 0, 0},       {&x2, 322, 62, 1, 1},
        {&x2, 1599, 1019, 639, 479},   {&x2, 1598, 1018, 639, 479}, {&x2, 959, 539, 319, 239},
        {&x2, 0, 0, 0, 0},             {&x2, 100, 500, 0, 220},     {&x2, 1919, 1079, 639, 479},
        {&x2, 1700, 30, 639, 0},       {&x2, -50, 5000, 0, 479},    {&x2, 960, -1, 320, 0},
        {&fit, 171, 0, 0, 0},          {&fit, 1194, 767, 639, 479}, {&fit, 172, 1, 0, 0},
        {&fit, 173, 2, 1, 1},          {&fit, 50, 300, 0, 187},     {&fit, 1300, 300, 639, 187},
    };
    for (const Case &c : cases) {
        int x, y;
        picture_point(*c.p, c.sx, c.sy, x, y);
        EXPECT_EQ(x, c.x) << c.sx << "," << c.sy;
        EXPECT_EQ(y, c.y) << c.sx << "," << c.sy;
    }
    for (const Placement *p : {&x2, &fit}) {
        for (int i = 0; i < 640; i++) {
            int sx, sy, x, y;
            // The walk runs down the diagonal to (639, 479), touching each column and row. At 1.6,
            // picture column 1 starts at 1.6 screen pixels; rounding that down to 1 would map back
            // to column 0, so screen_point must land inside the pixel.
            screen_point(*p, i, i * 3 / 4, sx, sy);
            picture_point(*p, sx, sy, x, y);
            ASSERT_EQ(x, i);
            ASSERT_EQ(y, i * 3 / 4);
        }
    }
}

TEST(DisplaySettings, CommandLineOverridesTheFile)
{
    struct Case {
        std::vector<const char *> args;
        DisplaySettings from_file;
        bool window;
        int scale;
    };
    // An unusable scale keeps the value from the file: 0 and 17 leave the 2, while 1 and 16 are
    // accepted. "2x" is refused as a whole rather than read as 2, and a final "-scale" with no
    // value changes nothing.
    const std::vector<Case> cases = {
        {{}, {}, false, SCALE_LARGEST},
        {{}, {true, 3}, true, 3},
        {{"-fliptype4"}, {}, true, SCALE_LARGEST},
        {{"-x", "-fliptype4"}, {}, false, SCALE_LARGEST},  // only a first argument means a window
        {{"-fliptype3", "-window"}, {}, true, SCALE_LARGEST},
        {{"-fullscreen"}, {true, SCALE_FIT}, false, SCALE_FIT},
        {{"-scale", "fit"}, {}, false, SCALE_FIT},
        {{"-scale", "1"}, {false, SCALE_FIT}, false, 1},
        {{"-scale", "16"}, {}, false, 16},
        {{"-scale", "0"}, {false, 2}, false, 2},
        {{"-scale", "17"}, {false, 2}, false, 2},
        {{"-scale", "2x"}, {}, false, SCALE_LARGEST},
        {{"-scale"}, {}, false, SCALE_LARGEST},
        {{"-window", "-fullscreen"}, {}, false, SCALE_LARGEST},
    };
    for (const Case &c : cases) {
        // Stands in for the program name, so the case's own arguments begin at index 1.
        std::vector<const char *> argv = {"game"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        DisplaySettings s = c.from_file;
        display_settings_from_args((int)argv.size(), const_cast<char **>(argv.data()), s);
        EXPECT_EQ(s.window, c.window) << testing::PrintToString(c.args);
        EXPECT_EQ(s.scale, c.scale) << testing::PrintToString(c.args);
    }
}

TEST(DisplaySettings, TextRoundTripsAndDamagedLinesKeepWhatWasThere)
{
    for (const DisplaySettings s : {DisplaySettings{}, DisplaySettings{true, SCALE_FIT}, DisplaySettings{true, 1},
                                    DisplaySettings{false, SCALE_MAX}}) {
        const std::string text = display_settings_text(s);
        // Starts with the opposite window flag and another scale, so a parser that did nothing
        // would fail.
        DisplaySettings back{!s.window, 7};
        display_settings_parse(text, back);
        EXPECT_EQ(back.window, s.window) << text;
        EXPECT_EQ(back.scale, s.scale) << text;
    }
    // Pins the exact text, including the order of lines and the CR LF endings; the parser also
    // takes a bare newline.
    EXPECT_EQ(display_settings_text(DisplaySettings{true, SCALE_FIT}), "display window\r\nscale fit\r\n");

    struct Case {
        const char *text;
        bool window;
        int scale;
    };
    // Each case starts from a window at scale 3, so true and 3 mean the line was ignored.
    // "windowed" shows that words must match in full, and the last case that a control character
    // ends a line just as a newline does.
    const std::vector<Case> cases = {
        {"", true, 3},
        {"display fullscreen\nscale largest\n", false, SCALE_LARGEST},
        {"display windowed\r\nscale 99\r\n", true, 3},
        {"scale -2\ndisplay\n", true, 3},
        {"\n\nscale 2\n", true, 2},
        {"display window\x01scale fit", true, SCALE_FIT},
    };
    for (const Case &c : cases) {
        DisplaySettings s{true, 3};
        display_settings_parse(c.text, s);
        EXPECT_EQ(s.window, c.window) << c.text;
        EXPECT_EQ(s.scale, c.scale) << c.text;
    }
}

}  // namespace
