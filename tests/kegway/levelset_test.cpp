// The level list, the paths of the set in use, CONTROL's first line and
// ending, and opening CONTROL in the shipped sets.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "datcheck.h"
#include "kegway/level_io.h"
#include "kegway/levelset.h"
#include "kegway/tileset.h"
#include "kegway/reset_all.h"

using namespace kegway;

namespace {

// Parses the text into the shared levelset after a reset, then copies its entries out. The parsed
// list stays in levelset afterwards, and the later tests call this just for that effect.
std::vector<std::string> parsed_list(const std::string &text)
{
    levelset_reset();
    level_list_parse(text.data(), (long)text.size());
    std::vector<std::string> entries;
    for (int i = 0; i < LEVEL_LIST_ENTRIES; i++)
        entries.push_back(levelset.level_list[i]);
    // The table has a fixed number of entries, so the unused ones at the end are dropped to
    // compare with a short list. An empty entry before a filled one stays, which is how
    // "\r\nA.DAT" gives "" and then "A.DAT".
    while (!entries.empty() && entries.back().empty())
        entries.pop_back();
    return entries;
}

// There is no title line in front, so the number in each name equals the entry it lands in:
// SET0.DAT is entry 0 and SET31.DAT entry 31.
std::string numbered_lines(int count)
{
    std::string text;
    for (int i = 0; i < count; i++)
        text += "SET" + std::to_string(i) + ".DAT\r\n";
    return text;
}

}  // namespace

