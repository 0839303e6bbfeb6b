// Drawing the ground, the preview, the digging and the mole on memory
// bitmaps, with a stand-in datafile.
#include <gtest/gtest.h>

#include "fake_data.h"
#include "pages.h"
#include "tunnelix/data_items.h"
#include "tunnelix/draw_ground.h"
#include "tunnelix/draw_hud.h"
#include "tunnelix/rules.h"
#include "tunnelix/rules_levels.h"
#include "tunnelix/screen_game.h"

using namespace tunnelix;

namespace {

// The cell comes first and the point inside it second: (4, 5, 30, 0) is the top pixel row of cell
// (4, 5), 30 pixels in from its left edge.
int page_px(BITMAP *page, int col, int row, int x, int y)
{
    return getpixel(page, GROUND_X + CELL_SIZE * col + x, GROUND_Y + CELL_SIZE * row + y);
}

// A game on level 1 with its pictures and masks, drawn on a memory page.
struct Drawing : ::testing::Test {
    Game game{};
    // ground and art alias parts of game, so what a test sets through them is what level_frame and
    // level_setup find when they are handed game.
    Ground &ground = game.ground;
    GroundArt &art = game.art;
    BITMAP *page = nullptr;

    // Tests write the raw cell byte: bit 7 says dug, bits 4 to 6 hold the piece and the low bits
    // the soil. 0xA1 is 0x80 + 2 * 16 + 1, a dug vertical piece on soil 1.
    uint8_t &cell(int col, int row) { return ground.cells[cell_index(col, row)]; }

    void SetUp() override
    {
        fake_data_install();
        // The level number has to be in place before level_rules_setup, which is given nothing but
        // ground.
        ground.level = 1;
        level_rules_setup(ground);
        ASSERT_EQ(make_tunnel_masks(art), 0);
        ASSERT_EQ(create_game_pictures(game), 0);
        clear_bitmap(art.mole_cell_picture);
        page = create_bitmap_ex(8, 640, 480);
        // create_bitmap_ex leaves the pixels undefined. Tests that read 0 as "nothing drawn here"
        // depend on this clear.
        clear_bitmap(page);
    }
    void TearDown() override
    {
        // gtest runs TearDown even after a failed ASSERT in SetUp, so page may still be null;
        // destroy_bitmap accepts that. The datafile, installed first, is removed last.
        destroy_bitmap(page);
        destroy_game_pictures(game);
        free_tunnel_masks(art);
        fake_data_remove();
    }

    // What a cell shows at (x, y) for a piece's mask: dug, undug or soil.
    int mask_at(int piece, int x, int y) { return art.tunnel_masks[piece]->line[y][x]; }
    // Bitmap lines are indexed row first, so y comes before x here and in the direct line[][]
    // reads below.
    bool rim_at(int piece, int x, int y) { return art.tunnel_rims[piece]->line[y][x] != 0; }
    // Soil outside a piece's tunnel: outlined where it touches the tunnel.
    int outside(int piece, int x, int y)
    {
        return rim_at(piece, x, y) ? TUNNEL_RIM : soil_pixel(1, x, y);
    }
};

}  // namespace

// Tunnels of neighbouring cells join without a step because an open side is crossed in the same 24
// pixels, 20 to 43, leaving 20 on either side.
TEST_F(Drawing, EveryOpenSideMeetsTheEdgeInTheSameBand)
{
    // Sides: top, right, bottom, left.
    const bool open[8][4] = {
        {0, 0, 0, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}, {1, 1, 1, 1},
        {0, 1, 1, 0}, {0, 0, 1, 1}, {1, 0, 0, 1}, {1, 1, 0, 0},
    };
    for (int piece = 0; piece < 8; piece++) {
        for (int side = 0; side < 4; side++) {
            for (int k = 0; k < 64; k++) {
                // k runs along the side while the other coordinate is pinned to the edge: k = 30
                // reads (63, 30) on side 1 and (30, 63) on side 2.
                int x = side == 0 || side == 2 ? k : side == 1 ? 63 : 0;
                int y = side == 1 || side == 3 ? k : side == 2 ? 63 : 0;
                bool in_band = k >= 20 && k <= 43;
                EXPECT_EQ(mask_at(piece, x, y), open[piece][side] && in_band ? 128 : 0)
                    << "piece " << piece << " side " << side << " at " << k;
            }
        }
    }
}

