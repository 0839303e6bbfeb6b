// Every shipped level, read from its packed level-set datafile, is won by
// its committed solution and lost when left alone, and survives the
// editor's reading and writing unchanged; each set meets its design targets.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

#include "kegway/rules_hexgrid.h"
#include "kegway/level.h"
#include "kegway/replay.h"
#include "kegway/tools/level_measures.h"
#include "shell/textfile.h"

using namespace kegway;

namespace {

// The first levels of a set only teach; left alone they may still be won.
const int TUTORIAL_LEVELS = 2;
const long TICK_LIMIT = 60 * 60 * 30;  // half an hour of play

// The level sources beside this test in the source tree.
std::string source_root()
{
    const std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/../../assets/kegway/levels";
}
const std::string SOURCES = source_root();

struct SetInfo {
    std::string name;  // folder in the sources, datafile in KDATA/
    int count;         // levels, from the CONTROL text
    bool main_set;     // not the default set, whose CONTROL text begins with "D"
};

std::vector<SetInfo> shipped_sets()
{
    std::vector<SetInfo> sets;
    DIR *d = opendir(SOURCES.c_str());
    if (!d)
        return sets;
    while (dirent *e = readdir(d)) {
        const std::string name = e->d_name;
        std::string control;
        if (name[0] == '.' || !read_file_bounded(SOURCES + "/" + name + "/CONTROL.txt", 256, control))
            continue;
        const char *s = control.c_str();
        const bool main_set = *s != 'D';
        if (!main_set)
            ++s;
        sets.push_back(SetInfo{name, std::atoi(s), main_set});
    }
    closedir(d);
    return sets;
}

std::string level_name(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "LEVEL%02d", n);
    return buf;
}

// The level text as the game finds it: the object in the set's datafile,
// opened without and then with the password.
bool packed_level(const std::string &set, int n, std::string &text)
{
    const std::string ref = std::string(GAME_DIR) + "/KDATA/" + set + ".DAT#" + level_name(n);
    packfile_password(nullptr);
    if (read_packfile_bounded(ref, LEVEL_FILE_MAX, text))
        return true;
    packfile_password(KEGWAY_DAT_PASSWORD);
    const bool ok = read_packfile_bounded(ref, LEVEL_FILE_MAX, text);
    packfile_password(nullptr);
    return ok;
}

struct ShippedLevels : ::testing::Test {
    static void SetUpTestSuite() { install_allegro(SYSTEM_NONE, &errno, atexit); }
};

TEST_F(ShippedLevels, SolutionsWinAndDoingNothingLoses)
{
    const std::vector<SetInfo> sets = shipped_sets();
    ASSERT_FALSE(sets.empty()) << SOURCES;
    for (const SetInfo &set : sets) {
        ASSERT_GT(set.count, 0) << set.name;
        for (int n = 1; n <= set.count; ++n) {
            const std::string where = set.name + " " + level_name(n);
            std::string text, source, solution;
            ASSERT_TRUE(packed_level(set.name, n, text)) << where;
            ASSERT_TRUE(read_file_bounded(SOURCES + "/" + set.name + "/" + level_name(n) + ".KWL", LEVEL_FILE_MAX,
                                          source))
                << where;
            EXPECT_EQ(text, source) << where << ": the datafile is stale";
            ASSERT_TRUE(read_file_bounded(SOURCES + "/" + set.name + "/" + level_name(n) + ".SOL", 1 << 20, solution))
                << where << " has no solution";

            ReplayResult r = {};
            std::string error;
            ASSERT_EQ(replay_texts(text, solution, TICK_LIMIT, r, &error), 0) << where << ": " << error;
            EXPECT_EQ(r.outcome, 1) << where << ": the solution does not win";
            EXPECT_EQ(r.barrels_sent >= r.barrels_needed, true) << where;
            if (n > TUTORIAL_LEVELS) {
                ASSERT_EQ(replay_texts(text, "", TICK_LIMIT, r, &error), 0) << where;
                EXPECT_EQ(r.outcome, 2) << where << ": won or undecided without a move";
            }
        }
    }
}

TEST_F(ShippedLevels, EditorReadsAndWritesThemUnchanged)
{
    for (const SetInfo &set : shipped_sets()) {
        for (int n = 1; n <= set.count; ++n) {
            std::string source;
            ASSERT_TRUE(read_file_bounded(SOURCES + "/" + set.name + "/" + level_name(n) + ".KWL", LEVEL_FILE_MAX,
                                          source));
            Level level;
            ASSERT_EQ(level_parse(source.data(), static_cast<long>(source.size()), LEVEL_EDITOR, level), LEVEL_OK);
            EXPECT_EQ(level_serialise(level), source) << set.name << " " << level_name(n);
        }
    }
}

