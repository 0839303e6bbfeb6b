// The editor's rules without a display: the cell under a point, markers,
// the fixed frame, the tool box, painting, the properties form and paths.
#include <allegro.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "kegway/editor/edit_commands.h"
#include "kegway/editor/edit_screen.h"
#include "kegway/editor/editor.h"

namespace {

// How far a point lies inside the flat-topped hexagon of a cell's box
// (corners (14,0), (48,0), (63,31.5), (48,63), (14,63), (0,31.5)):
// positive inside, negative outside, in pixels along x or y.
double hex_depth(int col, int row, int px, int py)
{
    int ox, oy;
    cell_origin(col, row, ox, oy);
    const double u = px - ox, v = py - oy;
    const double slope = std::fabs(v - 31.5) / 31.5;
    const double left = u - 14.0 * slope;
    const double right = (63.0 - 15.0 * slope) - u;
    const double top = v, bottom = 63.0 - v;
    return std::min(std::min(left, right), std::min(top, bottom));
}

TEST(EditorCells, EveryScreenPointLiesInTheHexagonOfItsCell)
{
    for (int y = 0; y < 480; y += 3)
        for (int x = 0; x < 640; x += 3) {
            const CellPos c = cell_at_point(x, y);
            ASSERT_GE(c.col, 0);
            ASSERT_LE(c.col, 7);
            ASSERT_GE(c.row, 0);
            ASSERT_LE(c.row, 16);
            // On the edges the neighbours share the boundary; allow the
            // pixel the edge rounds to.
            ASSERT_GT(hex_depth(c.col, c.row, x, y), -1.5) << x << "," << y;
            // No other cell's hexagon holds the point well inside.
            for (int r = c.row - 2; r <= c.row + 2; r++)
                for (int col = c.col - 1; col <= c.col + 1; col++)
                    if (!(col == c.col && r == c.row)) {
                        ASSERT_LT(hex_depth(col, r, x, y), 1.5)
                            << x << "," << y << " is in " << col << "," << r << " not "
                            << c.col << "," << c.row;
                    }
        }
}

TEST(EditorCells, CentresAndCornersOfDrawnCells)
{
    for (int row = 1; row <= 15; row++)
        for (int col = 0; col <= 6; col++) {
            int x, y;
            cell_origin(col, row, x, y);
            if (x + 32 < 0 || x + 32 >= 640)
                continue;
            EXPECT_EQ(cell_at_point(x + 32, y + 32), (CellPos{col, row}));
            // Just inside the hexagon's top edge and its left point.
            if (x + 15 >= 0) {
                EXPECT_EQ(cell_at_point(x + 15, y + 1), (CellPos{col, row}));
            }
            if (x + 1 >= 0) {
                EXPECT_EQ(cell_at_point(x + 1, y + 32), (CellPos{col, row}));
            }
        }
}

struct LevelFixture : ::testing::Test {
    Level level;
    void SetUp() override { level_clear(level); }
    int cells_with(int bit) const
    {
        int n = 0;
        for (auto &row : level.grid)
            for (const Cell &c : row)
                n += (c.f & bit) != 0;
        return n;
    }
};

using Markers = LevelFixture;

TEST_F(Markers, StartMovesThenGoesAwayKeepingItsSettings)
{
    level.points[0].f = 11;
    level.points[0].a = 37;
    toggle_marker(level, 2, 3, 1);
    EXPECT_EQ(level.grid[3][2].f, CELL_START_BIT);
    toggle_marker(level, 4, 5, 1);
    EXPECT_EQ(level.grid[3][2].f, 0);
    EXPECT_EQ(level.grid[5][4].f, CELL_START_BIT);
    EXPECT_EQ(level.points[0].x, 4);
    EXPECT_EQ(level.points[0].y, 5);
    toggle_marker(level, 4, 5, 1);
    EXPECT_EQ(cells_with(CELL_START_BIT), 0);
    EXPECT_EQ(level.points[0].x, -1);
    EXPECT_EQ(level.points[0].y, -1);
    EXPECT_EQ(level.points[0].f, 11);
    EXPECT_EQ(level.points[0].a, 37);
}

TEST_F(Markers, SeveralMarkersShareOneCell)
{
    level.grid[6][3].f = CELL_FIXED;
    for (int n : {1, 2, 5, 8})
        toggle_marker(level, 3, 6, n);
    EXPECT_EQ(level.grid[6][3].f, CELL_FIXED | 0x10 | 0x20 | 0x100 | 0x800);
    for (int record : {0, 1, 4, 7}) {
        EXPECT_EQ(level.points[record].x, 3);
        EXPECT_EQ(level.points[record].y, 6);
    }
    toggle_marker(level, 3, 6, 2);
    EXPECT_EQ(level.grid[6][3].f, CELL_FIXED | 0x10 | 0x100 | 0x800);
    EXPECT_EQ(level.points[1].x, -1);
}

TEST_F(Markers, RecordOutsideTheGridFromAFileMovesSafely)
{
    level.points[4].x = 50;
    level.points[4].y = 400;
    toggle_marker(level, 1, 2, 5);
    EXPECT_EQ(level.grid[2][1].f, CELL_END_BIT);
    EXPECT_EQ(level.points[4].x, 1);
    EXPECT_EQ(level.points[4].y, 2);
    toggle_fixed(level, 1, 2);
    EXPECT_EQ(level.grid[2][1].f, CELL_END_BIT | CELL_FIXED);
}

using FixedFrame = LevelFixture;

TEST_F(FixedFrame, FrameCellsAreTheOnesAtTheScreensEdge)
{
    const struct {
        int col, row;
        bool frame;
    } cases[] = {
        {0, 0, true},  {9, 0, true},  {5, 1, true},  {9, 16, true}, {4, 15, true},
        {0, 2, true},  {7, 2, true},  {7, 14, true}, {6, 3, true},  {6, 13, true},
        {6, 4, false}, {1, 2, false}, {8, 2, false}, {6, 14, false}, {3, 9, false},
        {0, 17, false}, {6, 15, true},
    };
    for (auto &c : cases)
        EXPECT_EQ(frame_cell(c.col, c.row), c.frame) << c.col << "," << c.row;
}

TEST_F(FixedFrame, KeyZeroTwiceDecidedByRowOneColumnOne)
{
    // Inner cells and other flag bits are never touched.
    level.grid[8][3].f = CELL_FIXED;
    level.grid[0][0].f = 0x20;
    toggle_fixed_frame(level);
    for (int row = 0; row < GRID_ROWS; row++)
        for (int col = 0; col < GRID_COLS; col++)
            if (frame_cell(col, row)) {
                EXPECT_TRUE(level.grid[row][col].f & CELL_FIXED) << col << "," << row;
            }
    EXPECT_EQ(level.grid[0][0].f, 0x20 | CELL_FIXED);
    toggle_fixed_frame(level);
    for (int row = 0; row < GRID_ROWS; row++)
        for (int col = 0; col < GRID_COLS; col++)
            if (frame_cell(col, row)) {
                EXPECT_FALSE(level.grid[row][col].f & CELL_FIXED) << col << "," << row;
            }
    EXPECT_EQ(level.grid[0][0].f, 0x20);
    EXPECT_EQ(level.grid[8][3].f, CELL_FIXED);
}

TEST_F(FixedFrame, MixedFrameIsNotRestored)
{
    // (1, 1) not fixed: the first press fixes all, the second frees all,
    // so the cells fixed before are free at the end.
    level.grid[0][4].f = CELL_FIXED;
    toggle_fixed_frame(level);
    toggle_fixed_frame(level);
    EXPECT_EQ(level.grid[0][4].f, 0);
    // (1, 1) fixed alone: one press frees every frame cell.
    level.grid[1][1].f = CELL_FIXED;
    level.grid[16][2].f = 0;
    toggle_fixed_frame(level);
    EXPECT_EQ(level.grid[1][1].f, 0);
    EXPECT_EQ(level.grid[16][2].f, 0);
}

TEST(ToolBox, LayerAndNumberLimits)
{
    Editor e{};
    editor_start_state(e, 640, 480);
    EXPECT_FALSE(tool_step_layer(e, -1));
    EXPECT_EQ(e.tool_layer, TOOL_BACK);
    EXPECT_FALSE(tool_step_number(e, -1));
    EXPECT_EQ(e.tool_number[TOOL_BACK], 0);
    for (int i = 0; i < 20; i++)
        tool_step_number(e, +1);
    EXPECT_EQ(e.tool_number[TOOL_BACK], 15);

    EXPECT_TRUE(tool_step_layer(e, +1));
    ASSERT_EQ(e.tool_layer, TOOL_PATH);
    EXPECT_EQ(e.tool_number[TOOL_PATH], 0);
    for (int i = 0; i < 14; i++)
        EXPECT_TRUE(tool_step_number(e, +1));
    EXPECT_TRUE(tool_step_number(e, +1));
    EXPECT_FALSE(tool_step_number(e, +1));
    EXPECT_EQ(e.tool_number[TOOL_PATH], 15);  // paints the tile named PATH014

    EXPECT_TRUE(tool_step_layer(e, +1));
    EXPECT_FALSE(tool_step_layer(e, +1));
    EXPECT_EQ(e.tool_layer, TOOL_OVER);
    EXPECT_TRUE(tool_step_layer(e, -1));
    EXPECT_TRUE(tool_step_layer(e, -1));
    EXPECT_EQ(e.tool_number[TOOL_BACK], 15);  // kept while the layer changed
}

TEST(ToolBox, JumpsAwayFromTheMouseAndStaysBetween)
{
    const struct {
        int box_x, box_y, mouse_x, mouse_y, want_x, want_y;
    } cases[] = {
        {560, 400, 320, 240, 560, 400},  // middle: stays
        {560, 400, 541, 240, 16, 400},   // right 100 pixels: to the left side
        {560, 400, 540, 240, 560, 400},
        {16, 400, 100, 240, 16, 400},    // 100 from the left edge: stays
        {16, 400, 99, 240, 560, 400},    // within 100 of the left edge: back
        {560, 400, 300, 381, 560, 16},   // bottom 100 pixels
        {560, 16, 300, 99, 560, 400},    // top
        {560, 16, 300, 300, 560, 16},
        {560, 400, 639, 479, 16, 16},
    };
    for (auto &c : cases) {
        Editor e{};
        e.tool_box_x = c.box_x;
        e.tool_box_y = c.box_y;
        tool_box_follow(e, c.mouse_x, c.mouse_y, 640, 480);
        EXPECT_EQ(e.tool_box_x, c.want_x) << c.mouse_x << "," << c.mouse_y;
        EXPECT_EQ(e.tool_box_y, c.want_y) << c.mouse_x << "," << c.mouse_y;
    }
}

// Sprites are only looked at for being there.
char some_tile_bytes[1];
RLE_SPRITE *const SOME_TILE = reinterpret_cast<RLE_SPRITE *>(some_tile_bytes);

struct Painting : LevelFixture {
    Tileset tiles{};
    void SetUp() override
    {
        LevelFixture::SetUp();
        tiles.back_tiles[2] = SOME_TILE;
        tiles.path_tiles[4] = SOME_TILE;
        tiles.overlay_tiles[1] = SOME_TILE;
    }
};

TEST_F(Painting, OnlyTilesThatExistOrErasing)
{
    const struct {
        int layer, number, before, after;
    } cases[] = {
        {TOOL_BACK, 2, 7, 2},
        {TOOL_BACK, 3, 7, 7},   // empty slot: nothing
        {TOOL_BACK, 0, 7, 7},   // background 0 is a tile like the others
        {TOOL_PATH, 4, 0, 4},
        {TOOL_PATH, 5, 9, 9},
        {TOOL_PATH, 0, 9, 0},   // path 0 erases
        {TOOL_PATH, 0, 99, 0},  // even a value no tileset has
        {TOOL_OVER, 1, 0, 1},
        {TOOL_OVER, 15, 3, 3},
        {TOOL_OVER, 0, 3, 0},
    };
    for (auto &c : cases) {
        Cell &cell = level.grid[5][3];
        int *value = c.layer == TOOL_BACK ? &cell.b : c.layer == TOOL_PATH ? &cell.p : &cell.o;
        *value = c.before;
        paint_cell(level, tiles, c.layer, c.number, CellPos{3, 5});
        EXPECT_EQ(*value, c.after) << "layer " << c.layer << " number " << c.number;
    }
    // Painting stays inside the grid.
    EXPECT_FALSE(paint_cell(level, tiles, TOOL_PATH, 4, CellPos{10, 5}));
    EXPECT_FALSE(paint_cell(level, tiles, TOOL_PATH, 4, CellPos{-1, 5}));
}

TEST_F(Painting, FastStrokePaintsEveryCellItCrosses)
{
    paint_stroke(level, tiles, TOOL_PATH, 4, 20, 200, 620, 260);
    for (int x = 20; x <= 620; x++) {
        const int y = 200 + (x - 20) * 60 / 600;
        const CellPos c = cell_at_point(x, y);
        EXPECT_EQ(level.grid[c.row][c.col].p, 4) << x << "," << y;
    }
}

using Properties = LevelFixture;

TEST_F(Properties, TypedTextsBecomeNumbers)
{
    PropertyForm shown, edited;
    level.points[0].b = 5;
    level.points[2].d = 40;
    property_form_fill(level, shown);
    edited = shown;
    std::strcpy(edited.rows[0].text[FIELD_FIRST_DELAY], "12abc");
    std::strcpy(edited.rows[0].text[FIELD_BARRELS], "");
    std::strcpy(edited.rows[2].text[FIELD_DELAY], "x7");
    std::strcpy(edited.rows[3].text[FIELD_DELAY], " 30");
    edited.rows[5].sides = 1 | 8;  // north and south of END2
    property_form_apply(shown, edited, level);
    EXPECT_EQ(level.points[0].f, 12);
    EXPECT_EQ(level.points[0].b, 0);
    EXPECT_EQ(level.points[2].d, 0);
    EXPECT_EQ(level.points[3].d, 30);
    EXPECT_EQ(level.points[5].a, 9);
    // Records not in use are edited like the others, their cells untouched.
    EXPECT_EQ(level.points[5].x, -1);
}

TEST_F(Properties, LeavingAtOnceKeepsEveryValueEvenHugeOnes)
{
    const Point values[] = {
        {3, 4, 120, 60, 5, 37, 0, 0, 0},
        {-1, -1, INT_MAX, 1234567890, 99999999, 64 | 2, 0, 0, 0},
        {50, 400, 0, 0, 0, 0, 0, 0, 0},
    };
    level.points[0] = values[0];
    level.points[6] = values[1];
    level.points[7] = values[2];
    const Level before = level;
    PropertyForm shown, edited;
    property_form_fill(level, shown);
    EXPECT_STREQ(shown.rows[6].text[FIELD_FIRST_DELAY], "2147483647");  // shown whole
    EXPECT_EQ(shown.rows[6].sides, 2);
    edited = shown;
    property_form_apply(shown, edited, level);
    for (int k = 0; k < POINT_RECORDS; k++) {
        const Point &a = before.points[k], &b = level.points[k];
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.f, b.f) << k;
        EXPECT_EQ(a.d, b.d) << k;
        EXPECT_EQ(a.b, b.b) << k;
        EXPECT_EQ(a.a, b.a) << k;
    }
    // A side toggled on a record whose A has bits beyond the six sides.
    edited.rows[6].sides = 2 | 1;
    property_form_apply(shown, edited, level);
    EXPECT_EQ(level.points[6].a, 64 | 2 | 1);
}

