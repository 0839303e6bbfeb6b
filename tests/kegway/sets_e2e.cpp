// The whole kegway program played as a player plays it, from recordings
// written here: each shipped set from the menu through every level, won by
// its committed solution, to its ending picture and the table; and a set of
// levels whose every value is out of range, played to its end. The program
// replays each recording as fast as it draws.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bmp_shot.h"
#include "e2e_screens.h"
#include "harness.h"
#include "kegway/screen_game.h"
#include "kegway/scores.h"
#include "kegway/level.h"
#include "kegway/levelset.h"
#include "kegway/screen_menu.h"
#include "kegway/screen_level.h"
#include "kegway/prefs.h"
#include "kegway/replay.h"
#include "kegway/settings.h"
#include "recording_builder.h"
#include "shell/hiscore.h"
#include "shell/system.h"

using namespace kegway;

namespace {

const char TITLE[] = "Kegway V1.05";
const char PLAYER[] = "Yard Hand";
// Where the pointer hovers nothing on the title and the menu, and the
// centres of the menu's Play and Editor buttons.
const int IDLE_X = 620, IDLE_Y = 420;
const int PLAY_X = 314, PLAY_Y = 273, EDITOR_X = 164, EDITOR_Y = 163;
// An introduction is passed by a click low on the screen.
const int INTRO_X = 320, INTRO_Y = 440;
// Clicks come this long after a screen starts listening: well past the
// introduction's locked ticks, well before it goes by itself.
const int MARGIN = 60;

struct SetCase {
    const char *folder;  // sources under assets, datafile name in KDATA/
    int list_entry;      // in LEVLIST.TXT
};
const SetCase MAIN_SET = {"LEVELS01", 1};
const SetCase DEFAULT_SET = {"DEFLEVS", 0};

std::string level_file(const std::string &folder, int n, const char *ext)
{
    char name[32];
    std::snprintf(name, sizeof name, "/LEVEL%02d.%s", n, ext);
    return folder + name;
}

// Preferences for list entry `set`, nothing unlocked yet.
std::string prefs_for(const std::string &dir, int set)
{
    settings_reset();
    levelset_reset();
    const std::string list = read_file(dir + "/KDATA/LEVLIST.TXT");
    level_list_parse(list.data(), (long)list.size());
    levelset.levlistnum = set;
    return prefs_text();
}

// The table file of list entry `set`, as the game names it.
std::string table_path(const std::string &dir, int set)
{
    const std::string list = read_file(dir + "/KDATA/LEVLIST.TXT");
    level_list_parse(list.data(), (long)list.size());
    levelset.levlistnum = set;
    return dir + "/" + native_path(kegway_score_file(level_set_path()));
}

// A table whose scores any game beats, so a game ends in name entry.
void write_low_table(const std::string &path, const std::string &title, int set)
{
    kegway_hiscore_setup();
    levelset.set_title = title;
    levelset.levlistnum = set;
    hiscore_reset();
    for (int i = 0; i < HISCORE_ENTRIES; i++) {
        std::snprintf(hiscore.entry[i].name, sizeof hiscore.entry[i].name, "Low %d", i);
        hiscore.entry[i].score = -100000 - i;
    }
    ASSERT_EQ(hiscore_write(path), 0);
}

// One level of a set: its text and the solution that plays it.
struct SetLevel {
    std::string text;
    ReplayScript script;
    long ticks;   // of play, the deciding one included, as the rules play it
    int outcome;
};

// The recording of a game of the set from the menu: every level's
// introduction passed, its solution played, the table named and left.
// `shots` gets the ticks worth a picture: a moment of each level and the
// ending.
RecordingBuilder game_recording(const std::vector<SetLevel> &levels, bool ending,
                                std::vector<std::pair<long, std::string>> &shots, const std::string &tag)
{
    RecordingBuilder b(TITLE);
    b.click(IDLE_X, IDLE_Y);  // the title's animation skipped
    b.idle_until(MARGIN);
    const long menu_click = b.tick();
    b.click(PLAY_X, PLAY_Y);
    // The menu fades out; the first introduction takes its first tick next.
    long intro = menu_click + 1 + FADE_FRAMES;
    for (size_t n = 0; n < levels.size(); n++) {
        const SetLevel &level = levels[n];
        b.idle_until(intro + MARGIN - 1);
        b.point(INTRO_X, INTRO_Y);
        b.held.buttons = 1;
        b.step();  // the introduction ends on this tick; the fade-in follows
        b.release();
        b.idle_until(b.tick() + FADE_STEPS);
        const long start = b.tick();  // the first tick of play
        size_t e = 0;
        for (long t = 1; t <= level.ticks; t++) {
            for (; e < level.script.events.size() && level.script.events[e].tick <= t; e++) {
                const ReplayEvent &ev = level.script.events[e];
                if (ev.kind == REPLAY_MOUSE) {
                    b.point(ev.x, ev.y);
                    b.held.buttons = ev.down ? 1 : 0;
                } else if (ev.kind == REPLAY_FAST) {
                    b.held.keys[KEY_A] = ev.down != 0;
                } else if (ev.kind == REPLAY_ESC) {
                    b.held.keys[KEY_ESC] = ev.down != 0;
                }
            }
            b.step();
        }
        shots.emplace_back(start + level.ticks / 2, tag + "_level" + std::to_string(n + 1));
        b.release();
        // The level fades out; the next introduction (or the ending) comes.
        intro = b.tick() + FADE_STEPS;
        if (level.outcome != 1)
            break;
    }
    if (ending) {
        b.idle_until(intro + MARGIN);
        shots.emplace_back(b.tick(), tag + "_ending");
        b.click(320, 240);
    } else {
        b.idle_until(intro);
    }
    // The table: the name typed once the field is up, then left.
    b.idle_until(b.tick() + MARGIN);
    b.type(PLAYER);
    b.key(KEY_ENTER, KEY_ENTER << 8 | '\r');
    b.idle_until(b.tick() + MARGIN);
    b.click(IDLE_X, IDLE_Y);
    b.idle_until(b.tick() + MARGIN);
    return b;
}

// How many colours a BMP the program saved holds (capped at 64), 0 when
// it cannot be read.
int picture_colours(const std::string &path)
{
    const Shot shot = bmp_shot(path);
    return shot.w ? shot.colours(0, 0, shot.w, shot.h, 64) : 0;
}

struct KegwaySets : ::testing::Test {
    Session s;
    void SetUp() override
    {
        ASSERT_TRUE(session_open(s));
        for (const char *part : {"/KDATA/COMMON.DAT", "/KDATA/LEVELS01.DAT", "/KDATA/DEFLEVS.DAT"})
            if (!file_exists(s.dir + part))
                GTEST_SKIP() << "this build has no" << part;
    }
    void TearDown() override { session_close(s); }