// Measured as a designer measures them (kegway_level_report prints the
// same), the sets teach one idea at a time with time to look, then rise.
TEST_F(ShippedLevels, SetsMeetTheirDesignTargets)
{
    std::vector<LevelMeasures> main_set, night_set;
    for (const SetInfo &set : shipped_sets()) {
        std::vector<LevelMeasures> measured;
        for (int n = 1; n <= set.count; ++n) {
            std::string source, solution;
            const std::string base = SOURCES + "/" + set.name + "/" + level_name(n);
            ASSERT_TRUE(read_file_bounded(base + ".KWL", LEVEL_FILE_MAX, source));
            ASSERT_TRUE(read_file_bounded(base + ".SOL", 1 << 20, solution));
            Level level;
            ReplayScript script;
            ASSERT_EQ(level_parse(source.data(), static_cast<long>(source.size()), LEVEL_GAME, level), LEVEL_OK);
            ASSERT_EQ(replay_parse(solution, script, nullptr), 0);
            measured.push_back(measure_level(level, script));
        }
        for (const std::string &fault : design_faults(measured, set.main_set))
            ADD_FAILURE() << set.name << " " << fault;
        (set.main_set ? main_set : night_set) = measured;
    }
    ASSERT_FALSE(main_set.empty());
    ASSERT_FALSE(night_set.empty());
    for (const std::string &fault : order_faults(main_set, night_set))
        ADD_FAILURE() << "after the main set: " << fault;
}

// Every set ends with its picture: a palette and a full-screen sprite.
TEST_F(ShippedLevels, SetsCarryTheirEndingPicture)
{
    for (const SetInfo &set : shipped_sets()) {
        const std::string dat = std::string(GAME_DIR) + "/KDATA/" + set.name + ".DAT";
        packfile_password(set.name == "DEFLEVS" ? KEGWAY_DAT_PASSWORD : nullptr);
        DATAFILE *pal = load_datafile_object(dat.c_str(), "ENDPAL");
        DATAFILE *pic = load_datafile_object(dat.c_str(), "END");
        packfile_password(nullptr);
        ASSERT_NE(pal, nullptr) << set.name;
        ASSERT_NE(pic, nullptr) << set.name;
        EXPECT_EQ(pal->type, DAT_PALETTE);
        ASSERT_EQ(pic->type, DAT_RLE_SPRITE) << set.name;
        EXPECT_EQ(static_cast<RLE_SPRITE *>(pic->dat)->w, 640);
        EXPECT_EQ(static_cast<RLE_SPRITE *>(pic->dat)->h, 480);
        unload_datafile_object(pal);
        unload_datafile_object(pic);
    }
}

// Starts, ends and every path lie where the player sees them: centres on
// the screen with room for the cell, boxes clear of the score panel.
TEST_F(ShippedLevels, EverythingThatMattersIsInView)
{
    const int margin = 24, panel_w = 168, panel_h = 56;
    for (const SetInfo &set : shipped_sets()) {
        for (int n = 1; n <= set.count; ++n) {
            std::string source;
            ASSERT_TRUE(read_file_bounded(SOURCES + "/" + set.name + "/" + level_name(n) + ".KWL", LEVEL_FILE_MAX,
                                          source));
            Level level;
            ASSERT_EQ(level_parse(source.data(), static_cast<long>(source.size()), LEVEL_GAME, level), LEVEL_OK);
            auto in_view = [&](int c, int r) {
                int x, y;
                cell_origin(c, r, x, y);
                const bool on_screen = x + CELL_CENTRE >= margin && x + CELL_CENTRE <= 640 - margin &&
                                       y + CELL_CENTRE >= margin && y + CELL_CENTRE <= 480 - margin;
                const bool under_panel = x < level.panel_x + panel_w && x + CELL_BOX > level.panel_x &&
                                         y < level.panel_y + panel_h && y + CELL_BOX > level.panel_y;
                return on_screen && !under_panel;
            };
            const std::string where = set.name + " " + level_name(n);
            for (const Point &p : level.points) {
                if (p.x != -1) {
                    EXPECT_TRUE(in_view(p.x, p.y)) << where << ": a start or end at " << p.x << "," << p.y;
                }
            }
            for (int r = 0; r < GRID_ROWS; ++r) {
                for (int c = 0; c < GRID_COLS; ++c) {
                    if (level.grid[r][c].p != 0) {
                        EXPECT_TRUE(in_view(c, r)) << where << ": a path at " << c << "," << r;
                    }
                }
            }
        }
    }
}

}  // namespace
