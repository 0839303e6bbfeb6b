// kegway's high-score table: its file per set, its lines and check value,
// ranking, names, and the palette and recolouring of its screen.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "kegway/screen_game.h"
#include "kegway/scores.h"
#include "kegway/levelset.h"
#include "shell/hiscore.h"
#include "tiltpile/scores.h"
#include "kegway/reset_all.h"
#include "temp_folder.h"

using namespace kegway;
using namespace tiltpile;

namespace {

// The prefix is the set's datafile path with its closing '#'. The table's file has the same path
// with "DAT#" replaced by "HIS", so what save() writes is what hiscore_top(PREFIX) reads.
const char PREFIX[] = "KDATA/SET.DAT#";
const char FILE_NAME[] = "KDATA/SET.HIS";

struct Table : ::testing::Test {
    TempFolder dir{"kegscore"};
    void SetUp() override
    {
        // The setup has to come before hiscore_reset, since the default entries take their name
        // from it.
        kegway_reset_all();
        kegway_hiscore_setup();
        hiscore_reset();  // the default table with this program's name
        // Any test that wants the default set puts levlistnum back to 0.
        levelset.levlistnum = 1;
        levelset.set_title = "Cellar Classics";
        // KDATA is a relative path, so the folder has to be entered before the directory is made.
        dir.enter();
        ASSERT_EQ(system("mkdir KDATA"), 0);
    }
    static void save(const std::string &text)
    {
        // Binary mode keeps each CR LF as it is. The temporary stream closes at the end of the
        // statement, so the file is complete before a test reads it.
        std::ofstream(FILE_NAME, std::ios::binary) << text;
    }
};

}  // namespace

TEST_F(Table, FileBesideTheSetsDatafile)
{
    EXPECT_EQ(kegway_score_file("KDATA/DEFLEVS.DAT#"), "KDATA/DEFLEVS.HIS");
    EXPECT_EQ(hiscore_file_name("KDATA/BREWERY.DAT#"), "KDATA/BREWERY.HIS");
    EXPECT_EQ(kegway_score_file("AB"), "HIS") << "a short prefix stays in bounds";
}

TEST_F(Table, FirstGameOf950OnAFreshSet)
{
    // The default scores run from 1000 down to 100 in steps of 100. 950 falls between entries 0
    // and 1, so it takes rank 1, and 900 moves down to entry 2.
    EXPECT_EQ(hiscore_top(PREFIX), 1000) << "no file yet";
    const int rank = hiscore_rank(950);
    EXPECT_EQ(rank, 1);
    hiscore_insert(rank, 950, 4);
    EXPECT_EQ(hiscore.entry[1].score, 950);
    // An inserted entry starts with an empty name, to be filled in afterwards.
    EXPECT_EQ(hiscore.entry[1].name[0], 0);
    EXPECT_EQ(hiscore.entry[2].score, 900);
    EXPECT_STREQ(hiscore.entry[2].name, "Kegway");
    EXPECT_EQ(hiscore.entry[9].score, 200) << "the entry with 100 dropped out";
}

TEST_F(Table, EqualScoresRankBelow)
{
    // The rank is the number of entries with at least this score: 1000 and 900 make it 2 for a
    // second 900. A rank of 10 is one past the last entry.
    EXPECT_EQ(hiscore_rank(900), 2);
    EXPECT_EQ(hiscore_rank(1000), 1);
    EXPECT_EQ(hiscore_rank(100), 10) << "equal to the last entry: not in the table";
    EXPECT_EQ(hiscore_rank(101), 9);
}

TEST_F(Table, FileLinesNameTheSetAndTheDefaultSet)
{
    std::string text = hiscore_text();
    EXPECT_EQ(text.rfind("version=1\r\nlevels=Cellar Classics\r\nentry=0\r\nKegway\r\n", 0), 0u);
    EXPECT_EQ(text.find("defaultlevels"), std::string::npos);
    levelset.levlistnum = 0;
    text = hiscore_text();
    // The three lines are 11, 24 and 17 characters long with their CR LF, 52 in all.
    EXPECT_EQ(text.substr(0, 52), "version=1\r\nlevels=Cellar Classics\r\ndefaultlevels=1\r\n");
    EXPECT_EQ(hiscore_parse(text.data(), (long)text.size()), 0);
}

TEST_F(Table, CompletedSetIsStoredAsMinusOneAndShownAsEnd)
{
    hiscore_insert(0, 5000, -1);
    // The name is written after the insertion, which would otherwise leave it empty.
    std::snprintf(hiscore.entry[0].name, HISCORE_NAME_SIZE, "Rolly");
    const std::string text = hiscore_text();
    EXPECT_NE(text.find("entry=0\r\nRolly\r\n5000\r\n-1\r\n"), std::string::npos);
    ASSERT_EQ(hiscore_parse(text.data(), (long)text.size()), 0);
    EXPECT_EQ(hiscore.entry[0].level, -1);
    EXPECT_STREQ(hiscore.config.level_end, "end");
    EXPECT_STREQ(hiscore.config.heading, "Boldest, Best Barrel Barons");
}