TEST_F(Drawing, CellsShowSoilUndugTunnelsDugTunnelsHoleAndObstacle)
{
    cell(3, 5) = 0x21;  // undug vertical on soil 1
    cell(4, 5) = 0xA1;  // dug vertical
    cell(5, 5) = CELL_HOLE;
    cell(6, 5) = CELL_OBSTACLE;
    clear_to_color(art.obstacle_tile, 30);
    draw_ground(page, art, ground);
    for (int y = 0; y < 64; y += 7) {
        // Steps of 5 hit the tunnel at 20, 25, 30, 35 and 40 and pass over columns 19 and 44,
        // where the outline would not match soil_pixel.
        for (int x = 0; x < 64; x += 5) {
            const bool tunnel = x >= 20 && x <= 43;
            EXPECT_EQ(page_px(page, 2, 5, x, y), soil_pixel(1, x, y));
            // Undug tunnel is the soil's own pixel with bit 7 added, so it still depends on the
            // soil underneath.
            EXPECT_EQ(page_px(page, 3, 5, x, y), soil_pixel(1, x, y) | (tunnel ? 128 : 0));
            EXPECT_EQ(page_px(page, 4, 5, x, y), tunnel ? dug_pixel(x, y) : soil_pixel(1, x, y));
            EXPECT_EQ(page_px(page, 5, 5, x, y), dug_pixel(x, y));
            EXPECT_EQ(page_px(page, 6, 5, x, y), 30);
        }
    }
    // Laid pieces, dug or not, are outlined just outside their tunnel.
    for (int col : {3, 4})
        for (int y = 0; y < 64; y += 9) {
            // The outline is one pixel wide: 19 and 44 flank the band, and 18 is soil again.
            EXPECT_EQ(page_px(page, col, 5, 19, y), TUNNEL_RIM);
            EXPECT_EQ(page_px(page, col, 5, 44, y), TUNNEL_RIM);
            EXPECT_EQ(page_px(page, col, 5, 18, y), soil_pixel(1, 18, y));
        }
    // Cells outside the playfield are not drawn at all.
    EXPECT_EQ(getpixel(page, 40, 30), 0);
}

