// molepref.bin and molehisc.bin: layouts, versions, short files, and the
// table's insertion and name entry.
#include <gtest/gtest.h>

#include <allegro.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "fake_data.h"
#include "tunnelix/data_items.h"
#include "tunnelix/prefs.h"
#include "tunnelix/data.h"
#include "tunnelix/screen_scores.h"
#include "../common/wide_font.h"
#include "temp_folder.h"

using namespace tunnelix;

namespace {

using Bytes = std::vector<unsigned char>;

// Gives each test its own folder and freshly reset globals, since prefs and scores are shared by
// the whole program and would otherwise carry over from one test to the next.
struct Files : ::testing::Test {
    TempFolder dir{"tunnelix-files"};
    // The run's settings and table as at the program's start.
    void SetUp() override
    {
        prefs_reset();
        scores_reset();
    }

    std::string path(const char *name) { return dir.file(name); }
    void write(const std::string &p, const Bytes &b)
    {
        FILE *f = std::fopen(p.c_str(), "wb");
        // An empty vector still leaves an empty file behind, which the "empty" cases need as
        // distinct from a missing one.
        if (!b.empty())
            std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
    Bytes read(const std::string &p)
    {
        std::string s = read_small_file(p, 100000);
        return Bytes(s.begin(), s.end());
    }
};

// Spells out the bytes of 32-bit little-endian values independently of the code under test: 75000
// is 0x000124F8 and becomes F8 24 01 00. The cast to unsigned makes -1 come out as four FF bytes.
Bytes le(std::initializer_list<int32_t> values)
{
    Bytes b;
    for (int32_t v : values)
        for (int i = 0; i < 4; i++)
            b.push_back((unsigned char)((uint32_t)v >> (8 * i)));
    return b;
}

void expect_prefs(int fx, int music, int bright, int diff, int mouse)
{
    EXPECT_EQ(prefs.effects_volume, fx);
    EXPECT_EQ(prefs.music_volume, music);
    EXPECT_EQ(prefs.brightness, bright);
    EXPECT_EQ(prefs.difficulty, diff);
    EXPECT_EQ(prefs.mouse_speed, mouse);
}

}  // namespace

TEST_F(Files, PreferencesRoundTripInTheVersionTwoLayout)
{
    prefs = Prefs{63, 0, 7, 2, 5};
    ASSERT_EQ(save_molepref(path("molepref.bin")), 0);
    // The file is the version number followed by the five settings in the order of the struct, six
    // values or 24 bytes in all.
    EXPECT_EQ(read(path("molepref.bin")), le({2, 63, 0, 7, 2, 5}));
    EXPECT_NE(access(path("molepref.bin.new").c_str(), F_OK), 0) << "no temporary file left";
    prefs_reset();
    load_molepref(path("molepref.bin"));
    expect_prefs(63, 0, 7, 2, 5);
}

// A value that is missing, torn or out of range falls back to its default, one setting at a time;
// the defaults are 255, 223, 3, 1 and 2. An unknown version makes the whole file count for
// nothing. Version 1 has no mouse speed, so a fifth value there is ignored and the speed stays 2.
TEST_F(Files, PreferenceFilesOfEveryShape)
{
    struct Case {
        const char *what;
        Bytes bytes;
        int fx, music, bright, diff, mouse;
    } cases[] = {
        {"version 1", le({1, 95, 127, 0, 0}), 95, 127, 0, 0, 2},
        {"version 1 with a stray fifth value", le({1, 95, 127, 0, 0, 4}), 95, 127, 0, 0, 2},
        {"version 3", le({3, 95, 127, 0, 0, 4}), 255, 223, 3, 1, 2},
        {"version 0", le({0, 95, 127, 0, 0, 4}), 255, 223, 3, 1, 2},
        {"short version 2", le({2, 31, 159}), 31, 159, 3, 1, 2},
        {"torn value", Bytes{2, 0, 0, 0, 31, 0}, 255, 223, 3, 1, 2},
        {"empty", Bytes{}, 255, 223, 3, 1, 2},
        {"out of range", le({2, 256, -1, 9, 3, 6}), 255, 223, 3, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write(path("molepref.bin"), c.bytes);
        // Starting from ones shows that the loader itself puts the defaults in, as the struct
        // holds none of the default volumes, brightness or mouse speed beforehand.
        prefs = Prefs{1, 1, 1, 1, 1};
        load_molepref(path("molepref.bin"));
        expect_prefs(c.fx, c.music, c.bright, c.diff, c.mouse);
    }
    prefs = Prefs{1, 1, 1, 1, 1};
    load_molepref(path("missing.bin"));
    expect_prefs(255, 223, 3, 1, 2);
}

TEST_F(Files, VersionOnePreferencesAreRewrittenAsVersionTwo)
{
    write(path("molepref.bin"), le({1, 191, 63, 6, 2}));
    load_molepref(path("molepref.bin"));
    ASSERT_EQ(save_molepref(path("molepref.bin")), 0);
    // Four values went in and five come out: the mouse speed that version 1 lacks is written with
    // its default, 2.
    EXPECT_EQ(read(path("molepref.bin")), le({2, 191, 63, 6, 2, 2}));
}

TEST_F(Files, AFileThatCannotBeWrittenIsSkipped)
{
    EXPECT_NE(save_molepref(path("no/such/folder/molepref.bin")), 0);
    EXPECT_NE(save_molehisc(path("no/such/folder/molehisc.bin")), 0);
}

TEST_F(Files, ScoreTableRoundTripsWithItsLayoutAndReservedBytes)
{
    // Marks the reserved bytes of the entry that is about to be pushed down, to see that they
    // travel with it and survive the file.
    scores.table[3].reserved[1] = 0x5A;
    scores.table[3].reserved2[0] = 0xA5;
    // 75000 takes index 3, so the entry that was there moves to index 4.
    int pos = score_insert(75000, 14, 2);
    ASSERT_EQ(pos, 3);
    std::snprintf(scores.table[pos].name, 20, "%s", "Digger");
    ASSERT_EQ(save_molehisc(path("molehisc.bin")), 0);

    Bytes b = read(path("molehisc.bin"));
    // A 4-byte version and ten entries of 32 bytes: 4 + 10 * 32 = 324. In an entry the score is at
    // offset 0, the level at 8, the difficulty at 9 and the 20-byte name at 12.
    ASSERT_EQ(b.size(), 324u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), le({1}));
    const unsigned char *e = &b[4 + 32 * 3];
    EXPECT_EQ(Bytes(e, e + 4), le({75000}));
    EXPECT_EQ(e[8], 14);
    EXPECT_EQ(e[9], 2);
    EXPECT_EQ(std::string((const char *)e + 12), "Digger");
    const unsigned char *moved = &b[4 + 32 * 4];
    EXPECT_EQ(moved[5], 0x5A) << "reserved bytes move with their entry";
    EXPECT_EQ(moved[10], 0xA5);
    EXPECT_EQ(std::string((const char *)moved + 12), "Notable Mole");

    scores_reset();
    load_molehisc(path("molehisc.bin"));
    EXPECT_EQ(scores.table[3].score, 75000);
    EXPECT_EQ(score_entry_name(scores.table[3]), "Digger");
    EXPECT_EQ(score_entry_name(scores.table[9]), "No-hoper Mole");
    ASSERT_EQ(save_molehisc(path("again.bin")), 0);
    // Loading and saving again must give the same bytes, reserved ones included.
    EXPECT_EQ(read(path("again.bin")), b);
}

TEST_F(Files, ScoreFilesOfOtherVersionsOrCutShortKeepTheBuiltInEntries)
{
    // Eight 32-bit values make one 32-byte entry. The score 777 marks it as read from the file,
    // since the checks below rely on no built-in entry having that score.
    Bytes entry = le({777, 0, 0, 0, 0, 0, 0, 0});
    entry[8] = 2;  // level
    entry[9] = 1;  // difficulty
    entry[12] = 'Z';
    // Builds a version, a number of whole entries and then the first `extra` bytes of another one:
    // file(1, 2, 16) is 4 + 64 + 16 = 84 bytes, and its half entry must not be used.
    auto file = [&](int version, int entries, int extra) {
        Bytes b = le({version});
        for (int i = 0; i < entries; i++)
            b.insert(b.end(), entry.begin(), entry.end());
        b.insert(b.end(), entry.begin(), entry.begin() + extra);
        return b;
    };
    struct Case {
        const char *what;
        Bytes bytes;
        int read_entries;
    } cases[] = {
        {"whole", file(1, 10, 0), 10},   {"two and a half", file(1, 2, 16), 2},
        {"version only", file(1, 0, 0), 0}, {"version 2", file(2, 10, 0), 0},
        {"version 0", file(0, 10, 0), 0}, {"empty", Bytes{}, 0},
        {"torn version", Bytes{1, 0}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write(path("molehisc.bin"), c.bytes);
        // The table is not reset between cases, so the loader has to restore the built-in entries
        // itself: the first case leaves 777 in all ten places, and the second may keep it in just
        // two.
        load_molehisc(path("molehisc.bin"));
        for (int i = 0; i < 10; i++) {
            if (i < c.read_entries) {
                EXPECT_EQ(scores.table[i].score, 777);
                EXPECT_EQ(scores.table[i].level, 2);
                EXPECT_EQ(score_entry_name(scores.table[i]), "Z");
            } else {
                EXPECT_NE(scores.table[i].score, 777) << i;
            }
        }
    }
    load_molehisc(path("missing.bin"));
    EXPECT_EQ(scores.table[0].score, 619600);
    EXPECT_EQ(score_entry_name(scores.table[0]), "Alltime best");
    EXPECT_EQ(scores.table[9].score, 10000);
    EXPECT_EQ(scores.table[9].level, 5);
    EXPECT_EQ(scores.table[9].difficulty, 0);
}

// The name field has 20 bytes and these names fill it without a closing zero. Reading one must
// stop inside the field, so 19 letters are shown, yet saving has to give back all 20 bytes.
TEST_F(Files, NameWithoutAnEndIsShownCutAndSavedUnchanged)
{
    Bytes b = le({1});
    for (int i = 0; i < 10; i++) {
        Bytes e = le({1000 - i, 0, 0});
        e.resize(12);
        e.insert(e.end(), 20, (unsigned char)('A' + i));
        b.insert(b.end(), e.begin(), e.end());
    }
    write(path("molehisc.bin"), b);
    load_molehisc(path("molehisc.bin"));
    EXPECT_EQ(score_entry_name(scores.table[0]), std::string(19, 'A'));
    ASSERT_EQ(save_molehisc(path("out.bin")), 0);
    EXPECT_EQ(read(path("out.bin")), b);
}

// A position of 10 means the score did not make the table. A tie goes below the older entry: 90000
// lands at 2 and 90001 at 1, while 10000 only equals the last entry and stays out.
TEST_F(Files, NewScoresGoBelowTheirEqualsAndPushTheLastOut)
{
    struct Case {
        int score, pos;
    } cases[] = {
        {700000, 0}, {90000, 2}, {90001, 1}, {10000, 10}, {10001, 9}, {0, 10}, {-50, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.score);
        scores_reset();
        EXPECT_EQ(score_insert(c.score, 3, 1), c.pos);
        if (c.pos < 10) {
            EXPECT_EQ(scores.table[c.pos].score, c.score);
            EXPECT_EQ(scores.table[c.pos].level, 3);
            // The name starts empty; it is entered after the insertion.
            EXPECT_EQ(score_entry_name(scores.table[c.pos]), "");
            EXPECT_NE(score_entry_name(scores.table[9]), "Dead Mole") << "the last fell out";
        } else {
            EXPECT_EQ(score_entry_name(scores.table[9]), "Dead Mole");
        }
    }
}

TEST_F(Files, WideNamesStayLeftOfTheScoreColumn)
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    FONT *wide = wide_font_create(17);
    // A saved 19-character name is cut at the column's end; clipping is kept.
    ScoreEntry saved{};
    std::memset(saved.name, 'W', 19);
    BITMAP *page = create_bitmap_ex(8, 640, 40);
    clear_to_color(page, 0);
    set_clip_rect(page, 0, 0, 600, 39);
    // The text is drawn in colour 9 on a page cleared to 0, so the scan below finds the rightmost
    // column it reached.
    draw_score_name(page, wide, saved, 10, 9, -1);
    int rightmost = -1;
    for (int y = 0; y < page->h; y++)
        for (int x = 0; x < page->w; x++)
            if (getpixel(page, x, y) == 9)
                rightmost = std::max(rightmost, x);
    // SCORES_NAME_RIGHT is the last column a name may touch, and a name this wide must fill up to
    // it exactly.
    EXPECT_EQ(rightmost, SCORES_NAME_RIGHT);
    // Allegro keeps the right clip edge as one past the last column, so the 600 set above reads
    // back as 601.
    EXPECT_EQ(page->cr, 601);
    destroy_bitmap(page);
    wide_font_destroy(wide);
}

// The mole is turned about its centre inside a 48x48 save area that reaches
// 20 pixels left of it: a picture drawing further out is refused.
TEST(ItemCheck, MolePicturesMustStayInsideTheirSaveAreaAtEveryAngle)
{
    fake_data_install();
    DATAFILE *data = res.data;
    void *kept[3];
    BITMAP *disc = create_bitmap_ex(8, 28, 44);
    clear_bitmap(disc);
    // A disc of radius 17 about the picture's centre (14, 22) stays within the 20-pixel reach
    // whatever the angle, so the single pixels added below decide the result.
    circlefill(disc, 14, 22, 17, 5);
    for (int i = 0; i < 3; i++) {
        kept[i] = data[ITEM_MOLE_STEP + i].dat;
        data[ITEM_MOLE_STEP + i].dat = disc;
    }
    EXPECT_TRUE(mole_datafile_usable(data));
    // The distance from (14, 22) counts: (14, 3) is 19 away and fits, (14, 2) is 20 away and does
    // not. The corner (27, 43) is 13 across and 21 down, nearly 25 away.
    struct Case {
        int x, y;
        bool usable;
    } cases[] = {{0, 0, false}, {14, 2, false}, {14, 3, true}, {27, 22, true}, {27, 43, false}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
        const int was = getpixel(disc, k.x, k.y);
        putpixel(disc, k.x, k.y, 9);
        EXPECT_EQ(mole_datafile_usable(data), k.usable);
        putpixel(disc, k.x, k.y, was);
    }
    // The original pictures must be back before fake_data_remove, which destroys whatever the
    // items point to; otherwise the disc would be destroyed once per item and the originals lost.
    for (int i = 0; i < 3; i++)
        data[ITEM_MOLE_STEP + i].dat = kept[i];
    destroy_bitmap(disc);
    fake_data_remove();
}