TEST_F(Table, OneProgramsFileFailsTheOthersCheck)
{
    // The divisor goes into the check value, so a text written under one divisor is refused under
    // another.
    hiscore.config.divisor = SCORE_DIVISOR;  // written as tiltpile writes
    const std::string tilt = hiscore_text();
    // This brings back kegway's own divisor before its text is written and read.
    kegway_hiscore_setup();
    EXPECT_EQ(hiscore_parse(tilt.data(), (long)tilt.size()), -1);
    const std::string keg = hiscore_text();
    EXPECT_EQ(hiscore_parse(keg.data(), (long)keg.size()), 0);
    hiscore.config.divisor = SCORE_DIVISOR;
    EXPECT_EQ(hiscore_parse(keg.data(), (long)keg.size()), -1);
}

TEST_F(Table, OneChangedDigitLocksTheTable)
{
    hiscore_insert(3, 777, 2);
    std::string text = hiscore_text();
    save(text);
    EXPECT_EQ(hiscore_top(PREFIX), 1000);
    const size_t at = text.find("777");
    ASSERT_NE(at, std::string::npos);
    // The score becomes 977, still a well-formed number, so only the check value can tell that the
    // line has changed.
    text[at] = '9';
    save(text);
    EXPECT_EQ(hiscore_top(PREFIX), HISCORE_INVALID_TOP);
}

TEST(TableScreen, PaletteRamps)
{
    RGB pal[256];
    kegway_table_palette(pal);
    struct Case {
        int entry, r, g, b;
    } cases[] = {
        {0, 0, 0, 0},      {7, 0, 0, 0},      {8, 63, 63, 63},   {15, 42, 42, 42},
        {16, 63, 63, 63},  {17, 63, 57, 57},  {23, 63, 21, 21},  {31, 63, 42, 21},
        {39, 63, 63, 21},  {47, 42, 63, 21},  {55, 21, 63, 21},  {63, 21, 63, 42},
        {71, 21, 63, 63},  {79, 21, 42, 63},  {87, 21, 21, 63},  {95, 42, 21, 63},
        {103, 63, 21, 63}, {104, 63, 63, 16}, {111, 21, 21, 16}, {112, 63, 0, 0},
        {116, 0, 0, 0},    {255, 0, 0, 0},
    };
    // Most cases take the last entry of a ramp of eight. In the ramp from 16 to 23, green and blue
    // fall by 6 an entry, from 63 to 21.
    for (const Case &c : cases) {
        EXPECT_EQ(pal[c.entry].r, c.r) << c.entry;
        EXPECT_EQ(pal[c.entry].g, c.g) << c.entry;
        EXPECT_EQ(pal[c.entry].b, c.b) << c.entry;
    }
}

TEST(TableScreen, EveryPartMovesTheFontShadingIntoItsRamp)
{
    // The font is shaded with entries 176 to 183, and one offset moves all eight. Names take a new
    // ramp for each row: row 0 starts at 16 and row 9 at 16 + 9 * 8 = 88.
    struct Case {
        HiscoreItem item;
        int row, first;  // where entry 176 lands
    } cases[] = {
        {HISCORE_HEADING, 0, 104}, {HISCORE_TITLE, 0, 8},  {HISCORE_HEADERS, 0, 96},
        {HISCORE_RANK, 5, 104},    {HISCORE_NAME, 0, 16},  {HISCORE_NAME, 9, 88},
        {HISCORE_SCORE, 2, 8},     {HISCORE_LEVEL, 7, 8},
    };
    for (const Case &c : cases)
        EXPECT_EQ(176 + kegway_recolour_offset(c.item, c.row), c.first) << c.item << " row " << c.row;

    BITMAP *b = create_bitmap(8, 2);
    clear_bitmap(b);
    // 176 and 183 are the ends of the font shading and 180 lies inside it. 5, 0 and 255 lie
    // outside and must stay.
    const int before[] = {176, 183, 5, 0, 255, 180};
    for (int i = 0; i < 6; i++)
        putpixel(b, i, 0, before[i]);
    // The first call takes 176 to 104 and 183 to 111. These are now outside 176 to 183, so the
    // second call passes over them.
    recolour_text(b, 0, 0, 8, 2, -72);
    recolour_text(b, 0, 0, 8, 2, -72);  // an overlapping part moves nothing twice
    const int after[] = {104, 111, 5, 0, 255, 108};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(getpixel(b, i, 0), after[i]) << i;
    destroy_bitmap(b);
}
