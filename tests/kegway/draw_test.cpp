// The level screen: clock pictures and their thresholds, the score text,
// and frames drawn over a background from small in-memory sprites.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "kegway/data_common.h"
#include "kegway/draw.h"
#include "kegway/level.h"
#include "kegway/rules.h"
#include "kegway/tileset.h"
#include "shell/timing.h"
#include "kegway/reset_all.h"

using namespace kegway;

namespace {

// Colours of the fixture's pictures.
enum {
    // Every value is distinct and non-zero, so one getpixel tells which picture drew a pixel. Zero
    // would not do, because RLE sprites treat it as transparent in 8-bit colour.
    BACK = 10, PATH = 130, BRIDGE = 40, BARREL = 165, BURST = 170, TIMER = 200,
    OUT_NO = 50, OUT_YES = 51, OUT_SWAP = 52, POINTER = 186, POINTER_LOCKED = 187,
    PANEL = 220, ARROW = 90, RED = 240, YELLOW = 241, GREEN = 242
};

// With frame set, only a one-pixel border is opaque; the zero inside is skipped when the sprite is
// drawn, so the cell beneath shows through. The RLE sprite is a copy, so the bitmap can go at
// once, and the caller owns the result.
RLE_SPRITE *block(int w, int h, int colour, bool frame = false)
{
    BITMAP *b = create_bitmap(w, h);
    clear_to_color(b, frame ? 0 : colour);
    if (frame)
        rect(b, 0, 0, w - 1, h - 1, colour);
    RLE_SPRITE *s = get_rle_sprite(b);
    destroy_bitmap(b);
    return s;
}

// Builds a cleared level, a tileset of plain coloured blocks and two pages that take turns as the
// frame target. Tests change pf, call frame() and sample pixels, so which page a call lands on
// matters: the first, third and fifth frames share page[0].
struct Screen : ::testing::Test {
    Tileset t{};
    Playfield pf;
    BITMAP *page[2] = {};
    int next = 0;  // the page the next frame goes to
    bool paused = false;  // what the next frame shows
    std::vector<RLE_SPRITE *> made;