TEST(Paths, DataFolderIsFoundInItsSpellings)
{
    const struct {
        const char *path;
        FolderSpellings spellings;
        int at;
    } cases[] = {
        {"KDATA/A.KWL", FOLDER_UPPER_ONLY, 0},
        {"/home/p/game/KDATA/A.KWL", FOLDER_UPPER_ONLY, 13},
        {"C:\\GAME\\KDATA\\A.KWL", FOLDER_UPPER_ONLY, 8},
        {"/home/p/kdata/A.KWL", FOLDER_UPPER_ONLY, -1},
        {"/home/p/kdata/A.KWL", FOLDER_ANY_CASE, 8},
        {"/home/p/Kdata\\A.KWL", FOLDER_ANY_CASE, 8},
        {"/home/p/KData/A.KWL", FOLDER_ANY_CASE, -1},
        {"/home/p/KDATAX/A.KWL", FOLDER_ANY_CASE, -1},
        {"", FOLDER_ANY_CASE, -1},
    };
    for (auto &c : cases)
        EXPECT_EQ(data_folder_at(c.path, c.spellings), c.at) << c.path;
}

TEST(Paths, StoredPathStartsAtTheDataFolder)
{
    const struct {
        const char *chosen, *cwd;
        FolderSpellings spellings;
        const char *stored;
        bool found;
    } cases[] = {
        {"/g/KDATA/LEVSET02.DAT", "/g", FOLDER_UPPER_ONLY, "KDATA/LEVSET02.DAT", true},
        {"/elsewhere/KDATA/MINE.KWL", "/g", FOLDER_ANY_CASE, "KDATA/MINE.KWL", true},
        {"/elsewhere/kdata/MINE.KWL", "/g", FOLDER_ANY_CASE, "KDATA/MINE.KWL", true},
        {"/elsewhere/kdata/MINE.KWL", "/g", FOLDER_UPPER_ONLY, "/elsewhere/kdata/MINE.KWL", false},
        // A program folder whose own path holds the name.
        {"/KDATA/game/KDATA/sub/A.KWL", "/KDATA/game", FOLDER_ANY_CASE, "KDATA/sub/A.KWL", true},
        {"/g/levels/A.KWL", "/g", FOLDER_ANY_CASE, "/g/levels/A.KWL", false},
        {"KDATA\\OLD\\A.KWL", "/g", FOLDER_ANY_CASE, "KDATA/OLD/A.KWL", true},
    };
    for (auto &c : cases) {
        bool found = !c.found;
        EXPECT_EQ(data_relative_path(c.chosen, c.cwd, c.spellings, found), c.stored) << c.chosen;
        EXPECT_EQ(found, c.found) << c.chosen;
    }
}