    // Replays the recording fast with pictures at `shots`; the exit code.
    // The recording is kept beside the pictures, to be watched at normal
    // speed (-replay without -fast).
    int replay(const RecordingBuilder &b, const std::vector<std::pair<long, std::string>> &shots,
               const std::string &name)
    {
        const std::string rec = artifact_dir() + "/" + name + ".rec";
        EXPECT_TRUE(b.write(rec));
        std::vector<std::string> args = {"-fliptype4", "-replay", rec, "-fast"};
        for (const auto &[tick, name] : shots) {
            args.insert(args.end(), {"-shot", std::to_string(tick), artifact_dir() + "/" + name + ".bmp"});
            std::remove((artifact_dir() + "/" + name + ".bmp").c_str());
        }
        EXPECT_TRUE(launch(s, "kegway", args)) << program_output(s);
        int code = -1;
        EXPECT_TRUE(wait_exit(s, 600000, &code)) << "still running";
        return code;
    }

    // Plays a shipped set from level 1 to the ending and the table.
    void play_set(const SetCase &set)
    {
        const std::string sources = std::string(LEVEL_SOURCES) + "/" + set.folder;
        const std::string control = read_file(sources + "/CONTROL.txt");
        const ControlLine line = control_first_line(control.data(), (long)control.size());
        ASSERT_GT(line.level_count, 0) << sources;
        std::vector<SetLevel> levels;
        for (int n = 1; n <= line.level_count; n++) {
            SetLevel level{read_file(level_file(sources, n, "KWL")), {}, 0, 0};
            std::string error;
            ASSERT_EQ(replay_parse(read_file(level_file(sources, n, "SOL")), level.script, &error), 0)
                << n << ": " << error;
            ReplayResult r{};
            ASSERT_EQ(replay_texts(level.text, read_file(level_file(sources, n, "SOL")), REPLAY_TICK_LIMIT, r,
                                   &error),
                      0)
                << error;
            ASSERT_EQ(r.outcome, 1) << "level " << n << " is not won by its solution";
            level.ticks = r.ticks;
            level.outcome = r.outcome;
            levels.push_back(level);
        }
        const std::string table = table_path(s.dir, set.list_entry);
        ASSERT_NO_FATAL_FAILURE(write_low_table(table, line.title, set.list_entry));
        std::ofstream(s.dir + "/KDATA/KPREFS.TXT", std::ios::binary) << prefs_for(s.dir, set.list_entry);

        std::vector<std::pair<long, std::string>> shots;
        const RecordingBuilder b = game_recording(levels, true, shots, std::string("kegway_set_") + set.folder);
        EXPECT_EQ(replay(b, shots, std::string("kegway_set_") + set.folder), 0) << program_output(s);

        kegway_hiscore_setup();
        const std::string saved = read_file(table);
        ASSERT_EQ(hiscore_parse(saved.data(), (long)saved.size()), 0) << saved;
        EXPECT_STREQ(hiscore.entry[0].name, PLAYER);
        EXPECT_EQ(hiscore.entry[0].level, -1) << "the set completed:\n" << saved;
        EXPECT_STREQ(hiscore.entry[1].name, "Low 0");
        const std::string prefs = read_file(s.dir + "/KDATA/KPREFS.TXT");
        const int last_start = line.unlock_step > 0 ? (line.level_count - 1) / line.unlock_step * line.unlock_step : 0;
        levelset_reset();
        const std::string list = read_file(s.dir + "/KDATA/LEVLIST.TXT");
        level_list_parse(list.data(), (long)list.size());
        ASSERT_TRUE(prefs_parse(prefs.data(), (long)prefs.size())) << prefs;
        EXPECT_EQ(levelset.progress[set.list_entry], last_start) << prefs;
        // Each level shows its playfield, and the ending its picture.
        for (const auto &[tick, name] : shots)
            EXPECT_GT(picture_colours(artifact_dir() + "/" + name + ".bmp"), 20) << name;
        std::printf("%s: %d points\n", set.folder, hiscore.entry[0].score);
    }
};

}  // namespace