    // Registers a sprite for TearDown to free. A sprite shared by several tileset slots must pass
    // through here once only, or it would be destroyed twice.
    RLE_SPRITE *keep(RLE_SPRITE *s)
    {
        made.push_back(s);
        return s;
    }
    void SetUp() override
    {
        kegway_reset_all();
        // Allegro's built-in font, whose characters are 8 by 8, stands in for the datafile's font;
        // the text boxes in the tests are sized for it.
        common.game_font = font;
        t.back_tiles[0] = keep(block(64, 64, BACK));
        t.path_tiles[7] = keep(block(8, 64, PATH));
        t.overlay_tiles[1] = keep(block(64, 64, BRIDGE));
        t.barrel_a[0] = t.barrel_b[0] = t.barrel_c[0] = keep(block(16, 16, BARREL));
        for (int i = 0; i < BURST_FRAMES; i++)
            t.barrel_x[i] = keep(block(16, 16, BURST));
        t.timer_sprite = keep(block(40, 40, TIMER));
        t.outline_no = keep(block(64, 64, OUT_NO, true));
        t.outline_yes = keep(block(64, 64, OUT_YES, true));
        t.outline_swap = keep(block(64, 64, OUT_SWAP, true));
        t.pointer_sprite = keep(block(8, 8, POINTER));
        t.pointer_locked_sprite = keep(block(8, 8, POINTER_LOCKED));
        t.panel_sprite = keep(block(100, 40, PANEL));
        for (int j = 0; j < SIDES; j++)
            t.arrow_out_yes[j] = t.arrow_out_no[j] = t.arrow_in_yes[j] = t.arrow_in_no[j] =
                keep(block(4, 4, ARROW));

        level_clear(pf.level);
        // The 100 by 40 panel starts at 400,400, which is why whole-area comparisons stop at 380
        // and the score is looked for from y 428.
        pf.level.panel_x = pf.level.panel_y = 400;
        pf.score = 0;
        pf.held = 0;
        pf.swap_lock = 0;
        // A fatal failure here skips the test body but not TearDown, which then meets pages that
        // are still null; destroy_bitmap accepts those.
        ASSERT_TRUE(level_draw_open());
        level_draw.red = RED;
        level_draw.yellow = YELLOW;
        level_draw.green = GREEN;
        colour_clock_sheet(level_draw.clock_sheet, RED, YELLOW, GREEN);
        draw_playfield(level_draw.background, pf.level, t);
        // Both pages start as copies of the finished background, so the background must be painted
        // first. Any later difference then comes from a frame.
        for (BITMAP *&p : page) {
            p = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
            blit(level_draw.background, p, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        }
        timing.pages_to_refresh = 0;
    }
    void TearDown() override
    {
        level_draw_reset();
        for (BITMAP *p : page)
            destroy_bitmap(p);
        for (RLE_SPRITE *s : made)
            destroy_rle_sprite(s);
    }
    // Draws one frame on the page whose turn it is (the pages alternate)
    // with the mouse in the screen's corner.
    BITMAP *frame(OutlineChoice outline = {OUTLINE_NONE, {-1, -1}}, int record_score = 1000)
    {
        // The page is picked before next flips, giving 0, 1, 0, 1 and so on. The returned bitmap
        // stays owned by the fixture and is drawn over two calls later.
        BITMAP *p = page[next];
        next = 1 - next;
        draw_frame_into(p, FrameView{&pf, &t, 636, 476, outline, record_score, paused});
        return p;
    }
    // The box is half-open: x1 and y1 are not compared. Pixels off the bitmap read as -1 on both
    // sides and so count as equal.
    bool same_as_background(BITMAP *p, int x0, int y0, int x1, int y1)
    {
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                if (getpixel(p, x, y) != getpixel(level_draw.background, x, y))
                    return false;
        return true;
    }
    bool holds(BITMAP *p, int colour, int x0, int y0, int x1, int y1)
    {
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                if (getpixel(p, x, y) == colour)
                    return true;
        return false;
    }
    // Fills in only the position, a and direction of record i. The caller sets time_left and
    // barrels_left through the returned reference, which points into pf.level itself.
    Point &use_record(int i, int col, int row)
    {
        Point &p = pf.level.points[i];
        p.x = col;
        p.y = row;
        p.a = 1;
        p.direction = 0;
        return p;
    }
};

}  // namespace

TEST(ClockPicture, TimeLeftMapsToTheNearestPictureHalvesUp)
{
    // The picture is time_left * 256 / span, rounded, with a span of 600 for a start and 1800 for
    // an end. So 598 gives 255.15 and picture 255, while 599 gives 255.57 and picture 256.
    struct Case {
        int time_left;
        bool end;
        int picture;
    } cases[] = {
        {598, false, 255}, {599, false, 256}, {300, false, 128}, {2, false, 1},
        {1, false, 0},     {1796, true, 255}, {1797, true, 256}, {1799, true, 256},
        {900, true, 128},  {4, true, 1},      {3, true, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(clock_picture(c.time_left, c.end), c.picture) << c.time_left << (c.end ? " end" : " start");
}

// The limits are exclusive: a start's clock shows at 599 but not at 600, an end's at 1799 but not
// at 1800.
TEST(ClockPicture, ClocksShowBelowTheirSpans)
{
    Point p{};
    p.time_left = 599;
    EXPECT_TRUE(clock_showing(p, false));
    p.time_left = 600;
    EXPECT_FALSE(clock_showing(p, false));
    EXPECT_TRUE(clock_showing(p, true));
    p.time_left = 1799;
    EXPECT_TRUE(clock_showing(p, true));
    p.time_left = 1800;
    EXPECT_FALSE(clock_showing(p, true));
}

TEST(ScoreText, HugeScoresAreClocked)
{
    EXPECT_EQ(score_text(10000000), "CLOCKED");
    EXPECT_EQ(score_text(9999999), "9999999");
    EXPECT_EQ(score_text(-150), "-150");
    EXPECT_EQ(score_text(0), "0");
}

TEST(ClockSheet, PictureMIsASectorOfMTurnsIn256)
{
    BITMAP *sheet = create_bitmap(CLOCK_SHEET_SIZE, CLOCK_SHEET_SIZE);
    build_clock_sheet(sheet);
    // Pictures are 16 by 16, sixteen to a row, so picture 64 has its top-left corner at 0,64 on
    // the sheet.
    auto lit = [&](int m, int x, int y) { return getpixel(sheet, 16 * (m % 16) + x, 16 * (m / 16) + y) != 0; };
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            EXPECT_FALSE(lit(0, x, y)) << "picture 0 is empty";
    // A quarter turn lies up and to the right of the centre, half a turn
    // right of it; the cross at the centre is always cut out.
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            // These checks only bound where lit pixels may lie; a blank picture would pass them.
            // The fixed samples after the loop prove that something is drawn.
            if (lit(64, x, y)) {
                EXPECT_TRUE(x >= 7 && y <= 7) << x << "," << y;
            }
            if (lit(128, x, y)) {
                EXPECT_GE(x, 7) << x << "," << y;
            }
        }
    EXPECT_TRUE(lit(64, 10, 3));
    EXPECT_TRUE(lit(128, 10, 11));
    EXPECT_TRUE(lit(255, 3, 3));
    EXPECT_TRUE(lit(255, 3, 11));
    for (int m : {64, 128, 255}) {
        EXPECT_FALSE(lit(m, 7, 7));
        EXPECT_FALSE(lit(m, 8, 7));
        EXPECT_FALSE(lit(m, 7, 6));
    }
    colour_clock_sheet(sheet, RED, YELLOW, GREEN);
    // Pictures 63 and 64 pin the change from red to yellow to an exact picture. Number 63 sits in
    // column 15 of row 3, and 64 starts row 4.
    EXPECT_EQ(getpixel(sheet, 16 * 15 + 10, 16 * 3 + 3), RED) << "picture 63";
    EXPECT_EQ(getpixel(sheet, 10, 16 * 4 + 3), YELLOW) << "picture 64";
    EXPECT_EQ(getpixel(sheet, 10, 16 * 8 + 3), GREEN) << "picture 128";
    destroy_bitmap(sheet);
}

TEST_F(Screen, StartClockAndCountFollowTheThreshold)
{
    Point &start = use_record(0, 3, 6);
    start.barrels_left = 5;
    int cx, cy;
    cell_origin(3, 6, cx, cy);

    start.time_left = 600;
    BITMAP *p = frame();
    EXPECT_FALSE(holds(p, TIMER, cx, cy, cx + 64, cy + 64)) << "no clock at 600";
    EXPECT_FALSE(same_as_background(p, cx + 20, cy + 22, cx + 44, cy + 32)) << "count in the middle";

    // 599 rounds to picture 256, a whole turn, so the face appears with no red sector on it.
    start.time_left = 599;
    p = frame();
    EXPECT_TRUE(holds(p, TIMER, cx, cy, cx + 40, cy + 40)) << "clock face at 599";
    EXPECT_FALSE(holds(p, RED, cx + 25, cy + 25, cx + 41, cy + 41)) << "no sector at 599";
    EXPECT_FALSE(same_as_background(p, cx, cy + 44, cx + 24, cy + 54)) << "count in the corner";

    start.time_left = 300;  // picture 128: green
    p = frame();
    EXPECT_TRUE(holds(p, GREEN, cx + 25, cy + 25, cx + 41, cy + 41));
    // 100 * 256 / 600 is 42.67, which rounds to 43 and falls below 64, where yellow begins.
    start.time_left = 100;  // picture 43: red
    p = frame();
    EXPECT_TRUE(holds(p, RED, cx + 25, cy + 25, cx + 41, cy + 41));
}

TEST_F(Screen, WhatAFrameDrewIsGoneTwoFramesLaterOnItsPage)
{
    Barrel b{4, 8, 3, 0, 40, 0, 1};
    pf.barrels.push_front(b);
    int x, y;
    barrel_centre(b, x, y);
    BITMAP *first = frame();
    EXPECT_EQ(getpixel(first, x, y), BARREL);
    pf.barrels.clear();
    // This frame goes to the other page, so the first page still holds the barrel until its own
    // turn comes round again.
    frame();
    EXPECT_EQ(frame(), first);
    EXPECT_TRUE(same_as_background(first, x - 8, y - 8, x + 8, y + 8));
}

TEST_F(Screen, BridgesCoverBarrelsInTheirCellAndNearTheirEdge)
{
    // The grid is indexed row first, while cell_origin takes the column first. The background has
    // to be painted again for the bridge to be part of it.
    pf.level.grid[8][4].o = 1;
    draw_playfield(level_draw.background, pf.level, t);
    int bx, by;
    cell_origin(4, 8, bx, by);
    // Cells that share a horizontal edge are two rows apart, hence rows 6, 8 and 10. Travel 2 is
    // just past the way in and travel 60 just short of the way out.
    const Barrel cases[] = {
        {4, 8, 3, 0, 40, 0, 1},   // in the bridge's cell
        {4, 10, 0, 3, 2, 0, 1},   // south of it, just in through their shared edge
        {4, 6, 0, 3, 60, 0, 1},   // north of it, about to leave through that edge
    };
    for (const Barrel &b : cases) {
        pf.barrels.clear();
        pf.barrels.push_front(b);
        BITMAP *p = frame();
        EXPECT_FALSE(holds(p, BARREL, bx, by, bx + 64, by + 64)) << b.row << " travel " << b.travel;
    }
    // Outside the bridge's box the barrel still shows.
    pf.barrels.clear();
    pf.barrels.push_front(cases[1]);
    BITMAP *p = frame();
    int x, y;
    barrel_centre(cases[1], x, y);
    // The 16-pixel barrel straddles the edge, so a point six below its centre lies outside the
    // bridge's box.
    EXPECT_EQ(getpixel(p, x, y + 6), BARREL);
}

TEST_F(Screen, PauseBoxStaysWhilePausedAndLeavesBothPages)
{
    paused = true;
    BITMAP *a = frame();
    BITMAP *b = frame();
    EXPECT_EQ(getpixel(a, 260, 265), 0);
    EXPECT_EQ(getpixel(b, 260, 265), 0);
    paused = false;
    // Four frames give each page two turns without the pause, enough to clear the box from both.
    for (int i = 0; i < 4; i++)
        frame();
    EXPECT_EQ(level_draw.pause_box, 0);
    EXPECT_TRUE(same_as_background(a, 256, 208, 386, 274));
    EXPECT_TRUE(same_as_background(b, 256, 208, 386, 274));
}

TEST_F(Screen, ScoreTurnsRedAboveTheRecord)
{
    pf.score = 1200;
    BITMAP *p = frame({OUTLINE_NONE, {-1, -1}}, 1000);
    EXPECT_TRUE(holds(p, RED, 400, 428, 500, 448));
    pf.score = 800;
    // Uses up the other page's turn, so the next frame lands on the page that had the red digits
    // and must have erased them.
    frame();
    p = frame({OUTLINE_NONE, {-1, -1}}, 1000);
    EXPECT_FALSE(holds(p, RED, 400, 428, 500, 448));
}

TEST_F(Screen, CursorOutlinesAndPointerFollowThePlayfield)
{
    pf.held = 7;
    pf.held_cell = CellPos{2, 4};
    pf.swap_lock = 10;
    int hx, hy, ox, oy;
    cell_origin(2, 4, hx, hy);
    cell_origin(5, 9, ox, oy);
    BITMAP *p = frame({OUTLINE_YES, {5, 9}});
    // The sample is on the cell's left edge because an outline's inside is transparent.
    EXPECT_EQ(getpixel(p, hx, hy + 30), OUT_SWAP);
    EXPECT_EQ(getpixel(p, ox, oy + 30), OUT_YES);
    EXPECT_EQ(getpixel(p, 635, 475), POINTER_LOCKED);
    pf.swap_lock = 0;
    EXPECT_EQ(getpixel(frame(), 635, 475), POINTER);
}

TEST_F(Screen, TextsAreDrawnInTheirColoursOverAShadow)
{
    pf.texts[0] = Text{"200", 300, 100, TEXT_YELLOW, TEXT_OWNED, 50};
    pf.texts[STATUS_SLOT] = Text{"-50", 100, 300, TEXT_RED, TEXT_CENTRED, 50};
    BITMAP *p = frame();
    // Three 8-pixel characters centred on x 300 span 288 to 312. The shadow is sought in the same
    // box moved two pixels right and down.
    EXPECT_TRUE(holds(p, YELLOW, 288, 100, 312, 108));
    EXPECT_TRUE(holds(p, RED, 88, 300, 112, 308));
    EXPECT_TRUE(holds(p, 0, 290, 102, 314, 110));
}

TEST_F(Screen, RegainedDisplayRepaintsBothPagesWhole)
{
    // No fixture picture uses 77, so any of it left over would show that a page was not fully
    // repainted.
    for (BITMAP *p : page)
        clear_to_color(p, 77);
    timing.pages_to_refresh = 2;
    BITMAP *a = frame();
    BITMAP *b = frame();
    EXPECT_EQ(timing.pages_to_refresh, 0);
    EXPECT_TRUE(same_as_background(a, 0, 0, 380, 380));
    EXPECT_TRUE(same_as_background(b, 0, 0, 380, 380));
}

TEST_F(Screen, RepaintedCellReachesTheOtherPageOnItsNextFrame)
{
    pf.level.grid[6][3].p = 7;
    int x, y;
    cell_origin(3, 6, x, y);
    repaint_cell(pf.level, t, CellPos{3, 6}, page[0]);
    EXPECT_EQ(getpixel(page[0], x + 2, y + 30), PATH);
    EXPECT_EQ(getpixel(level_draw.background, x + 2, y + 30), PATH);
    frame();  // page 0: already holds it
    // Page 1 has had no frame since the repaint, so it must still show the old tile.
    EXPECT_EQ(getpixel(page[1], x + 2, y + 30), BACK);
    frame();
    EXPECT_EQ(getpixel(page[1], x + 2, y + 30), PATH);
    // Once the second page has caught up, no cell is left pending.
    EXPECT_EQ(level_draw.pending_x, -1);
}
