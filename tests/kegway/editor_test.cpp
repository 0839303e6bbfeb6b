// The editor's rules without a display: the cell under a point, markers,
// the fixed frame, the tool box, painting, the properties form and paths.
#include <allegro.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "kegway/editor/edit_check.h"
#include "kegway/editor/edit_commands.h"
#include "kegway/editor/edit_dialogs.h"
#include "kegway/editor/edit_history.h"
#include "kegway/editor/edit_screen.h"
#include "kegway/editor/editor.h"

using namespace kegway;

namespace {

// The library without a display, for fonts and memory bitmaps.
void start_library()
{
    static const bool started = install_allegro(SYSTEM_NONE, &errno, atexit) == 0;
    ASSERT_TRUE(started);
    set_color_depth(8);
}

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
            const CellPos c = cell_at(x, y);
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
            EXPECT_EQ(cell_at(x + 32, y + 32), (CellPos{col, row}));
            // Just inside the hexagon's top edge and its left point.
            if (x + 15 >= 0) {
                EXPECT_EQ(cell_at(x + 15, y + 1), (CellPos{col, row}));
            }
            if (x + 1 >= 0) {
                EXPECT_EQ(cell_at(x + 1, y + 32), (CellPos{col, row}));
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

TEST(ToolBox, PickTakesTheCurrentLayersValueUnderThePointer)
{
    Editor e{};
    editor_start_state(e, 640, 480);
    e.level.grid[5][3] = Cell{6, 9, 99, 0};
    e.tool_layer = TOOL_PATH;
    EXPECT_TRUE(tool_pick(e, CellPos{3, 5}));
    EXPECT_EQ(e.tool_number[TOOL_PATH], 9);
    EXPECT_EQ(e.tool_number[TOOL_BACK], 0);
    e.tool_layer = TOOL_OVER;  // a value no tool paints is not taken
    EXPECT_FALSE(tool_pick(e, CellPos{3, 5}));
    EXPECT_EQ(e.tool_number[TOOL_OVER], 0);
    e.tool_layer = TOOL_BACK;
    EXPECT_TRUE(tool_pick(e, CellPos{3, 5}));
    EXPECT_EQ(e.tool_number[TOOL_BACK], 6);
    EXPECT_FALSE(tool_pick(e, CellPos{10, 5}));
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
        const CellPos c = cell_at(x, y);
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

TEST(Paths, InsideTheProgramsDataFolderOnlyIsStoredAsKdata)
{
    const struct {
        const char *dir, *name;
        const char *stored;
        bool inside;
    } cases[] = {
        {"/g/KDATA", "LEVSET02.DAT", "KDATA/LEVSET02.DAT", true},
        {"/g/KDATA/", "MINE.KWL", "KDATA/MINE.KWL", true},
        {"/g/KDATA/sub", "A.KWL", "KDATA/sub/A.KWL", true},
        // Another folder of the same name is another folder.
        {"/elsewhere/KDATA", "MINE.KWL", "/elsewhere/KDATA/MINE.KWL", false},
        {"/g/KDATAX", "A.KWL", "/g/KDATAX/A.KWL", false},
        {"/g/kdata", "A.KWL", "/g/kdata/A.KWL", false},
        {"/g", "A.KWL", "/g/A.KWL", false},
        {"/", "A.KWL", "/A.KWL", false},
    };
    for (auto &c : cases) {
        bool inside = !c.inside;
        EXPECT_EQ(stored_path(c.dir, c.name, "/g/KDATA", inside), c.stored) << c.dir;
        EXPECT_EQ(inside, c.inside) << c.dir;
    }
}

TEST(Texts, OnlyCharactersTheReaderKeepsMayBeTyped)
{
    const struct {
        int c;
        bool ok;
    } cases[] = {
        {' ', true}, {'A', true}, {'z', true}, {'~', true}, {'0', true},
        {31, false}, {127, false}, {0xe9, false}, {0x20ac, false}, {'\t', false},
    };
    for (auto &c : cases)
        EXPECT_EQ(level_text_char_ok(c.c), c.ok) << c.c;
}

// Every kind of step the editor records, each undone and redone: the
// level's file text is byte for byte what it was before and after.
TEST(History, EveryKindOfStepUndoesAndRedoesToTheSameFile)
{
    Tileset tiles{};
    tiles.back_tiles[2] = SOME_TILE;
    tiles.path_tiles[7] = SOME_TILE;
    tiles.overlay_tiles[1] = SOME_TILE;
    const struct {
        const char *kind;
        std::function<void(Level &)> edit;
    } kinds[] = {
        {"paint a cell", [&](Level &l) { paint_cell(l, tiles, TOOL_BACK, 2, CellPos{3, 5}); }},
        {"one drag", [&](Level &l) { paint_stroke(l, tiles, TOOL_PATH, 7, 20, 200, 620, 260); }},
        {"erase", [&](Level &l) { paint_cell(l, tiles, TOOL_PATH, 0, CellPos{3, 9}); }},
        {"overlay", [&](Level &l) { paint_cell(l, tiles, TOOL_OVER, 1, CellPos{1, 11}); }},
        {"start", [](Level &l) { toggle_marker(l, 3, 11, 1); }},
        {"end moved", [](Level &l) { toggle_marker(l, 2, 2, 5); }},
        {"fixed", [](Level &l) { toggle_fixed(l, 4, 4); }},
        {"fixed frame", [](Level &l) { toggle_fixed_frame(l); }},
        {"properties", [](Level &l) {
             PropertyForm shown, edited;
             property_form_fill(l, shown);
             edited = shown;
             std::strcpy(edited.rows[0].text[FIELD_BARRELS], "9");
             edited.rows[4].sides = 8;
             property_form_apply(shown, edited, l);
             l.barrel_speed_text = "5";
         }},
        {"name", [](Level &l) { l.level_name = "Renamed"; }},
        {"author", [](Level &l) { l.level_author = "Someone"; }},
        {"tileset", [](Level &l) {
             for (auto &row : l.grid)
                 for (Cell &c : row)
                     c.b = c.o = 0;
             l.level_tileset = "KDATA/LEVSET02.DAT";
             l.has_tileset = true;
         }},
    };
    Level level;
    level_clear(level);
    level.level_name = "Start";
    level.grid[9][3].p = 4;
    level.grid[6][6].b = 2;
    level.grid[5][5].o = 1;
    toggle_marker(level, 5, 5, 5);
    EditHistory h;
    for (auto &k : kinds) {
        SCOPED_TRACE(k.kind);
        const std::string before = level_serialise(level);
        const Level was = level;
        k.edit(level);
        const std::string after = level_serialise(level);
        ASSERT_NE(before, after);
        ASSERT_TRUE(history_commit(h, was, level));
        ASSERT_TRUE(history_undo(h, level));
        EXPECT_EQ(level_serialise(level), before);
        ASSERT_TRUE(history_redo(h, level));
        EXPECT_EQ(level_serialise(level), after);
    }
    // And all the way back to the start, then forth again.
    std::vector<std::string> texts;
    while (true) {
        texts.push_back(level_serialise(level));
        if (!history_undo(h, level))
            break;
    }
    EXPECT_EQ(texts.size(), sizeof kinds / sizeof kinds[0] + 1);
    EXPECT_NE(level_serialise(level).find("LEVELNAME=Start\r\n"), std::string::npos);
    for (size_t i = texts.size() - 1; i-- > 0;) {
        ASSERT_TRUE(history_redo(h, level));
        EXPECT_EQ(level_serialise(level), texts[i]);
    }
    EXPECT_FALSE(history_redo(h, level));
}

TEST(History, NoStepForNoChangeANewStepDropsRedoAndTheOldestGo)
{
    EditHistory h;
    Level level;
    level_clear(level);
    EXPECT_FALSE(history_commit(h, level, level));
    EXPECT_FALSE(history_undo(h, level));
    Level named = level;
    named.level_tileset.clear();
    named.has_tileset = true;  // an empty LEVELTILESET line still counts
    EXPECT_TRUE(history_commit(h, level, named));

    history_clear(h);
    for (int i = 1; i <= HISTORY_STEPS + 10; i++) {
        const Level before = level;
        level.barrel_speed_text = std::to_string(i);
        ASSERT_TRUE(history_commit(h, before, level));
    }
    int undone = 0;
    while (history_undo(h, level))
        undone++;
    EXPECT_EQ(undone, HISTORY_STEPS);
    EXPECT_GE(undone, 200);
    EXPECT_EQ(level.barrel_speed_text, "10");  // the oldest steps went first

    ASSERT_TRUE(history_redo(h, level));
    const Level before = level;
    level.level_name = "Other way";
    history_commit(h, before, level);
    EXPECT_FALSE(history_redo(h, level));
}

// Small levels for T's check: start 1 at (3, 9) sending north; the cell
// across its north side is (3, 7), whose south side a barrel enters by.
struct Reach : LevelFixture {
    void SetUp() override
    {
        LevelFixture::SetUp();
        toggle_marker(level, 3, 9, 1);
        level.points[0].b = 2;
        level.points[0].a = 1;  // north
    }
    void end_at(int col, int row, int sides, int barrels = 1)
    {
        toggle_marker(level, col, row, 5);
        level.points[4].a = sides;
        level.points[4].b = barrels;
    }
    bool warns(std::string *first = nullptr)
    {
        std::string a, b;
        const bool w = playtest_warning(level, a, b);
        if (first)
            *first = a;
        return w;
    }
};

TEST_F(Reach, ConnectedLevels)
{
    end_at(3, 7, 8);  // right across, open to the south
    EXPECT_TRUE(check_reach(level).unreachable.empty());
    EXPECT_FALSE(warns());

    // Two cells further through a fixed straight path (north-south).
    end_at(3, 5, 8);
    level.grid[7][3] = Cell{0, 7, 0, CELL_FIXED};
    EXPECT_FALSE(warns());

    // Round a corner with a path the player can move there: (3, 7) takes
    // the north-east turn from a path lying loose elsewhere.
    level.grid[7][3] = Cell{};
    level.grid[12][5].p = 4;  // joins north-east and south
    end_at(4, 6, 1 << 4);     // across (3, 7)'s north-east side, entered south-west
    EXPECT_FALSE(warns());
    // A start without a side sends north.
    level.points[0].a = 0;
    end_at(3, 7, 8);
    EXPECT_FALSE(warns());
}

TEST_F(Reach, DisconnectedLevelsNameTheEnd)
{
    std::string first;
    end_at(3, 7, 1);  // open only to the north: barrels come from the south
    EXPECT_TRUE(warns(&first));
    EXPECT_EQ(first, "END1 can never be reached");

    // Behind a fixed cell without a path, with no loose path anywhere.
    end_at(3, 5, 8);
    level.grid[7][3].f = CELL_FIXED;
    EXPECT_EQ(check_reach(level).unreachable, std::vector<int>{4});
    // A fixed path that turns away instead of passing on.
    level.grid[7][3].p = 4;
    EXPECT_TRUE(warns());
    // An empty cell the player may change, but no path to put there.
    level.grid[7][3] = Cell{};
    EXPECT_TRUE(warns());
    // A second end beside the first, needing barrels, never reached; an
    // end needing none is never named.
    toggle_marker(level, 6, 2, 6);
    level.points[5].a = 63;
    level.points[5].b = 3;
    toggle_marker(level, 6, 4, 7);
    level.points[6].a = 63;
    EXPECT_TRUE(warns(&first));
    EXPECT_EQ(first, "END1, END2 can never be reached");
}

TEST_F(Reach, NoStartThatSends)
{
    end_at(3, 7, 8);
    std::string first, second;
    level.points[0].b = 0;
    ASSERT_TRUE(playtest_warning(level, first, second));
    EXPECT_EQ(first, "No start can send barrels:");
    EXPECT_EQ(second, "START1 has no barrels to send");
    toggle_marker(level, 3, 9, 1);  // taken away
    level.points[0].b = 5;           // its settings alone do not place it
    ASSERT_TRUE(playtest_warning(level, first, second));
    EXPECT_EQ(second, "no start is placed");
    EXPECT_FALSE(check_reach(level).start_sends);
}

// F6: the headers on one line, every object inside the frame with a
// margin, one labelled button per side in a straight row, the focus in
// the first field.
TEST(PropertiesDialog, LaidOutInsideItsFrame)
{
    start_library();
    PropertyForm form{};
    char speed[64] = "3";
    std::vector<DIALOG> d;
    int first_side = 0, cancel = 0;
    const int focus = build_properties_dialog(d, form, speed, first_side, cancel);
    EXPECT_EQ(d[focus].dp, form.rows[0].text[FIELD_FIRST_DELAY]);
    EXPECT_STREQ((const char *)d[cancel].dp, "Cancel");
    const DIALOG &frame = d[0];
    const int margin = 4;
    int headers = 0;
    for (size_t i = 1; i < d.size(); i++) {
        const DIALOG &o = d[i];
        if (o.w == 0)
            continue;  // the invisible Enter key
        SCOPED_TRACE(i);
        EXPECT_GE(o.x, frame.x + margin);
        EXPECT_GE(o.y, frame.y + margin);
        EXPECT_LE(o.x + o.w, frame.x + frame.w - margin);
        EXPECT_LE(o.y + o.h, frame.y + frame.h - margin);
        if (o.proc == d_text_proc && o.y < ROW_Y - FIELD_FRAME_INSET)
            headers += o.y == PROPERTIES_HEADER_Y;
    }
    EXPECT_EQ(headers, 4);  // 1st Delay, Delay, Barrels, Angle
    ASSERT_EQ(d.size(), (size_t)first_side + POINT_RECORDS * SIDES);
    const char *const labels[SIDES] = {"N", "NE", "SE", "S", "SW", "NW"};
    for (int k = 0; k < POINT_RECORDS; k++)
        for (int s = 0; s < SIDES; s++) {
            const DIALOG &b = d[first_side + SIDES * k + s];
            EXPECT_STREQ((const char *)b.dp, labels[s]);
            EXPECT_EQ(b.y, d[first_side + SIDES * k].y);
            EXPECT_LE(text_length(font, labels[s]) + 4, b.w);
            if (s > 0) {
                const DIALOG &left = d[first_side + SIDES * k + s - 1];
                EXPECT_LT(left.x + left.w, b.x);
            }
            if (k > 0) {
                EXPECT_EQ(b.x, d[first_side + s].x);
            }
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
    start_library();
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
    draw_editor_info(page, e, nullptr);
    draw_status_line(page, e, 639, 479);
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
