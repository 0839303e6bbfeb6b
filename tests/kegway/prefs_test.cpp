// KPREFS.TXT: the exact file written, the settings read back, and the
// progress line's check.
#include <gtest/gtest.h>

#include <allegro.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "kegway/levelset.h"
#include "kegway/prefs.h"
#include "kegway/settings.h"
#include "kegway/reset_all.h"
#include "temp_folder.h"

using namespace kegway;

namespace {

// Puts the level list, progress and settings back to their defaults before filling the list, so
// that nothing carries over between the cases of a test.
void use_list(const std::string &text)
{
    levelset_reset();
    settings_reset();
    level_list_parse(text.data(), (long)text.size());
}

// The result speaks for the progress line alone: it is false when that line fails its check, and
// true when the text has no such line.
bool parse(const std::string &text) { return prefs_parse(text.data(), (long)text.size()); }

// Takes the value from the program's own function, so the expected texts pin down where the value
// stands and which numbers go into it, not the formula.
std::string check(int a, int b, int c) { return std::to_string(progress_check_value(a, b, c)); }

const char THREE_SETS[] = "Default\r\nA.DAT\r\nB.DAT\r\n";

const char DEFAULT_SETTINGS[] =
    "Kegway V1.0 Preferences file\r\n"
    "fliptype=0\r\nmodvol=192\r\nsndvol=255\r\nmousespeed=2\r\n"
    "backbrightness=3\r\npathbrightness=3\r\nbarrelsbrightness=3\r\n"
    "pointerbrightness=3\r\npanelbrightness=3\r\ntextbrightness=3\r\n";

}  // namespace

TEST(Prefs, WrittenText)
{
    use_list(THREE_SETS);
    // One progress value is written for each list entry, three here, followed by the check value
    // and a semicolon.
    EXPECT_EQ(prefs_text(),
              DEFAULT_SETTINGS + ("progress=0,0,0," + check(0, 0, 0) + ";\r\nlevlistnum=1\r\n"));

    levelset.progress[1] = 5;
    levelset.progress[2] = 10;
    levelset.progress[3] = 99;  // no list entry: not written
    settings.fliptype = 3;
    settings.modvol = -4;
    const std::string text = prefs_text();
    EXPECT_NE(text.find("\r\nfliptype=3\r\nmodvol=-4\r\n"), std::string::npos);
    // Compares everything from "progress=" to the end of the text, which also proves that
    // levlistnum is the last line.
    EXPECT_EQ(text.substr(text.find("progress=")),
              "progress=0,5,10," + check(0, 5, 10) + ";\r\nlevlistnum=1\r\n");

    // Entries not written count as 0 in the check.
    use_list("Default\r\n");
    // The list has only one entry, so the 8 in progress[1] is neither written nor counted: the
    // check is that of 7, 0, 0.
    levelset.progress[0] = 7;
    levelset.progress[1] = 8;
    EXPECT_EQ(prefs_text(), DEFAULT_SETTINGS + ("progress=7," + check(7, 0, 0) + ";\r\nlevlistnum=1\r\n"));
    // With an empty list the check value follows the '=' directly, and levlistnum is still written
    // as 1 although no such entry exists.
    use_list("");
    EXPECT_EQ(prefs_text(), DEFAULT_SETTINGS + ("progress=" + check(0, 0, 0) + ";\r\nlevlistnum=1\r\n"));
}

TEST(Prefs, CheckValueTakesTheFirstThreeValues)
{
    // Halving turns 15 and 14 both into 7 but 17 into 8, so only 17 changes the result. Below
    // zero, -3 and -2 both give -1, while -4 gives -2.
    const int base = progress_check_value(5, 10, 15);
    EXPECT_NE(progress_check_value(6, 10, 15), base);
    EXPECT_NE(progress_check_value(5, 11, 15), base);
    EXPECT_NE(progress_check_value(5, 10, 17), base);
    // The third is halved, truncating toward zero.
    EXPECT_EQ(progress_check_value(5, 10, 14), base);
    EXPECT_EQ(progress_check_value(0, 0, -3), progress_check_value(0, 0, -2));
    EXPECT_NE(progress_check_value(0, 0, -3), progress_check_value(0, 0, -4));
    // Any values, however large, give a value and read back.
    use_list(THREE_SETS);
    // The extremes would overflow plain int arithmetic, so the check has to be worked out in a way
    // that gives the same value when writing and when reading.
    levelset.progress[0] = INT_MAX;
    levelset.progress[1] = INT_MIN;
    levelset.progress[2] = INT_MAX;
    const std::string text = prefs_text();
    levelset_reset();
    // The size of the array includes its closing null byte, which is not part of the list.
    level_list_parse(THREE_SETS, sizeof THREE_SETS - 1);
    EXPECT_TRUE(parse(text));
    EXPECT_EQ(levelset.progress[1], INT_MIN);
}

