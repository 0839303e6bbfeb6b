// The shared text high-score table: file format, check value, reading
// damaged files, ranking and name entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "tiltpile/scores.h"
#include "hiscore.h"
#include "../common/wide_font.h"
#include "temp_folder.h"

using namespace tiltpile;

namespace {

// The table and its config are globals, so what one test leaves there could reach the next; SetUp
// configures and resets them each time. Entering the temporary folder makes the relative file
// names used here land in it.
struct Table : ::testing::Test {
    TempFolder dir{"hiscore"};
    void SetUp() override
    {
        score_table_setup(nullptr);
        hiscore_reset();
        dir.enter();
    }
    // Binary mode keeps the CR LF bytes as given. The unnamed stream closes at the end of the
    // statement, so the text is in the file before the table is read.
    static void save(const std::string &text)
    {
        std::ofstream(SCORE_TABLE ".txt", std::ios::binary) << text;
    }
    static std::string saved()
    {
        std::ifstream f(SCORE_TABLE ".txt", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
    // Overwrites one place without sorting; a name too long for the field is cut and still
    // terminated.
    static void set(int i, const char *name, int score, int level)
    {
        std::snprintf(hiscore.entry[i].name, sizeof hiscore.entry[i].name, "%s", name);
        hiscore.entry[i].score = score;
        hiscore.entry[i].level = level;
    }
};

}  // namespace

TEST_F(Table, DefaultTableAndItsFileText)
{
    for (int i = 0; i < 10; i++) {
        EXPECT_STREQ(hiscore.entry[i].name, "Tiltpile");
        EXPECT_EQ(hiscore.entry[i].score, 1000 - 100 * i);
        EXPECT_EQ(hiscore.entry[i].level, 1);
    }
    std::string text = hiscore_text();
    const std::string start = "version=1\r\nentry=0\r\nTiltpile\r\n1000\r\n1\r\nentry=1\r\n";
    EXPECT_EQ(text.substr(0, start.size()), start);
    EXPECT_EQ(text.find("levels="), std::string::npos);
    size_t sum = text.rfind("checksum=");
    ASSERT_NE(sum, std::string::npos);
    // The value covers the bytes before its own key, hence sum as the length. The key is 9
    // characters, and stoi stops at the CR.
    EXPECT_EQ(std::stoi(text.substr(sum + 9)),
              hiscore_check_value(text.data(), (int)sum, SCORE_DIVISOR));
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // Every line ends in CR LF.
    size_t lf = 0;
    while ((lf = text.find('\n', lf + 1)) != std::string::npos)
        EXPECT_EQ(text[lf - 1], '\r');
}

// The entries take in a name of the full 31 characters, a negative score, level 0 and spaces at
// both ends. The -5 sits above 500, so the match also shows that reading keeps the file's order
// rather than sorting.
TEST_F(Table, WrittenTableReadsBackExactly)
{
    set(0, "A name of thirty-one characters", 123456, 12);
    set(4, "Mr Enterkey", -5, 0);
    set(9, " spaced ", 0, 3);
    ASSERT_EQ(hiscore_write(SCORE_TABLE ".txt"), 0);
    Hiscore written = hiscore;
    // Back to defaults first, so that the values compared below can only have come from the file.
    hiscore_reset();
    EXPECT_EQ(hiscore_top(SCORE_TABLE), 123456);
    for (int i = 0; i < 10; i++) {
        EXPECT_STREQ(hiscore.entry[i].name, written.entry[i].name);
        EXPECT_EQ(hiscore.entry[i].score, written.entry[i].score);
        EXPECT_EQ(hiscore.entry[i].level, written.entry[i].level);
    }
    // Replacing leaves no temporary file behind; an unwritable place fails.
    EXPECT_NE(access(SCORE_TABLE ".txt.new", F_OK), 0);
    EXPECT_EQ(hiscore_write("missing/scores.txt"), -1);
}

TEST_F(Table, CheckValueRejectsChangesAndTheOtherProgramsTables)
{
    std::string good = hiscore_text();
    ASSERT_EQ(hiscore_parse(good.data(), (long)good.size()), 0);

    std::string changed = good;
    // The line ends on both sides match a whole line, here entry 1's score; at + 2 is its first
    // digit.
    size_t at = changed.find("\r\n900\r\n");
    changed[at + 2] = '8';  // 900 -> 800
    EXPECT_EQ(hiscore_parse(changed.data(), (long)changed.size()), -1);

    // The same table checked with another divisor (kegway's) fails.
    hiscore.config.divisor = SCORE_DIVISOR + 2;
    EXPECT_EQ(hiscore_parse(good.data(), (long)good.size()), -1);
}

TEST_F(Table, DamagedFilesAreSafeAndRefused)
{
    std::string good = hiscore_text();
    std::string long_name = good;
    long_name.replace(long_name.find("Tiltpile"), 8, std::string(300, 'N'));
    std::string huge_name = good;
    huge_name.replace(huge_name.find("Tiltpile"), 8, std::string(6000, 'N'));
    std::string bad_version = good;
    bad_version[8] = '2';
    struct Case {
        const char *name;
        std::string text;
        // Bytes after a complete table do not spoil it, so the last two cases still report the
        // default top score.
        int top;  // what hiscore_top reports
    } cases[] = {
        {"empty", "", HISCORE_INVALID_TOP},
        {"truncated", good.substr(0, good.size() / 2), HISCORE_INVALID_TOP},
        {"garbage", "\x01\xff\x7f garbage\nentry=\nentry=99\n\n", HISCORE_INVALID_TOP},
        {"no line ends at all", std::string(5000, 'x'), HISCORE_INVALID_TOP},
        {"another version", bad_version, HISCORE_INVALID_TOP},
        {"name line past the read limit", huge_name, HISCORE_INVALID_TOP},
        {"oversized: a valid table then junk", good + std::string(8000, 'j'), 1000},
        {"a bare key at the very end", good + "checksum", 1000},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        save(k.text);
        EXPECT_EQ(hiscore_top(SCORE_TABLE), k.top);
    }

    // A long name line with a matching check value is cut to 31 characters.
    hiscore_reset();
    // A one-letter name gives the search below a line that occurs once.
    std::snprintf(hiscore.entry[0].name, sizeof hiscore.entry[0].name, "%s", "x");
    std::string text = hiscore_text();
    text.replace(text.find("\r\nx\r\n") + 2, 1, std::string(300, 'N'));
    size_t sum = text.rfind("checksum=");
    // The check value is worked out again over the longer text; with the old one the file could be
    // refused and the cut never seen.
    text = text.substr(0, sum) + "checksum=" +
           std::to_string(hiscore_check_value(text.data(), (int)sum, SCORE_DIVISOR)) + "\r\n";
    save(text);
    EXPECT_EQ(hiscore_top(SCORE_TABLE), 1000);
    EXPECT_EQ(std::string(hiscore.entry[0].name), std::string(31, 'N'));
}

TEST_F(Table, NothingAfterTheCheckValueLineIsRead)
{
    set(3, "Keeper", 700, 4);
    const std::string good = hiscore_text();
    // Had reading gone on, these tails could replace entry 0, disturb Keeper's entry, or upset the
    // check value or version.
    struct Case {
        const char *name;
        std::string appended;
    } cases[] = {
        {"a whole entry", "entry=0\r\nHacker\r\n999999\r\n99\r\n"},
        {"a bare entry key", "entry=3\r\n"},
        {"a second check value", "checksum=0\r\n"},
        {"an older version line", "version=2\r\n"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // The reset removes Keeper, so each case has to get the name back from its own text.
        hiscore_reset();
        const std::string text = good + k.appended;
        ASSERT_EQ(hiscore_parse(text.data(), (long)text.size()), 0);
        EXPECT_STREQ(hiscore.entry[0].name, "Tiltpile");
        EXPECT_EQ(hiscore.entry[0].score, 1000);
        EXPECT_STREQ(hiscore.entry[3].name, "Keeper");
        EXPECT_EQ(hiscore.entry[3].level, 4);
    }
}

TEST_F(Table, AnEmptyNameIsWrittenAsMrEnterkeyAndReadsBackInPlace)
{
    set(2, "", 800, 2);
    set(3, "Next", 700, 5);
    const std::string text = hiscore_text();
    EXPECT_NE(text.find("entry=2\r\nMr Enterkey\r\n800\r\n2\r\n"), std::string::npos);
    hiscore_reset();
    ASSERT_EQ(hiscore_parse(text.data(), (long)text.size()), 0);
    EXPECT_STREQ(hiscore.entry[2].name, "Mr Enterkey");
    // Name, score and level follow their key by position, so a lost name line could pull later
    // lines up; entry 3 shows that nothing moved.
    EXPECT_STREQ(hiscore.entry[3].name, "Next");
    EXPECT_EQ(hiscore.entry[3].score, 700);
    EXPECT_EQ(hiscore.entry[3].level, 5);
}

TEST_F(Table, MissingFileGivesTheDefaultTopAndInvalidFileIsLeftAlone)
{
    EXPECT_EQ(hiscore_top(SCORE_TABLE), 1000);
    // A changed digit: nothing shown, nothing saved, the file as it was.
    std::string text = hiscore_text();
    // Turns the last score, 100, into 900 without updating the check value.
    text[text.find("\r\n100\r\n") + 2] = '9';
    save(text);
    // 5000 would take first place in the default table, so the unchanged file is due to the
    // refusal and not to a low rank.
    hiscore_submit(SCORE_TABLE, 5000, 3);
    EXPECT_EQ(saved(), text);
    EXPECT_EQ(hiscore_top(SCORE_TABLE), HISCORE_INVALID_TOP);
}

TEST_F(Table, RankingPlacesTiesBelow)
{
    // Rank is the number of entries scoring the same or more: 950 has only 1000 above it and gets
    // 1, while 100 ties with the last and gets 10, which is off the table.
    struct Case {
        int score, rank;
    } cases[] = {{5000, 0}, {1000, 1}, {950, 1}, {101, 9}, {100, 10}, {0, 10}};
    for (const Case &k : cases)
        EXPECT_EQ(hiscore_rank(k.score), k.rank) << k.score;

    // Entries from place 1 move down one, so 900 goes to 2 and 200 from 8 to 9. The new name stays
    // empty.
    hiscore_insert(1, 950, 4);
    EXPECT_EQ(hiscore.entry[0].score, 1000);
    EXPECT_EQ(hiscore.entry[1].score, 950);
    EXPECT_STREQ(hiscore.entry[1].name, "");
    EXPECT_EQ(hiscore.entry[1].level, 4);
    EXPECT_EQ(hiscore.entry[2].score, 900);
    EXPECT_EQ(hiscore.entry[9].score, 200) << "100 dropped out";
}

TEST_F(Table, WideNamesStayInsideTheirField)
{
    FONT *wide = wide_font_create(13);
    // A saved name wider than the field (any 31 characters may be in a file)
    // is cut at the field's right end, and the page's clipping is kept.
    hiscore.config.font = wide;
    BITMAP *page = create_bitmap_ex(8, 640, 40);
    clear_to_color(page, 0);
    // Ends inside the page so that the restored clip can be told from the full width; Allegro
    // keeps cr as one past the edge, hence 501 below.
    set_clip_rect(page, 0, 0, 500, 39);
    hiscore_draw_name(page, std::string(31, 'W').c_str(), 10, 7, -1);
    int rightmost = -1;
    for (int y = 0; y < page->h; y++)
        for (int x = 0; x < page->w; x++)
            if (getpixel(page, x, y) == 7)
                rightmost = std::max(rightmost, x);
    EXPECT_EQ(rightmost, HISCORE_NAME_RIGHT);
    EXPECT_EQ(page->cr, 501) << "the caller's clipping is restored";
    destroy_bitmap(page);
    // The config lets go of the font before it is destroyed, so it is not left pointing to freed
    // memory.
    hiscore.config.font = nullptr;
    wide_font_destroy(wide);
}

// Name entry's cursor follows the name, never past the field's right end,
// and blinks: on for a period after each key, off for the next.
TEST_F(Table, CursorFollowsTheNameInsideItsFieldAndBlinks)
{
    FONT *wide = wide_font_create(13);
    hiscore.config.font = wide;
    EXPECT_EQ(hiscore_cursor_x(""), HISCORE_NAME_X + 1);
    EXPECT_EQ(hiscore_cursor_x("WW"), HISCORE_NAME_X + 2 * 13 + 1);
    // 24 letters of 13 pixels come to 312.
    const int end = hiscore_cursor_x(std::string(24, 'W').c_str());
    EXPECT_LE(end + 1, HISCORE_NAME_RIGHT) << "a full field keeps its cursor inside";
    hiscore.config.font = nullptr;
    wide_font_destroy(wide);

    // On when ticks / 30 is even: 29 gives 0, 30 gives 1, 60 gives 2 and 95 gives 3.
    const struct {
        unsigned ticks;
        bool on;
    } blink[] = {{0, true}, {29, true}, {30, false}, {59, false}, {60, true}, {95, false}};
    for (const auto &b : blink)
        EXPECT_EQ(hiscore_cursor_on(b.ticks, 30), b.on) << b.ticks;
}