TEST_F(Drawing, CrossDugOneWayKeepsTheOtherArmsUndugUntilItsSecondPass)
{
    cell(4, 2) = 0xB1;
    struct Expect {
        int passes;
        bool horizontal_dug, vertical_dug;
    } cases[] = {{1, true, false}, {2, false, true}, {3, true, true}, {0, true, true}};
    for (const Expect &c : cases) {
        SCOPED_TRACE(c.passes);
        // Bit 0 stands for the horizontal arm and bit 1 for the vertical one. A dug cross with 0
        // is drawn like 3, with both arms dug.
        ground.dig_passes[cell_index(4, 2)] = (uint8_t)c.passes;
        draw_ground_cell(page, art, ground, 4, 2);
        for (int y = 0; y < 64; y++) {
            for (int x = 0; x < 64; x++) {
                const bool in_h = y >= 20 && y <= 43, in_v = x >= 20 && x <= 43;
                int expected = outside(PIECE_CROSS, x, y);
                // The middle square belongs to both arms, so one dug arm is enough there. With
                // passes = 1, (30, 30) shows the dug texture while (30, 5), in the vertical arm
                // alone, is still soil with bit 7 set.
                if ((in_h && c.horizontal_dug) || (in_v && c.vertical_dug))
                    expected = dug_pixel(x, y);
                else if (in_h || in_v)
                    expected |= 128;
                ASSERT_EQ(page_px(page, 4, 2, x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST_F(Drawing, PreviewFrameSaysWhetherAClickWouldLay)
{
    const int white = makecol(255, 255, 255), dark = makecol(10, 10, 10), red = makecol(255, 0, 0);
    // With 8-bit colour makecol returns the nearest palette entry, so two colours could share one
    // index and the frame checks would then prove nothing.
    ASSERT_NE(white, dark);
    ground.piece_queue[0] = PIECE_HORIZONTAL;
    cell(2, 2) = 0x01;         // plain ground
    cell(3, 2) = 0x21;         // undug piece
    cell(4, 2) = 0xA1;         // dug piece
    cell(5, 2) = CELL_HOLE;
    cell(6, 2) = CELL_OBSTACLE;
    // A white frame marks plain ground or an undug piece, which may still be replaced. Dug pieces,
    // holes and obstacles turn the frame dark but leave the shape red; a pending replacement
    // darkens both, even over a cell that could otherwise be laid.
    struct Case {
        int col;
        bool pending;
        int frame, shape;
    } cases[] = {
        {2, false, white, red}, {3, false, white, red}, {4, false, dark, red},
        {5, false, dark, red},  {6, false, dark, red},  {2, true, dark, dark},
        {3, true, dark, dark},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.col);
        clear_bitmap(page);
        ground.alter_timer = c.pending ? 100 : 0;
        // The pointer is at (10, 50) inside the cell, yet the frame is expected on the cell's own
        // edges: the preview snaps to the grid.
        draw_piece_preview(page, art, ground, GROUND_X + 64 * c.col + 10, GROUND_Y + 64 * 2 + 50);
        EXPECT_EQ(page_px(page, c.col, 2, 0, 0), c.frame);
        EXPECT_EQ(page_px(page, c.col, 2, 63, 40), c.frame);
        EXPECT_EQ(page_px(page, c.col, 2, 32, 30), c.shape);
        EXPECT_EQ(page_px(page, c.col, 2, 32, 10), 0) << "outside the shape stays untouched";
    }
    clear_bitmap(page);
    draw_piece_preview(page, art, ground, 40, 30);  // over a panel corner: no preview
    EXPECT_EQ(getpixel(page, 40, 30), 0);
}

TEST_F(Drawing, MoleSitsInTheMiddleOfTheStartHoleAndFollowsItsPath)
{
    // Level 1: start hole (2, 4), leaving upward.
    int x = 0, y = 0;
    mole_sprite_position(ground, x, y);
    EXPECT_EQ(x, 64 * 2 + 50);
    EXPECT_EQ(y, 64 * 4 + 30);
    // In the start hole 21 steps move the sprite up by 10 pixels, not 21.
    ground.mole_step = 21;
    mole_sprite_position(ground, x, y);
    EXPECT_EQ(x, 64 * 2 + 50);
    EXPECT_EQ(y, 64 * 4 + 30 - 10);

    // Headings count 256 to a full turn, clockwise from 0 = up, so 64 is right, 128 down and 192
    // left. Straight pieces start 32 before the centre and move a pixel a step: vertical, heading
    // 128, step 10 gives -32 + 10 = -22. Corners follow a quarter circle of radius 32:
    // right-bottom at heading 32 is 45 degrees round, 32 - 32 * 0.707 = 9.4, cut to 9 on both
    // axes. The last case turns the other way, its heading falling from 64 to 1.
    struct Case {
        int piece, heading, step, dx, dy;  // offsets from the hole's centre corner
    } cases[] = {
        {PIECE_VERTICAL, 0, 0, 0, 32},      {PIECE_VERTICAL, 128, 10, 0, -22},
        {PIECE_HORIZONTAL, 192, 63, 0 - 31, 0}, {PIECE_CROSS, 64, 32, 0, 0},
        {PIECE_CORNER_RB, 0, 0, 0, 32},     {PIECE_CORNER_RB, 32, 32, 9, 9},
        {PIECE_CORNER_RB, 63, 63, 31, 0},   {PIECE_CORNER_RB, 192, 0, 32, 0},
        {PIECE_CORNER_LT, 64, 0, -32, 0},   {PIECE_CORNER_LT, 1, 63, 0, -31},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.piece * 1000 + c.heading);
        ground.mole_col = 5;
        ground.mole_row = 3;
        cell(5, 3) = (uint8_t)(0x81 | c.piece << 4);
        ground.mole_heading = c.heading;
        ground.mole_step = c.step;
        mole_sprite_position(ground, x, y);
        EXPECT_EQ(x, 64 * 5 + 50 + c.dx);
        EXPECT_EQ(y, 64 * 3 + 30 + c.dy);
    }
}

TEST_F(Drawing, CornerSweepRunsFromTheEntryEdgeToTheExitEdge)
{
    // Right-bottom corner entered moving up: from the bottom edge to the right edge.
    ground.mole_col = 5;
    ground.mole_row = 3;
    cell(5, 3) = 0xC1;
    ground.mole_heading = 0;
    ground.mole_step = 0;
    // SetUp cleared this picture to 0, so the undug soil found on the right edge below shows that
    // step 0 draws the cell as well as digging its first slice.
    dig_step(art, ground);
    BITMAP *pic = art.mole_cell_picture;
    for (int k = 20; k <= 43; k++) {
        EXPECT_EQ(pic->line[63][k], dug_pixel(k, 63)) << k;
        EXPECT_EQ(pic->line[k][63], soil_pixel(1, 63, k) | 128) << k;
    }
    // The slices add up in one picture, so the steps run in turn, as they would while the mole
    // moves.
    for (int s = 1; s <= 63; s++) {
        ground.mole_step = s;
        ground.mole_heading = s;  // the corner turns one unit per step
        dig_step(art, ground);
    }
    int ring = 0, dug = 0;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            if (mask_at(PIECE_CORNER_RB, x, y)) {
                ring++;
                dug += pic->line[y][x] == dug_pixel(x, y);
            } else {
                EXPECT_EQ(pic->line[y][x], outside(PIECE_CORNER_RB, x, y)) << "outside the tunnel";
            }
    // The exit edge must be dug completely; the tolerance below is for the tunnel as a whole.
    for (int k = 20; k <= 43; k++)
        EXPECT_EQ(pic->line[k][63], dug_pixel(63, k)) << k;
    // The slices may miss up to 1% of the tunnel's pixels. Multiplying both sides keeps the
    // comparison in integers.
    EXPECT_GE(dug * 100, ring * 99) << dug << " of " << ring;
}

TEST_F(Drawing, BackInACrossTheEarlierBandIsAlreadyDug)
{
    ground.mole_col = 4;
    ground.mole_row = 2;
    cell(4, 2) = 0xB1;
    // The test gives dig_step this flag and the heading: a second pass going down means the first
    // went across.
    ground.cross_repass = 1;
    ground.mole_heading = 128;  // now moving down: the horizontal band was dug before
    ground.mole_step = 0;
    dig_step(art, ground);
    BITMAP *pic = art.mole_cell_picture;
    // x = 2 and x = 61 lie outside the vertical band, 20 to 43, so the pass now starting cannot
    // have dug them.
    EXPECT_EQ(pic->line[30][2], dug_pixel(2, 30));
    EXPECT_EQ(pic->line[30][61], dug_pixel(61, 30));
    EXPECT_EQ(pic->line[0][30], dug_pixel(30, 0)) << "the first slice of the new band";
    EXPECT_EQ(pic->line[60][30], soil_pixel(1, 30, 60) | 128) << "the rest still undug";
}

TEST_F(Drawing, LevelSetUpTintsTheDugTextureAndDrawsBothPages)
{
    BITMAP *first = create_bitmap_ex(8, 640, 480), *second = create_bitmap_ex(8, 640, 480);
    pages_reset();
    pages.fliptype = FLIP_MEMORY;
    pages.first_page = pages.draw_page = first;
    pages.second_page = second;
    for (int level : {1, 2}) {
        ground.level = level;
        ASSERT_EQ(level_setup(game), 0);
        BITMAP *tex = item_bitmap(ITEM_DUG);
        // Level 2 adds bit 7 to the texture's pixels, while level 1 leaves them as they were.
        EXPECT_EQ(tex->line[5][7], level == 1 ? dug_pixel(7, 5) : dug_pixel(7, 5) | 128);
        EXPECT_EQ(getpixel(first, 10, 10), 30) << "top panel";
        EXPECT_EQ(getpixel(second, 600, 470), 31) << "bottom panel";
        const LevelLayout &l = level_layout(level);
        // The start hole must match the texture as it is after the tint, so the pages have to be
        // drawn after tinting.
        EXPECT_EQ(page_px(second, l.start.col, l.start.row, 9, 9), tex->line[9][9]);
    }
    pages_reset();
}

TEST_F(Drawing, QueuePanelShowsTheNextPiecesAndNeverANegativeCount)
{
    ground.piece_queue[0] = PIECE_VERTICAL;
    ground.piece_queue[1] = PIECE_HORIZONTAL;
    ground.blocks_left = -1;
    draw_queue_panel(page, art, ground, 0);
    // The next piece at x 96, at half size: its band is columns 10-21.
    EXPECT_EQ(getpixel(page, 96 + 15, 3 + 2), 128);
    EXPECT_EQ(getpixel(page, 96 + 5, 3 + 15), 30) << "the panel shows around the shape";
    EXPECT_EQ(getpixel(page, 64 + 5, 3 + 15), 128) << "the second piece, horizontal";
    EXPECT_EQ(getpixel(page, 96, 3), makecol(128, 128, 128));

    BITMAP *expected = create_bitmap_ex(8, 640, 480);
    blit(item_bitmap(ITEM_PANEL_TOP), expected, 0, 0, 0, 0, 128, 48);
    textout_ex(expected, font, "Left: 0", 8, 37, makecol(255, 255, 255), -1);
    // Seven characters of the 8-pixel font end at x = 63. Comparing on to x = 89 also catches a
    // longer text such as "Left: -1".
    for (int y = 37; y < 45; y++)
        for (int x = 8; x < 90; x++)
            ASSERT_EQ(getpixel(page, x, y), getpixel(expected, x, y)) << x << "," << y;
    destroy_bitmap(expected);
}

// The frame's rule step runs between the preview and the marker: the
// preview shows the replacement as the frame's ticks left it, the marker
// as the frame counted it.
TEST_F(Drawing, PreviewShowsTheTicksMarkerShowsTheCountedFrame)
{
    const int dark = makecol(10, 10, 10), white = makecol(255, 255, 255), red = makecol(255, 0, 0);
    ground.alter_col = 6;
    ground.alter_row = 5;
    struct Case {
        int timer, timer_after;
        int preview_frame;
        bool marker;
    } cases[] = {
        {1, 0, dark, false},  // the frame that ends the replacement still previews it pending
        {3, 2, dark, true},
        {0, 0, white, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.timer);
        clear_bitmap(page);
        // level_frame counts the timer down by one and stops at 0, so each case sets it afresh.
        ground.alter_timer = c.timer;
        level_frame(game, page, 0, GROUND_X + 64 * 3 + 10, GROUND_Y + 64 * 2 + 10);  // over (3, 2)
        EXPECT_EQ(ground.alter_timer, c.timer_after);
        EXPECT_EQ(page_px(page, 3, 2, 63, 63), c.preview_frame);
        // The marker's first line starts at the cell's top edge, t = timer % 64 in.
        EXPECT_EQ(getpixel(page, 64 * 6 + 32 + c.timer_after, 64 * 5 + 20) == red, c.marker);
    }
}

TEST_F(Drawing, RestoringTwoFramesLaterLeavesNoTraceOfPointerPreviewOrMole)
{
    draw_level_page(page, art, ground);
    // From here on ground is this clean copy of the page and hides the fixture's Ground of the
    // same name.
    BITMAP *ground = create_bitmap_ex(8, 640, 480);
    blit(page, ground, 0, 0, 0, 0, 640, 480);
    // Each frame on a page restores what the frame before it drew there.
    const int points[3][2] = {{300, 200}, {200, 300}, {590, 60}};
    for (const auto &p : points) {
        level_frame(game, page, 0, p[0], p[1]);
        restore_frame(game, page, 0);
    }
    // Counting the differences gives one failure with a total instead of one for each wrong pixel.
    int differing = 0;
    for (int y = 48; y < 432; y++)
        for (int x = 32; x < 608; x++)
            differing += getpixel(page, x, y) != getpixel(ground, x, y);
    EXPECT_EQ(differing, 0);
    destroy_bitmap(ground);
}