// A level file from anywhere: tile values no table holds, a side bit
// beyond the six, records outside the grid and values too long for the
// old 8-character fields. Opening the properties dialog and leaving it at
// once writes the file back byte for byte.
TEST(HostileLevel, PropertiesLeftAtOnceKeepTheFileByteForByte)
{
    Level level;
    level_clear(level);
    level.level_name = "Far";
    level.points[0] = Point{50, 400, 123456789, 2147483647, 99, 64 | 4, 0, 0, 0};
    level.points[5] = Point{3, 3, 0, 7, 1000000000, 255, 0, 0, 0};
    level.grid[4][2] = Cell{16, 99, 2147483647, 0x7fff};
    level.barrel_speed_text = "-12 and more";
    const std::string text = level_serialise(level);

    Level read;
    ASSERT_EQ(level_parse(text.data(), (long)text.size(), LEVEL_EDITOR, read), LEVEL_OK);
    PropertyForm shown, edited;
    property_form_fill(read, shown);
    edited = shown;
    property_form_apply(shown, edited, read);
    EXPECT_EQ(level_serialise(read), text);
}

// Levels from anywhere: values no tileset table holds and records outside
// the grid are drawn as nothing and never read past a table.
TEST(HostileLevel, DrawsWithoutReadingPastTables)
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
    BITMAP *page = create_bitmap(640, 480);
    ASSERT_NE(page, nullptr);
    Editor e{};
    editor_start_state(e, 640, 480);
    const int hostile[] = {16, 99, INT_MAX, -1, INT_MIN};
    int i = 0;
    for (auto &row : e.level.grid)
        for (Cell &c : row) {
            c.b = hostile[i % 5];
            c.p = hostile[(i + 1) % 5];
            c.o = hostile[(i + 2) % 5];
            c.f = -1;
            i++;
        }
    e.level.points[0] = Point{50, 400, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0, 0};
    e.tool_layer = TOOL_OVER;
    e.tool_number[TOOL_OVER] = 15;
    draw_editor_cells(page, e);
    draw_editor_info(page, e);
    draw_cell_cursor(page, 639, 479);
    draw_editor_pointer(page, e, 0, 0);
    draw_tool_box(page, e);
    draw_editor_help(page, nullptr);
    EXPECT_EQ(tile_sprite(e.tiles.back_tiles, INT_MAX), nullptr);
    EXPECT_EQ(tile_sprite(e.tiles.back_tiles, -1), nullptr);
    // Every flag bit set: the cell already carries start 1, so the key
    // takes it away.
    toggle_marker(e.level, 3, 3, 1);
    EXPECT_EQ(e.level.points[0].x, -1);
    EXPECT_FALSE(e.level.grid[3][3].f & CELL_START_BIT);
    destroy_bitmap(page);
}

}  // namespace