TEST_F(KegwaySets, TheMainSetPlaysFromTheMenuToItsEnding)
{
    play_set(MAIN_SET);
}

TEST_F(KegwaySets, TheDefaultSetPlaysFromTheMenuToItsEnding)
{
    play_set(DEFAULT_SET);
}

// Names far too long, bytes outside the text range, tiles past every
// table, records off the grid, a panel off the screen, four starts on one
// cell, a start that sends a negative count (it sends nothing): the first
// two levels need no barrel and are won at once, the third runs out of
// time, and the game ends in the table.
TEST_F(KegwaySets, HostileLevelsPlayToTheEnd)
{
    const int set = 2;
    const struct {
        int outcome;
        long ticks;
    } expected[] = {{1, 1}, {1, 1}, {2, 301}};
    std::vector<SetLevel> levels;
    for (int n = 1; n <= 3; n++) {
        ReplayResult r = {};
        std::string error;
        const std::string text = read_file(level_file(HOSTILE_DIR, n, "KWL"));
        ASSERT_EQ(replay_texts(text, "", 1000, r, &error), 0) << error;
        EXPECT_EQ(r.outcome, expected[n - 1].outcome) << n;
        EXPECT_EQ(r.ticks, expected[n - 1].ticks) << n;
        levels.push_back(SetLevel{text, {}, r.ticks, r.outcome});
    }

    ASSERT_EQ(std::system(("cp '" HOSTILE_SET "' '" + s.dir + "/KDATA/HOSTILE.DAT'").c_str()), 0);
    std::ofstream(s.dir + "/KDATA/LEVLIST.TXT", std::ios::app | std::ios::binary) << "HOSTILE.DAT\r\n";
    const std::string table = table_path(s.dir, set);
    ASSERT_NO_FATAL_FAILURE(write_low_table(table, "Hostile Cellar", set));
    std::ofstream(s.dir + "/KDATA/KPREFS.TXT", std::ios::binary) << prefs_for(s.dir, set);
    std::vector<std::pair<long, std::string>> shots;
    const RecordingBuilder b = game_recording(levels, false, shots, "kegway_hostile");
    EXPECT_EQ(replay(b, shots, "kegway_hostile"), 0) << program_output(s);

    kegway_hiscore_setup();
    const std::string saved = read_file(table);
    ASSERT_EQ(hiscore_parse(saved.data(), (long)saved.size()), 0) << saved;
    EXPECT_STREQ(hiscore.entry[0].name, PLAYER);
    EXPECT_EQ(hiscore.entry[0].level, 3) << "the game ended on level 3";
    const std::string out = program_output(s);
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
    EXPECT_EQ(out.find("runtime error"), std::string::npos) << out;
}

