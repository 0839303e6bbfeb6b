// Level file text: the editor's layout read back unchanged, and the reading
// rules that files written by hand rely on.
#include <gtest/gtest.h>

#include <allegro.h>

#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "kegway/level.h"
#include "kegway/level_io.h"
#include "kegway/tileset.h"
#include "temp_folder.h"

using namespace kegway;

namespace {

// A level with a value in each part that the file stores, so that a field lost or swapped in a
// round trip shows up. level_clear comes first because it marks all the point records unused;
// records 1, 2, 5 and 6 stay that way.
Level sample_level()
{
    Level l;
    level_clear(l);
    l.level_name = "Two Ways";
    l.level_author = "Tester";
    l.level_tileset = "KDATA\\LEVSET02.DAT";
    l.has_tileset = true;
    l.barrel_speed = 2;
    l.barrel_speed_text = "2";
    // The values depend on both row and column, so a grid read back transposed or shifted would
    // differ. Cell (4, 4) gets b = 8, p = 16 % 10 = 6, o = 0 and f = 0.
    for (int r = 0; r < GRID_ROWS; r++)
        for (int c = 0; c < GRID_COLS; c++)
            l.grid[r][c] = Cell{(r + c) % 16, (r * 3 + c) % 10, c % 4, r % 2};
    // Records 0 to 3 are starts and 4 to 7 are ends. The last three members are not in the file;
    // the reader works them out.
    l.points[0] = Point{4, 4, 30, 90, 5, 8, 0, 0, 0};
    l.points[3] = Point{2, 6, 0, 60, 123456789, 63, 0, 0, 0};
    l.points[4] = Point{4, 12, 600, 300, 5, 1, 0, 0, 0};
    l.points[7] = Point{9, 17, 1, 2, 3, 4, 0, 0, 0};
    // The grid is indexed by row first, so the record at x 4, y 12 has its flag in grid[12][4].
    // Records 3 and 7 get no flag: the file holds cells and records separately, and neither is
    // derived from the other.
    l.grid[4][4].f |= CELL_START_BIT;
    l.grid[12][4].f |= CELL_END_BIT;
    return l;
}

std::string sample_text() { return level_serialise(sample_level()); }

// `text` with the first occurrence of `from` replaced by `to`.
std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    // A case whose `from` is no longer in the sample text fails here instead of quietly testing
    // the unchanged text. The check below is needed as well, because replace() throws when given
    // npos.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The reader decides how some keys are taken. LEVEL_GAME reads the barrel speed as a number and
// also reads the panel position, while LEVEL_EDITOR keeps the speed as text and leaves the panel
// at its default.
int parse(const std::string &text, LevelReader reader, Level &out)
{
    return level_parse(text.data(), (long)text.size(), reader, out);
}

// Compares only what the file itself stores. The direction and the running counters of a record
// are worked out on reading, so a level built by hand need not have them.
void expect_same_level(const Level &a, const Level &b)
{
    for (int r = 0; r < GRID_ROWS; r++)
        for (int c = 0; c < GRID_COLS; c++) {
            SCOPED_TRACE(testing::Message() << "cell " << c << "," << r);
            EXPECT_EQ(a.grid[r][c].b, b.grid[r][c].b);
            EXPECT_EQ(a.grid[r][c].p, b.grid[r][c].p);
            EXPECT_EQ(a.grid[r][c].o, b.grid[r][c].o);
            EXPECT_EQ(a.grid[r][c].f, b.grid[r][c].f);
        }
    for (int i = 0; i < POINT_RECORDS; i++) {
        SCOPED_TRACE(testing::Message() << "record " << i);
        const Point &p = a.points[i], &q = b.points[i];
        EXPECT_EQ(p.x, q.x);
        EXPECT_EQ(p.y, q.y);
        EXPECT_EQ(p.f, q.f);
        EXPECT_EQ(p.d, q.d);
        EXPECT_EQ(p.b, q.b);
        EXPECT_EQ(p.a, q.a);
    }
    EXPECT_EQ(a.level_name, b.level_name);
    EXPECT_EQ(a.level_author, b.level_author);
    EXPECT_EQ(a.level_tileset, b.level_tileset);
    EXPECT_EQ(a.barrel_speed_text, b.barrel_speed_text);
}

}  // namespace