TEST(Prefs, WrittenTextReadsBack)
{
    use_list(THREE_SETS);
    // Every value set here differs from its default; the brightnesses leave out 3 for that reason.
    // A line that was not read back would leave the default in place and show up when the two
    // texts are compared.
    settings.modvol = 32;
    settings.sndvol = 0;
    settings.mousespeed = 5;
    settings.backbrightness = 0;
    settings.pathbrightness = 1;
    settings.barrelsbrightness = 2;
    settings.pointerbrightness = 4;
    settings.panelbrightness = 6;
    settings.textbrightness = 7;
    levelset.progress[0] = 5;
    levelset.progress[2] = 15;
    levelset.levlistnum = 2;
    const Settings written = settings;
    const std::string text = prefs_text();
    // Clears everything that was just written out, so what the checks below find can only have
    // come from the text.
    use_list(THREE_SETS);
    ASSERT_TRUE(parse(text));
    EXPECT_EQ(prefs_text(), text);
    EXPECT_EQ(settings.textbrightness, written.textbrightness);
    EXPECT_EQ(levelset.progress[2], 15);
    EXPECT_EQ(levelset.levlistnum, 2) << "the level set chosen in the options sticks";
}

TEST(Prefs, ReadingRules)
{
    struct Case {
        const char *what;
        std::string text;
        bool progress_ok;
        int modvol, mousespeed, levlistnum;
        int progress[4];
    };
    // Four values for a list of three entries: the fourth is still read into progress[3], though
    // the check covers only the first three.
    const std::string good = "progress=0,5,10,20," + check(0, 5, 10) + ";";
    // The last number on the line is the check value and does not count as progress. 32 values and
    // a check are accepted; the case that puts one more "0," in front is refused.
    std::string zeros32;
    for (int i = 0; i < 32; i++)
        zeros32 += "0,";
    // Fields a case does not touch keep their defaults: modvol 192, mousespeed 2, levlistnum 1. A
    // failed progress line clears all progress, but the lines after it still count, as modvol=0
    // shows. In the last two cases 3998 signs and a line end put modvol at offset 4000, where it
    // is not read; with 3997 it starts at 3999 and is.
    const Case cases[] = {
        {"only modvol", "modvol=64", true, 64, 2, 1, {0, 0, 0, 0}},
        {"LF lines in any order, no header",
         "mousespeed=4\n" + good + "\nmodvol=96\nlevlistnum=2\n", true, 96, 4, 2, {0, 5, 10, 20}},
        {"later values not covered by the check",
         "progress=0,5,10,777," + check(0, 5, 10) + ";", true, 192, 2, 1, {0, 5, 10, 777}},
        {"a changed value fails and resets all progress",
         "progress=0,6,10,20," + check(0, 5, 10) + ";\r\nmodvol=0", false, 0, 2, 1, {0, 0, 0, 0}},
        {"list ended by the line end", "progress=3," + check(3, 0, 0), true, 192, 2, 1,
         {3, 0, 0, 0}},
        {"32 values", "progress=" + zeros32 + check(0, 0, 0) + ";", true, 192, 2, 1,
         {0, 0, 0, 0}},
        {"33 values are too many", "progress=0," + zeros32 + check(0, 0, 0) + ";", false,
         192, 2, 1, {0, 0, 0, 0}},
        {"no numbers", "progress", false, 192, 2, 1, {0, 0, 0, 0}},
        {"values as they stand", "modvol=1000\r\nmousespeed= -3x", true, 1000, -3, 1,
         {0, 0, 0, 0}},
        {"value without '='", "modvol 77", true, 77, 2, 1, {0, 0, 0, 0}},
        {"key ending the line reads nothing of the next", "modvol\n64", true, 0, 2, 1,
         {0, 0, 0, 0}},
        {"clamped", "modvol=99999999999", true, INT_MAX, 2, 1, {0, 0, 0, 0}},
        {"levlistnum past the list", "levlistnum=3", true, 192, 2, 0, {0, 0, 0, 0}},
        {"levlistnum outside 0-31", "levlistnum=-1", true, 192, 2, 0, {0, 0, 0, 0}},
        {"levlistnum 0", "levlistnum=0", true, 192, 2, 0, {0, 0, 0, 0}},
        {"lines from offset 4000 unread", std::string(3998, '#') + "\r\nmodvol=5", true, 192, 2,
         1, {0, 0, 0, 0}},
        {"line at offset 3999 read", std::string(3997, '#') + "\r\nmodvol=5", true, 5, 2, 1,
         {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        use_list(THREE_SETS);
        EXPECT_EQ(parse(c.text), c.progress_ok);
        EXPECT_EQ(settings.modvol, c.modvol);
        EXPECT_EQ(settings.mousespeed, c.mousespeed);
        // No case has a line for sndvol or textbrightness, so a change in either would mean that a
        // value went to the wrong setting.
        EXPECT_EQ(settings.sndvol, 255);
        EXPECT_EQ(settings.textbrightness, 3);
        EXPECT_EQ(levelset.levlistnum, c.levlistnum);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(levelset.progress[i], c.progress[i]) << i;
    }
}

// read_prefs and write_prefs on a data folder of their own.
struct PrefsFiles : ::testing::Test {
    TempFolder dir{"kegway_prefs"};
    void SetUp() override
    {
        // The program uses paths relative to the current folder, so the test has to be in its own
        // folder before KDATA is made and any file is read or written.
        dir.enter();
        ASSERT_EQ(mkdir("KDATA", 0755), 0);
        kegway_reset_all();
    }
    static void write(const char *path, const std::string &text)
    {
        // Binary mode on both sides keeps CR LF as it stands, which the comparison with the exact
        // text needs.
        FILE *f = std::fopen(path, "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    // A file that cannot be opened reads as empty text, so a missing file fails the comparison
    // with the expected text.
    static std::string read(const char *path)
    {
        std::string text;
        if (FILE *f = std::fopen(path, "rb")) {
            char buf[8192];
            text.assign(buf, std::fread(buf, 1, sizeof buf, f));
            std::fclose(f);
        }
        return text;
    }
};

TEST_F(PrefsFiles, NoFileThenTheExactFile)
{
    write("KDATA/LEVLIST.TXT", THREE_SETS);
    // These two show what read_prefs touches when there is no preferences file: the progress goes
    // back to 0, but modvol keeps its 0 instead of returning to 192.
    levelset.progress[1] = 5;
    settings.modvol = 0;
    read_prefs();  // the list is read again and progress cleared; no file: nothing else
    EXPECT_EQ(settings.modvol, 0);
    EXPECT_EQ(levelset.progress[1], 0);
    EXPECT_STREQ(levelset.level_list[2], "B.DAT");
    // Brings modvol back to its default, since the text expected below holds only defaults.
    settings_reset();
    write_prefs();
    EXPECT_EQ(read("KDATA/KPREFS.TXT"),
              DEFAULT_SETTINGS + ("progress=0,0,0," + check(0, 0, 0) + ";\r\nlevlistnum=1\r\n"));
    // The save goes through a temporary file beside the real one, and a successful save must not
    // leave it behind.
    EXPECT_EQ(access("KDATA/KPREFS.TXT.new", F_OK), -1);

    settings.sndvol = 160;
    levelset.progress[2] = 10;
    write_prefs();
    // Only the settings need clearing here, as read_prefs clears the progress itself. The 160 and
    // the 10 must then come from the file.
    settings_reset();
    read_prefs();
    EXPECT_EQ(settings.sndvol, 160);
    EXPECT_EQ(levelset.progress[2], 10);
}

TEST_F(PrefsFiles, NoListOnlyTheDefaultSet)
{
    read_prefs();
    EXPECT_EQ(levelset.level_list[0][0], 0);
    // Entry 1 is asked for but the list is empty, so the choice falls back to entry 0, the default
    // set.
    write("KDATA/KPREFS.TXT", "levlistnum=1\r\n");
    read_prefs();
    EXPECT_EQ(levelset.levlistnum, 0);
}

TEST_F(PrefsFiles, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    write("KDATA/LEVLIST.TXT", THREE_SETS);
    write("KDATA/KPREFS.TXT", "old\r\n");
    // Each blocks the save a different way (tests may run as root, whom
    // permissions do not stop): no folder, a folder where the temporary file
    // goes, a folder in the file's place.
    struct Case {
        const char *what;
        void (*block)();
        void (*unblock)();
    } cases[] = {
        {"no KDATA folder", [] { std::rename("KDATA", "KDATA.away"); },
         [] { std::rename("KDATA.away", "KDATA"); }},
        {"the temporary file cannot be made", [] { mkdir("KDATA/KPREFS.TXT.new", 0755); },
         [] { rmdir("KDATA/KPREFS.TXT.new"); }},
    };
    for (const Case &c : cases) {
        // The block is lifted before the file is read again: in the first case the whole folder
        // has been renamed, and the old file is out of reach until it is back.
        c.block();
        testing::internal::CaptureStderr();
        EXPECT_EQ(write_prefs(), -1) << c.what;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("Could not save KDATA/KPREFS.TXT"), std::string::npos) << c.what << ": " << said;
        c.unblock();
        EXPECT_EQ(read("KDATA/KPREFS.TXT"), "old\r\n") << c.what;
    }
    // This case stands apart from the table because the old file has to go to make room for the
    // folder, so there is no old text to compare. Instead the folder itself must survive the
    // failed save.
    std::remove("KDATA/KPREFS.TXT");
    ASSERT_EQ(mkdir("KDATA/KPREFS.TXT", 0755), 0);
    EXPECT_EQ(write_prefs(), -1) << "a folder in the file's place";
    struct stat st;
    EXPECT_TRUE(stat("KDATA/KPREFS.TXT", &st) == 0 && S_ISDIR(st.st_mode));
    rmdir("KDATA/KPREFS.TXT");
}