TEST(LevelList, Entries)
{
    using V = std::vector<std::string>;
    struct Case {
        const char *what;
        std::string text;
        V want;
    };
    const std::string long_name(300, 'n');
    // The last two cases place B on either side of the reading limit. "D\r\n" takes 3 bytes, 3994
    // letters reach 3997 and the line end 3999, so B starts at 3999 and is taken; with one letter
    // more it starts at 4000 and is not.
    const Case cases[] = {
        {"CR LF", "Default levels\r\nLEVELS01.DAT\r\n", V{"Default levels", "LEVELS01.DAT"}},
        {"LF, blank lines and other bytes skipped", "Default\n\n\nA.DAT\n\t\x80\nB.DAT",
         V{"Default", "A.DAT", "B.DAT"}},
        {"first line empty", "\r\nA.DAT\r\n", V{"", "A.DAT"}},
        {"empty file", "", V{}},
        {"entry cut to 255", "D\r\n" + long_name + "\r\nB", V{"D", long_name.substr(0, 255), "B"}},
        {"entry 0 cut to 255", long_name, V{long_name.substr(0, 255)}},
        {"text starting at 3999 taken", "D\r\n" + std::string(3994, 'a') + "\r\nB",
         V{"D", std::string(255, 'a'), "B"}},
        {"text starting at 4000 not taken", "D\r\n" + std::string(3995, 'a') + "\r\nB",
         V{"D", std::string(255, 'a')}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(parsed_list(c.text), c.want);
    }

    // Forty lines meet a table of 32, so SET32.DAT to SET39.DAT must be dropped without disturbing
    // the last entry.
    const V many = parsed_list(numbered_lines(40));
    ASSERT_EQ(many.size(), 32u);
    EXPECT_EQ(many[31], "SET31.DAT");
}

TEST(LevelList, SetPathsAndNames)
{
    parsed_list("Default set\r\nLEVELS01.DAT\r\nsets\\MINE.DAT\r\n");
    struct Case {
        int levlistnum;
        const char *path, *name;
    };
    // Entry 0 has a fixed file, and its text in the list is only a name to show. For the others
    // the text is the file name: a backslash becomes a slash in the path but stays in the name.
    // The path ends in '#' so that an object's name can be appended to it.
    const Case cases[] = {
        {0, "KDATA/DEFLEVS.DAT#", "Default set"},
        {1, "KDATA/LEVELS01.DAT#", "LEVELS01.DAT"},
        {2, "KDATA/sets/MINE.DAT#", "sets\\MINE.DAT"},
        {3, "KDATA/#", ""},  // past the list: names no file
        {40, "KDATA/#", ""},
    };
    for (const Case &c : cases) {
        levelset.levlistnum = c.levlistnum;
        EXPECT_STREQ(level_set_path(), c.path) << c.levlistnum;
        EXPECT_STREQ(current_level_set_name(), c.name) << c.levlistnum;
    }
    // Without a preferences file the second entry is in use.
    levelset_reset();
    EXPECT_EQ(levelset.levlistnum, 1);
}

TEST(LevelList, NextSetWrapsToTheDefault)
{
    parsed_list("Default\r\nA.DAT\r\nB.DAT\r\n");
    // Each step starts from where the one before left off. From entry 2 the next entry is empty,
    // so the choice goes back to 0, and the result -1 instead of 0 tells the caller that it
    // wrapped.
    const int steps[][2] = {{1, 0}, {2, 0}, {0, -1}, {1, 0}};  // levlistnum after, result
    levelset.levlistnum = 0;
    for (auto &s : steps) {
        EXPECT_EQ(next_level_set(), s[1]);
        EXPECT_EQ(levelset.levlistnum, s[0]);
    }
    // With all 32 entries filled no empty entry marks the end of the list, so here the wrap has to
    // come from the size of the table.
    parsed_list(numbered_lines(32));
    levelset.levlistnum = 31;
    EXPECT_EQ(next_level_set(), -1);
    EXPECT_EQ(levelset.levlistnum, 0);
}

TEST(Control, FirstLine)
{
    struct Case {
        const char *what;
        std::string text;
        bool mark;
        int count, step;
        const char *title;    // as the game reads it
        const char *title2;   // as level_set_title reads it
        int levels_default, levels_other;
    };
    // The two title readers differ on purpose. With "4 0\r\nEnding" the first line has no title,
    // and control_title goes on to the next line. In "D30  5 T" the second space ends an empty
    // step field, so the step is 0 and "5 T" becomes the title, while control_title finds nothing.
    const Case cases[] = {
        {"default set", "D30 5 The first thirty\r\nWell done\r\n", true, 30, 5,
         "The first thirty", "The first thirty", 30, 0},
        {"other set, LF", "12 3 More\nend", false, 12, 3, "More", "More", 0, 12},
        {"no title", "4 0\r\nEnding", false, 4, 0, "", "Ending", 0, 4},
        {"two spaces: fields move", "D30  5 T", true, 30, 0, "5 T", "", 30, 0},
        {"count clamped", "99999999999 1 Big", false, INT_MAX, 1, "Big", "Big", 0, INT_MAX},
        {"empty", "", false, 0, 0, "", "", 0, 0},
        {"title cut at 256 bytes", "1 1 " + std::string(300, 't'), false, 1, 1, nullptr,
         nullptr, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ControlLine line = control_first_line(c.text.data(), (long)c.text.size());
        EXPECT_EQ(line.default_mark, c.mark);
        EXPECT_EQ(line.level_count, c.count);
        EXPECT_EQ(line.unlock_step, c.step);
        const std::string title = control_title(c.text.data(), (long)c.text.size());
        if (c.title) {
            EXPECT_EQ(line.title, c.title);
            EXPECT_EQ(title, c.title2);
        } else {
            // The limit of 256 bytes counts from the start of the text, not of the title: "1 1 "
            // uses 4, which leaves 252.
            EXPECT_EQ(line.title, std::string(252, 't'));
            EXPECT_EQ(title, line.title);
        }
        // The mark has to agree with the place in the list. A marked line counts only for entry 0
        // and an unmarked one only for the others; a mismatch gives 0 levels.
        EXPECT_EQ(control_set_levels(line, 0), c.levels_default);
        EXPECT_EQ(control_set_levels(line, 1), c.levels_other);
    }
}

TEST(Control, EndingLines)
{
    // The first line is not part of the ending, and blank lines are skipped whether they end in CR
    // LF or LF. The run of x starts at offset 32 and is cut where the text reaches 4096 bytes, so
    // 4064 of its 5000 letters remain.
    const std::string text = "D3 1 T\r\n\r\nFirst line\r\n\r\n\nSecond\n" + std::string(5000, 'x');
    std::string lines[8];
    ASSERT_EQ(control_ending_lines(text.data(), (long)text.size(), lines, 8), 3);
    EXPECT_EQ(lines[0], "First line");
    EXPECT_EQ(lines[1], "Second");
    EXPECT_EQ(lines[2].size(), 4096u - (text.find('x')));
    // The last argument is the room in the array: the same text has three lines, but only one may
    // be stored and counted.
    EXPECT_EQ(control_ending_lines(text.data(), (long)text.size(), lines, 1), 1);
}

// The shipped sets beside the built program: the default set is protected
// with the password, the main set is plain.
struct ShippedSets : ::testing::Test {
    static void SetUpTestSuite()
    {
        // SYSTEM_NONE sets Allegro up without a screen or input devices, which is enough for its
        // packfile functions. The change of folder lets the relative KDATA paths resolve.
        install_allegro(SYSTEM_NONE, &errno, atexit);
        ASSERT_EQ(chdir(GAME_DIR), 0);
    }
    void SetUp() override
    {
        kegway_reset_all();
        read_level_list();
    }
    // Whether `object` of the default set opens with the password in force.
    static bool default_set_opens(const char *object)
    {
        // Allegro keeps one password for the whole program and reads "file#object" as an object
        // inside a datafile. Whether this opens therefore depends on what the code before it left
        // in force.
        PACKFILE *f = pack_fopen((std::string("KDATA/DEFLEVS.DAT#") + object).c_str(), F_READ);
        if (f)
            pack_fclose(f);
        return f != nullptr;
    }
};

TEST_F(ShippedSets, ListNamesTheMainSetFirst)
{
    ASSERT_NE(levelset.level_list[0][0], 0);
    EXPECT_STREQ(levelset.level_list[1], "LEVELS01.DAT");
    EXPECT_EQ(levelset.levlistnum, 1);
}

TEST_F(ShippedSets, ControlOpensWithThePasswordThatWorks)
{
    for (int set : {0, 1}) {
        SCOPED_TRACE(set);
        levelset.levlistnum = set;
        // A wrong password is set in each round, so neither the state before the test nor the
        // round for set 0 can make the file open. read_control has to find the working one itself.
        packfile_password("wrong");
        std::string text;
        ASSERT_TRUE(read_control(256, text));
        const ControlLine line = control_first_line(text.data(), (long)text.size());
        EXPECT_GT(control_set_levels(line, set), 0);
        EXPECT_GE(line.unlock_step, 0);
        std::string title;
        ASSERT_EQ(level_set_title(title), 0);
        EXPECT_EQ(title, line.title);
        EXPECT_FALSE(title.empty());
        // The default set's password stays in force for its other objects.
        EXPECT_EQ(default_set_opens("LEVEL01"), set == 0);
    }
    // On failure the caller's title must be left as it was, so it starts with text that would show
    // a change.
    levelset.levlistnum = 5;  // an empty entry
    std::string title = "kept";
    EXPECT_EQ(level_set_title(title), -1);
    EXPECT_EQ(title, "kept");
    EXPECT_EQ(open_control(), nullptr);
}

// Every shipped set holds as many levels as its CONTROL says, each one a
// level the game reads, drawn with a tileset that has all it needs.
TEST_F(ShippedSets, EveryListedSetHoldsItsLevels)
{
    // The tileset checks run only where the tilesets have been built. The levels themselves must
    // read as LEVEL_OK either way.
    const bool tilesets_built = exists("KDATA/LEVSET01.DAT");
    for (int set = 0; set < LEVEL_LIST_ENTRIES && levelset.level_list[set][0]; set++) {
        levelset.levlistnum = set;
        SCOPED_TRACE(level_set_path());
        std::string text;
        ASSERT_TRUE(read_control(256, text));
        const int count = control_set_levels(control_first_line(text.data(), (long)text.size()), set);
        EXPECT_GT(count, 0);
        const std::string prefix = level_set_path();
        // Goes one past the count: LEVEL01 up to the count must read, and the next must be
        // LEVEL_BAD. That catches a CONTROL that counts too few levels as well as one that counts
        // too many.
        for (int n = 1; n <= count + 1; n++) {
            SCOPED_TRACE(n);
            char object[16];
            std::snprintf(object, sizeof object, "LEVEL%02d", n);
            Level level;
            const int read = read_level((prefix + object).c_str(), -1, level);
            if (n > count) {
                EXPECT_EQ(read, LEVEL_BAD) << "more levels than CONTROL counts";
                continue;
            }
            ASSERT_EQ(read, LEVEL_OK);
            if (tilesets_built) {
                ASSERT_NE(tileset.datafile, nullptr);
                const char *missing = tileset_missing(tileset, level);
                EXPECT_EQ(missing, nullptr) << missing;
            }
            // read_level leaves the level's tileset in the shared tileset, so it is released
            // before the next level is read.
            unload_level_tileset();
        }
    }
}

// What a player's copy of the sets holds, listed by the library's own tool:
// CONTROL and the levels in order, the default set readable only with the
// password.
TEST_F(ShippedSets, SetFilesHoldTextObjectsInOrder)
{
    for (const char *set : {"DEFLEVS.DAT", "LEVELS01.DAT"}) {
        SCOPED_TRACE(set);
        const std::string path = std::string("KDATA/") + set;
        const bool protected_set = std::string(set) == "DEFLEVS.DAT";
        // Without a password the listing of the default set must come out empty, while the main
        // set must list.
        EXPECT_EQ(dat_list(path).empty(), protected_set);
        const std::vector<DatObject> objects =
            dat_list(path, protected_set ? KEGWAY_DAT_PASSWORD : "");
        ASSERT_GE(objects.size(), 2u);
        EXPECT_EQ(objects[0].name, "CONTROL");
        // CONTROL is object 0, so an object's index is also its level number: object 7 must be
        // LEVEL07. ENDPAL and END are exempt from the checks but still take an index, so a level
        // stored after one of them would fail on its name.
        for (size_t i = 0; i < objects.size(); i++) {
            if (objects[i].name == "ENDPAL" || objects[i].name == "END")
                continue;
            EXPECT_EQ(objects[i].type, "DATA") << objects[i].name;
            if (i > 0) {
                char level[16];
                std::snprintf(level, sizeof level, "LEVEL%02d", (int)i);
                EXPECT_EQ(objects[i].name, level);
            }
        }
    }
}