TEST(LevelFile, EditorLayoutReadsBackUnchanged)
{
    const Level level = sample_level();
    const std::string text = level_serialise(level);
    Level back;
    ASSERT_EQ(parse(text, LEVEL_EDITOR, back), LEVEL_OK);
    expect_same_level(level, back);
    // Writing the level again must give the same bytes, so saving an unchanged level does not
    // alter its file.
    EXPECT_EQ(level_serialise(back), text);

    // Unused records are left out; the keys carry the record's own index.
    EXPECT_NE(text.find("\r\nSTART0=X4,Y4,F30,D90,B5,A8,;\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nSTART3=X2,Y6,F0,D60,B123456789,A63,;\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nEND4=X4,Y12,F600,D300,B5,A1,;\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nEND7=X9,Y17,"), std::string::npos);
    // Records 1 and 5 were never given a position, so they have no line, and the records after
    // them are not renumbered.
    EXPECT_EQ(text.find("START1"), std::string::npos);
    EXPECT_EQ(text.find("END5"), std::string::npos);
    EXPECT_EQ(text.find("\n\n"), std::string::npos);  // every line ends CR LF
    // The first cell of row 4 has b = 4 and p = 12 % 10 = 2. The cell looked for next is (4, 4),
    // whose F is 16 from the start bit alone.
    EXPECT_NE(text.find("\r\nROW004\r\nB004,P002,O000,F000000,Z\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nB008,P006,O000,F000016,Z\r\n"), std::string::npos);
    // Each row closes with ';' and the end marker comes last: 3 + 10 + 2 = 15 characters.
    EXPECT_EQ(text.substr(text.size() - 15), ";\r\nENDOOFFILE\r\n");
    // The direction is the lowest bit set in A: 8 is bit 3, while 63 has all six bits set and
    // gives 0.
    EXPECT_EQ(back.points[0].direction, 3);
    EXPECT_EQ(back.points[3].direction, 0);
}

TEST(LevelFile, EditorLayoutStartsWithHeaderAndNamesTilesetOnlyWhenSet)
{
    Level level;
    level_clear(level);
    // The expected text runs unbroken from the header to the first row, so a LEVELTILESET line
    // written for a level without a tileset would break the match.
    const std::string expected_start =
        "KEGWAY V1.X LEVEL FILE\r\nGRIDXSIZE=10\r\nGRIDYSIZE=18\r\n"
        "LEVELNAME=\r\nLEVELAUTHOR=\r\nBARRELSPEED=3\r\nROW000\r\n";
    const std::string text = level_serialise(level);
    EXPECT_EQ(text.substr(0, expected_start.size()), expected_start);

    Level back;
    ASSERT_EQ(parse(text, LEVEL_GAME, back), LEVEL_OK);
    EXPECT_FALSE(back.has_tileset);
    EXPECT_EQ(back.barrel_speed, 3);
    // Without PANELX and PANELY lines the panel stands at 16, 16, and a record without a line has
    // x and y at -1, the mark of an unused one.
    EXPECT_EQ(back.panel_x, 16);
    EXPECT_EQ(back.panel_y, 16);
    for (const Point &p : back.points) {
        EXPECT_EQ(p.x, -1);
        EXPECT_EQ(p.y, -1);
    }
}