// The editor from the menu opens each hostile level by name.
TEST_F(KegwaySets, HostileLevelsOpenInTheEditor)
{
    ASSERT_EQ(std::system(("cp '" HOSTILE_SET "' '" + s.dir + "/KDATA/HOSTILE.DAT'").c_str()), 0);
    for (int n = 1; n <= 3; n++) {
        const std::string copy = "cp '" + level_file(HOSTILE_DIR, n, "KWL") + "' '" + s.dir + "/KDATA/HOSTILE" +
                                 std::to_string(n) + ".KWL'";
        ASSERT_EQ(std::system(copy.c_str()), 0);
    }
    // The editor from the menu: each level loaded by name, then back and out.
    const int wait = 30;
    auto click_at = [](RecordingBuilder &b, int x, int y) {
        b.point(x, y);
        b.step();
        b.click(x, y);
    };
    RecordingBuilder b(TITLE);
    std::vector<std::pair<long, std::string>> shots;
    click_at(b, IDLE_X, IDLE_Y);  // the title's animation skipped
    b.idle_until(b.tick() + 2 * MARGIN);
    click_at(b, EDITOR_X, EDITOR_Y);
    b.idle_until(b.tick() + 2 * MARGIN);
    b.point(320, 240);
    b.step();
    shots.emplace_back(b.tick(), "kegway_hostile_editor_0");
    for (int n = 1; n <= 3; n++) {
        b.key(KEY_F4);
        b.idle_until(b.tick() + wait);
        b.type("HOSTILE" + std::to_string(n) + ".KWL");
        b.key(KEY_ENTER, KEY_ENTER << 8 | '\r');
        b.idle_until(b.tick() + wait);
        shots.emplace_back(b.tick(), "kegway_hostile_editor_" + std::to_string(n));
        b.step();
    }
    b.key(KEY_ESC, KEY_ESC << 8 | 27);
    // Past the title to the menu, and out with Esc.
    b.idle_until(b.tick() + MARGIN);
    click_at(b, IDLE_X, IDLE_Y);
    b.idle_until(b.tick() + MARGIN);
    b.key(KEY_ESC, KEY_ESC << 8 | 27);
    b.idle_until(b.tick() + MARGIN);
    shots.emplace_back(b.tick(), "kegway_hostile_editor_never");  // ended by then
    EXPECT_EQ(replay(b, shots, "kegway_hostile_editor"), 0) << program_output(s);

    const std::string out = program_output(s);
    EXPECT_EQ(out.find("alert:"), std::string::npos) << out;
    Shot before = bmp_shot(artifact_dir() + "/kegway_hostile_editor_0.bmp");
    // The tool box's white frame stands in the bottom right corner.
    ASSERT_TRUE(before.w && before.at(558, 430) == 0xffffff && before.at(625, 430) == 0xffffff)
        << "the editor did not open";
    for (int n = 1; n <= 3; n++) {
        const Shot loaded = bmp_shot(artifact_dir() + "/kegway_hostile_editor_" + std::to_string(n) + ".bmp");
        ASSERT_TRUE(loaded.w) << n;
        EXPECT_GT(loaded.differing(before, 0, 0, 640, 400), 1000) << "level " << n << " was not loaded";
        before = loaded;
    }
    EXPECT_FALSE(file_exists(artifact_dir() + "/kegway_hostile_editor_never.bmp")) << "Esc on the menu did not quit";
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
    EXPECT_EQ(out.find("runtime error"), std::string::npos) << out;
}