// Values a hand-written file may hold, as each reader sees them.
TEST(LevelFile, ValueReadingRules)
{
    // Each case makes one change to the sample text and then parses it with both readers. The
    // three numbers are the game's reading.
    struct Case {
        const char *what;
        const char *from, *to;  // change to the sample text
        int barrel_speed, panel_x, panel_y;
        const char *speed_text;  // the editor's reading
    };
    // The game's number reader looks for the next digits and does not stop at the end of the line.
    // After "BARRELSPEED=fast" it finds the 0 of "START0", and an empty PANELX takes the 40 from
    // the PANELY line. The editor takes the text after '=' on the same line, so it keeps "fast",
    // "-5" and all twelve digits of the long number, which the game clamps to INT_MAX.
    const Case cases[] = {
        {"minus sign skipped", "BARRELSPEED=2", "BARRELSPEED=-5", 5, 16, 16, "-5"},
        {"no digits on the line: the next line's (START0)", "BARRELSPEED=2",
         "BARRELSPEED=fast", 0, 16, 16, "fast"},
        {"missing key: default", "BARRELSPEED=2\r\n", "", 3, 16, 16, "3"},
        {"panel without digits takes the next line's", "BARRELSPEED=2",
         "BARRELSPEED=2\r\nPANELX=\r\nPANELY= -40", 2, 40, 40, "2"},
        {"panel anywhere before the end", "ROW017",
         "PANELY=300\r\nROW017\r\nPANELX=7", 2, 7, 300, "2"},
        {"first line with the key wins", "BARRELSPEED=2",
         "BARRELSPEED=1\r\nBARRELSPEED=9", 1, 16, 16, "1"},
        {"key by prefix", "BARRELSPEED=2", "BARRELSPEEDY=6", 6, 16, 16, "6"},
        {"digits clamped to 32 bits", "BARRELSPEED=2", "BARRELSPEED=123456789012", INT_MAX,
         16, 16, "123456789012"},
        {"nothing after ENDOOFFILE", "ENDOOFFILE\r\n",
         "ENDOOFFILE\r\nPANELX=99\r\nPANELY=98\r\n", 2, 16, 16, "2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = replaced(sample_text(), c.from, c.to);
        Level game, editor;
        ASSERT_EQ(parse(text, LEVEL_GAME, game), LEVEL_OK);
        EXPECT_EQ(game.barrel_speed, c.barrel_speed);
        EXPECT_EQ(game.panel_x, c.panel_x);
        EXPECT_EQ(game.panel_y, c.panel_y);
        ASSERT_EQ(parse(text, LEVEL_EDITOR, editor), LEVEL_OK);
        EXPECT_EQ(editor.barrel_speed_text, c.speed_text);
        EXPECT_EQ(editor.panel_x, 16);  // the editor never reads the panel
        EXPECT_EQ(editor.panel_y, 16);
    }
}

TEST(LevelFile, TextValues)
{
    std::string text = sample_text();
    // The value starts after the first '=' and runs to the end of the line, so the second '='
    // belongs to the name. "a=b " takes 4 of the LEVEL_TEXT_MAX characters kept, which leaves
    // LEVEL_TEXT_MAX - 4 for the n's.
    text = replaced(text, "LEVELNAME=Two Ways", "LEVELNAME=a=b " + std::string(300, 'n'));
    text = replaced(text, "LEVELTILESET=KDATA\\LEVSET02.DAT\r\n", "");
    Level l;
    ASSERT_EQ(parse(text, LEVEL_GAME, l), LEVEL_OK);
    EXPECT_EQ(l.level_name, "a=b " + std::string(LEVEL_TEXT_MAX - 4, 'n'));
    EXPECT_FALSE(l.has_tileset);
    EXPECT_EQ(l.level_tileset, "");

    // The editor's speed text has its own, separate limit, and the surplus digits are cut off
    // without the file being refused.
    const std::string long_speed = "BARRELSPEED=" + std::string(40, '7');
    ASSERT_EQ(parse(replaced(sample_text(), "BARRELSPEED=2", long_speed), LEVEL_EDITOR, l),
              LEVEL_OK);
    EXPECT_EQ(l.barrel_speed_text, std::string(BARREL_SPEED_TEXT_MAX, '7'));
}

TEST(LevelFile, StartAndEndRecords)
{
    struct Case {
        const char *what;
        const char *line;  // replaces the START0 line
        Point want;        // x, y, f, d, b, a, -, -, direction
    };
    // A12 is bits 2 and 3, so the direction is 2. A192 has only bits 6 and 7, which stand for no
    // direction, and gives 0 just as a missing A does. A coordinate that is not given stays -1 and
    // other missing fields are 0. Letters count only in upper case here, unlike in the rows of the
    // grid.
    const Case cases[] = {
        {"A first", "START0=A12,X3,Y4,F5,D6,B7,;", {3, 4, 5, 6, 7, 12, 0, 0, 2}},
        {"no A: north", "START0=X3,Y4,F5,D6,B7,;", {3, 4, 5, 6, 7, 0, 0, 0, 0}},
        {"only high bits of A", "START0=X3,Y4,A192,;", {3, 4, 0, 0, 0, 192, 0, 0, 0}},
        {"X without Y", "START0=X3,F5,;", {3, -1, 5, 0, 0, 0, 0, 0, 0}},
        {"fields after ';' unread", "START0=X3,Y4,;,B9,A2", {3, 4, 0, 0, 0, 0, 0, 0, 0}},
        {"lower case and unknown fields ignored", "START0=x3,Q1,Y4,b9,B2,;",
         {-1, 4, 0, 0, 2, 0, 0, 0, 0}},
        {"a field is its letter and the number after it", "START0=X 3,Y-1,F+2,D7x,;",
         {3, -1, 2, 7, 0, 0, 0, 0, 0}},
        {"numbers clamped", "START0=X1,Y1,F99999999999,D-99999999999,;",
         {1, 1, INT_MAX, INT_MIN, 0, 0, 0, 0, 0}},
        {"key without '='", "START0 X3,Y4", {-1, -1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = replaced(sample_text(), "START0=X4,Y4,F30,D90,B5,A8,;", c.line);
        Level l;
        ASSERT_EQ(parse(text, LEVEL_GAME, l), LEVEL_OK);
        const Point &p = l.points[0];
        EXPECT_EQ(p.x, c.want.x);
        EXPECT_EQ(p.y, c.want.y);
        EXPECT_EQ(p.f, c.want.f);
        EXPECT_EQ(p.d, c.want.d);
        EXPECT_EQ(p.b, c.want.b);
        EXPECT_EQ(p.a, c.want.a);
        EXPECT_EQ(p.direction, c.want.direction);
        // The running counters start from the values in the file: F5 gives time_left 5 and B7
        // gives barrels_left 7.
        EXPECT_EQ(p.time_left, p.f);
        EXPECT_EQ(p.barrels_left, p.b);
    }
}

TEST(LevelFile, FirstDirection)
{
    // Only bits 0 to 5 count, and the lowest one set wins. 48 is 16 + 32, so 4; 96 is 32 + 64, so
    // 5, as bit 6 is ignored; 64 alone gives 0, the same as no bits at all.
    const int cases[][2] = {{0, 0}, {1, 0}, {8, 3}, {48, 4}, {32, 5}, {64, 0}, {-1, 0}, {96, 5}};
    for (auto &c : cases)
        EXPECT_EQ(first_direction(c[0]), c[1]) << c[0];
}

TEST(LevelFile, RowFields)
{
    struct Case {
        const char *what;
        const char *row;  // replaces all of ROW005 up to its ';'
        Cell want[3];     // the first three cells
        Cell tenth;
    };
    // Z closes a cell, and fields not given before it are 0, so a bare Z makes an empty cell. In
    // the third case nine bare Z's fill the first nine cells, B4 goes into the tenth, and B5 and
    // B6 are dropped. Values are kept as read, 16 and -1 included, and are limited only to the
    // range of int, so code that uses a cell cannot take its range for granted from the reader.
    const Case cases[] = {
        {"on one line after '='", "ROW005=B1,P2,O3,F4,Z,b5,p6,Z,o7,f8,Z",
         {{1, 2, 3, 4}, {5, 6, 0, 0}, {0, 0, 7, 8}}, {0, 0, 0, 0}},
        {"across lines, fields in any order", "ROW005\r\nF000001,\r\nB002\r\n,Z\r\nZ,P9\r\nZ",
         {{2, 0, 0, 1}, {0, 0, 0, 0}, {0, 9, 0, 0}}, {0, 0, 0, 0}},
        {"at most ten cells", "ROW005\r\nZ,Z,Z,Z,Z,Z,Z,Z,Z,B4,Z,B5,Z,B6,Z",
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, {4, 0, 0, 0}},
        {"unknown letters and empty fields", "ROW005\r\nQ1,,B3,X9,Z",
         {{3, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, {0, 0, 0, 0}},
        {"values as read, clamped", "ROW005\r\nB16,P-1,O99999999999,F4096,Z",
         {{16, -1, INT_MAX, 4096}, {0, 0, 0, 0}, {0, 0, 0, 0}}, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = sample_text();
        // The ';' itself is left in place and ends the new row as it ended the old one.
        const size_t from = text.find("ROW005"), to = text.find(';', from);
        text.replace(from, to - from, c.row);
        Level l;
        ASSERT_EQ(parse(text, LEVEL_GAME, l), LEVEL_OK);
        for (int col = 0; col < 3; col++) {
            SCOPED_TRACE(col);
            EXPECT_EQ(l.grid[5][col].b, c.want[col].b);
            EXPECT_EQ(l.grid[5][col].p, c.want[col].p);
            EXPECT_EQ(l.grid[5][col].o, c.want[col].o);
            EXPECT_EQ(l.grid[5][col].f, c.want[col].f);
        }
        EXPECT_EQ(l.grid[5][9].b, c.tenth.b);
        // The next row is untouched by this row's surplus fields.
        EXPECT_EQ(l.grid[6][0].b, sample_level().grid[6][0].b);
    }
}

TEST(LevelFile, RejectedFiles)
{
    struct Case {
        const char *what;
        const char *from, *to;
        // The header and the grid size are checked before the level is written to. A file that
        // fails there leaves the caller's level alone; one that fails later, on a missing row, has
        // already overwritten it, although both return LEVEL_BAD.
        bool replaced_out;  // the header and grid were right
    };
    // Renaming ROW017 to ROW018 leaves eighteen row lines but no row 17, so rows are found by
    // number and not by count. A row that comes after ENDOOFFILE is not found at all.
    const Case cases[] = {
        {"wrong header", "KEGWAY V1.X", "KEGWAY V1.Y", false},
        {"lower-case header", "KEGWAY V1.X LEVEL FILE", "kegway v1.x level file", false},
        {"grid too narrow", "GRIDXSIZE=10", "GRIDXSIZE=9", false},
        {"grid too tall", "GRIDYSIZE=18", "GRIDYSIZE=19", false},
        {"grid size missing", "GRIDYSIZE=18", "GRIDY=18", false},
        {"row missing", "ROW017", "ROW018", true},
        {"row after the end", "ROW017", "ENDOOFFILE\r\nROW017", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Level l;
        level_clear(l);
        l.level_name = "untouched";
        EXPECT_EQ(parse(replaced(sample_text(), c.from, c.to), LEVEL_GAME, l), LEVEL_BAD);
        EXPECT_EQ(l.level_name == "untouched", !c.replaced_out);
    }
    Level l;
    // The 17 characters stop partway through the header line. The length given is the end of the
    // data, and an empty file is refused in the same way.
    EXPECT_EQ(level_parse("KEGWAY V1.X LEVEL", 17, LEVEL_GAME, l), LEVEL_BAD);
    EXPECT_EQ(level_parse("", 0, LEVEL_EDITOR, l), LEVEL_BAD);
}

// The editor's files on disk.
struct EditorFiles : ::testing::Test {
    TempFolder dir{"kegway_level"};
    std::string path(const char *name) { return dir.file(name); }
    // Binary mode keeps the size on disk equal to the text's, which the tests at the size limit
    // depend on. A failed ASSERT leaves only this helper, not the test that called it.
    void write(const char *name, const std::string &text)
    {
        FILE *f = std::fopen(path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
};

TEST_F(EditorFiles, WriteThenReadGivesTheSameLevel)
{
    const Level level = sample_level();
    // A stored path may use either separator.
    std::string stored = path("SAVED.KWL");
    // Every separator becomes a backslash, so the write succeeds only if the editor turns them
    // back. The file is then read by its ordinary path, which shows that it landed in the right
    // folder.
    for (char &c : stored)
        if (c == '/')
            c = '\\';
    ASSERT_EQ(editor_write_level(stored.c_str(), level), LEVEL_OK);
    Level back;
    level_clear(back);
    ASSERT_EQ(editor_read_level(path("SAVED.KWL").c_str(), back), LEVEL_OK);
    expect_same_level(level, back);
    // No SAVED.KWL.new may be left beside the finished file. The next line writes into a folder
    // that does not exist, which must be reported and not ignored.
    EXPECT_EQ(access(path("SAVED.KWL.new").c_str(), F_OK), -1);
    EXPECT_EQ(editor_write_level(path("missing/SAVED.KWL").c_str(), level), LEVEL_BAD);
}

TEST_F(EditorFiles, FailedReadKeepsTheLevelInMemory)
{
    const std::string text = sample_text();
    // The padding follows the end marker, where nothing is read, so the text stays valid and
    // long.KWL can be refused only for its size. Cut to exactly LEVEL_FILE_MAX bytes it must still
    // load: the limit is inclusive.
    const std::string padded = replaced(text, "ENDOOFFILE\r\n",
                                        "ENDOOFFILE\r\n" + std::string(LEVEL_FILE_MAX, ' '));
    write("norow.KWL", replaced(text, "ROW009", "ROW109"));
    write("long.KWL", padded);
    write("exact.KWL", padded.substr(0, LEVEL_FILE_MAX));
    // One file with a missing row, one too long and one that does not exist. Unlike level_parse,
    // which may already have overwritten its level when it fails on a row, the editor's read must
    // leave both the name and the grid as they were.
    for (const char *name : {"norow.KWL", "long.KWL", "absent.KWL"}) {
        SCOPED_TRACE(name);
        Level l;
        level_clear(l);
        l.level_name = "kept";
        l.grid[3][3].p = 7;
        EXPECT_EQ(editor_read_level(path(name).c_str(), l), LEVEL_BAD);
        EXPECT_EQ(l.level_name, "kept");
        EXPECT_EQ(l.grid[3][3].p, 7);
    }
    Level l;
    EXPECT_EQ(editor_read_level(path("exact.KWL").c_str(), l), LEVEL_OK);
}
// The game's reader: plain level files and levels inside the shipped sets,
// whose default set is protected with the password.
struct GameReader : ::testing::Test {
    // Runs once for the suite. SYSTEM_NONE starts Allegro without a display, which is enough for
    // reading datafiles.
    static void SetUpTestSuite() { install_allegro(SYSTEM_NONE, &errno, atexit); }
    // The tileset is shared by the whole program, so one loaded by a test must not remain for the
    // next.
    void TearDown() override { unload_level_tileset(); }
};

TEST_F(GameReader, ReadsPlainAndProtectedSets)
{
    const std::string kdata = std::string(GAME_DIR) + "/KDATA/";
    for (const char *set : {"DEFLEVS.DAT", "LEVELS01.DAT"}) {
        SCOPED_TRACE(set);
        // A password left in force by an earlier read must not matter.
        packfile_password("wrong");
        Level l;
        level_clear(l);
        // In an Allegro path, '#' separates the datafile from the name of the object inside it. A
        // name that the set does not have gives LEVEL_BAD, like a missing file.
        ASSERT_EQ(read_level((kdata + set + "#LEVEL01").c_str(), -1, l), LEVEL_OK);
        EXPECT_GE(l.points[0].x, 0);
        EXPECT_EQ(read_level((kdata + set + "#LEVEL99").c_str(), -1, l), LEVEL_BAD);
    }
    // Clears the password, so that the wrong one does not stay in force for whatever runs next.
    packfile_password(nullptr);
    Level l;
    EXPECT_EQ(read_level((kdata + "NOSUCH.KWL").c_str(), -1, l), LEVEL_BAD);
    // After these reads no tileset datafile is left loaded.
    EXPECT_EQ(tileset.datafile, nullptr);
}
