// The whole kegway program played as a player plays it. Each shipped set,
// from the menu to its ending picture and the table, every level won by its
// committed solution clicked in real time; and a set of levels whose every
// value is out of range, played to its end and opened in the editor.
//
// A set takes about 13 minutes from level 1, so by default each is played
// from its last unlockable start; KEGWAY_SETS_FROM=1 plays them whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_screens.h"
#include "harness.h"
#include "kegway/game.h"
#include "kegway/kegscore.h"
#include "kegway/level.h"
#include "kegway/levelset.h"
#include "kegway/play.h"
#include "kegway/prefs.h"
#include "kegway/replay.h"
#include "kegway/settings.h"
#include "shell/hiscore.h"
#include "shell/system.h"

namespace {

using Clock = std::chrono::steady_clock;

const char TITLE[] = "Kegway V1.05";
const char PLAYER[] = "Yard Hand";
// Where the pointer hovers nothing on the title and the menu, and the
// centres of the menu's Play and Editor buttons.
const int IDLE_X = 620, IDLE_Y = 420;
const int PLAY_X = 314, PLAY_Y = 273, EDITOR_X = 164, EDITOR_Y = 163;
// An introduction is passed by a click low on the screen; start-level rows
// are centred.
const int INTRO_X = 320, INTRO_Y = 440, ROW_X = 320;

const double TICK_MS = 1000.0 / 60;
// A press is held this long, so that a starved machine that samples the
// button late still sees it; solutions never press twice within it.
const int HOLD_TICKS = 12;
// Fast-forward is held from this long after the last press of a level.
const int FAST_AFTER_TICKS = 20;
// From the first frame of the fade-in that is not black to the first tick
// of play: the rest of the fade's steps and the tick after them.
const int FADE_REST_TICKS = FADE_STEPS - 1;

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

struct Press {
    long tick;
    int x, y;
};

// The presses of a solution script, in order.
std::vector<Press> presses_of(const std::string &script_text)
{
    ReplayScript script;
    std::string error;
    EXPECT_EQ(replay_parse(script_text, script, &error), 0) << error;
    std::vector<Press> presses;
    for (const ReplayEvent &e : script.events)
        if (e.kind == REPLAY_MOUSE && e.down)
            presses.push_back(Press{e.tick, e.x, e.y});
    return presses;
}

// Preferences for list entry `set` with `progress` unlocked there. The game
// reads "levlistnum" but never writes it, so the line is added by hand.
std::string prefs_for(const std::string &dir, int set, int progress)
{
    settings_reset();
    levelset_reset();
    const std::string list = read_file(dir + "/KDATA/LEVLIST.TXT");
    level_list_parse(list.data(), (long)list.size());
    levelset.progress[set] = progress;
    return prefs_text() + "levlistnum=" + std::to_string(set) + "\r\n";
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

bool lit(const Shot &shot, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            if (shot.at(x, y))
                return true;
    return false;
}

// The menu, once its Play button stands still (stars move behind it).
bool menu_showing(Session &s)
{
    const int x0 = PLAY_X - 60, y0 = PLAY_Y - 15, x1 = PLAY_X + 60, y1 = PLAY_Y + 15;
    Shot a = screenshot(s);
    pause_ms(200);
    Shot b = screenshot(s);
    return a.w && b.w && a.differing(b, x0, y0, x1, y1) == 0 && b.colours(x0, y0, x1, y1) > 3;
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

    void start(const std::string &prefs)
    {
        std::ofstream(s.dir + "/KDATA/KPREFS.TXT", std::ios::binary) << prefs;
        ASSERT_TRUE(launch(s, "kegway", {"-fliptype4"}));
        ASSERT_TRUE(wait_window(s, TITLE, 20000)) << program_output(s);
        ASSERT_TRUE(wait_picture(s, 20000)) << program_output(s);
    }

    // The pointer rests before each press: a press that comes with the
    // first motion over a newly drawn screen is not always seen.
    void press_at(int x, int y)
    {
        mouse_move(s, x, y);
        pause_ms(300);
        click(s, x, y);
    }

    void to_menu()
    {
        mouse_move(s, IDLE_X, IDLE_Y);
        ASSERT_TRUE(wait_until(
            [&] {
                click(s, IDLE_X, IDLE_Y);
                return menu_showing(s);
            },
            30000))
            << "no menu";
    }

    // From the menu to the set's first level to be played, `first`, which
    // starts a row of the start-level screen when the set unlocks by `step`.
    void play_from(int first, int step)
    {
        ASSERT_NO_FATAL_FAILURE(to_menu());
        press_at(PLAY_X, PLAY_Y);
        if (first == 1)
            return;
        const int row = (first - 1) / step;
        const int y = START_FIRST_ROW_Y + START_ROW_STEP * row + START_ROW_STEP / 3;
        ASSERT_TRUE(wait_until(
            [&] {
                // Text on black: the menu, fading out, still has its logo on top.
                Shot shot = screenshot(s);
                return shot.w && !lit(shot, 0, 0, 640, 90) && shot.colours(0, y - 8, 640, y + 8, 3) > 1;
            },
            20000))
            << "no start-level rows";
        pause_ms(300);
        keep(screenshot(s), "kegway_set_start_rows.png");
        press_at(ROW_X, y);
        mouse_move(s, IDLE_X, IDLE_Y);
        // Text on black like an introduction: wait until the row is gone.
        ASSERT_TRUE(wait_until(
            [&] {
                Shot shot = screenshot(s);
                return shot.w && shot.colours(0, y - 8, 640, y + 8, 3) == 1;
            },
            10000))
            << "the start-level rows stayed";
    }

    // Passes the level's introduction and returns when the first tick of
    // play is due.
    Clock::time_point enter_level(const std::string &where)
    {
        EXPECT_TRUE(wait_until([&] { return intro_showing(s); }, 30000)) << where << ": no introduction";
        pause_ms(700);
        click(s, INTRO_X, INTRO_Y);
        Clock::time_point fade_seen;
        EXPECT_TRUE(wait_until(
            [&] {
                Shot shot = screenshot(s);
                fade_seen = Clock::now();
                return shot.w && lit(shot, 0, 0, 640, 90);
            },
            10000))
            << where << ": the playfield did not fade in";
        if (HasFailure())
            keep(screenshot(s), "kegway_set_stuck.png");
        return fade_seen + std::chrono::milliseconds((int)(FADE_REST_TICKS * TICK_MS));
    }

    // Plays the presses in real time from `t0`, holds fast-forward once the
    // last is done and lets go when the level has faded out.
    void play_level(const std::vector<Press> &presses, Clock::time_point t0, const std::string &shot_name)
    {
        auto at_tick = [&](double tick) {
            return t0 + std::chrono::microseconds((long long)((tick - 1) * TICK_MS * 1000));
        };
        long last = 0;
        for (size_t i = 0; i < presses.size(); i++) {
            const Press &p = presses[i];
            std::this_thread::sleep_until(at_tick(p.tick) - std::chrono::milliseconds(30));
            mouse_move(s, p.x, p.y);
            std::this_thread::sleep_until(at_tick(p.tick));
            mouse_button(s, 1, true);
            std::this_thread::sleep_until(at_tick(p.tick + HOLD_TICKS));
            mouse_button(s, 1, false);
            last = p.tick;
        }
        std::this_thread::sleep_until(at_tick(last + FAST_AFTER_TICKS));
        if (!shot_name.empty())
            keep(screenshot(s), shot_name);
        mouse_move(s, IDLE_X, IDLE_Y);
        hold_key(s, XK_a, true);
        // The level fades out when it ends: the screen is dark for the last
        // quarter second of the fade, and the next introduction stays.
        const bool over = wait_until(
            [&] {
                Shot t = screenshot(s);
                return faded_out(t) || intro_showing(s);
            },
            240000);
        hold_key(s, XK_a, false);
        EXPECT_TRUE(over) << "the level did not end";
    }

    // Enters the name in the table, leaves the table and quits from the menu.
    void name_and_quit()
    {
        ASSERT_TRUE(wait_until([&] { return table_showing(s); }, 30000)) << "no table";
        pause_ms(500);  // name entry empties the key buffer when it starts
        type_text(s, PLAYER);
        key_tap(s, XK_Return);
        pause_ms(500);
        keep(screenshot(s), "kegway_set_table.png");
        key_tap(s, XK_Return);
        int code = -1;
        ASSERT_TRUE(quit_game(s, &code)) << program_output(s);
        EXPECT_EQ(code, 0) << program_output(s);
    }

    // Plays a shipped set from level `first` to the ending and the table.
    void play_set(const SetCase &set, int first)
    {
        const std::string sources = std::string(LEVEL_SOURCES) + "/" + set.folder;
        const std::string control = read_file(sources + "/CONTROL.txt");
        const ControlLine line = control_first_line(control.data(), (long)control.size());
        ASSERT_GT(line.level_count, 0) << sources;
        // Only the first level of each unlock step can be started from.
        first = std::max(1, std::min(first, line.level_count));
        if (line.unlock_step > 0)
            first = 1 + (first - 1) / line.unlock_step * line.unlock_step;
        const std::string table = table_path(s.dir, set.list_entry);
        ASSERT_NO_FATAL_FAILURE(write_low_table(table, line.title, set.list_entry));
        ASSERT_NO_FATAL_FAILURE(start(prefs_for(s.dir, set.list_entry, first - 1)));
        ASSERT_NO_FATAL_FAILURE(play_from(first, line.unlock_step));

        for (int n = first; n <= line.level_count; n++) {
            const std::string where = std::string(set.folder) + " level " + std::to_string(n);
            SCOPED_TRACE(where);
            const std::vector<Press> presses = presses_of(read_file(level_file(sources, n, "SOL")));
            ASSERT_FALSE(presses.empty());
            const Clock::time_point t0 = enter_level(where);
            ASSERT_FALSE(HasFailure()) << program_output(s);
            char shot[64] = "";
            if (n == first || n % 10 == 5 || n == line.level_count)
                std::snprintf(shot, sizeof shot, "kegway_set_%s_%02d.png", set.folder, n);
            play_level(presses, t0, shot);
            ASSERT_FALSE(HasFailure());
            if (n < line.level_count) {
                ASSERT_TRUE(wait_until([&] { return intro_showing(s); }, 30000)) << where << " was lost";
            }
        }

        // The ending picture holds until a click.
        Shot ending;
        ASSERT_TRUE(wait_until([&] { return settled(s, 300, &ending) && ending.colours(0, 0, 640, 480) > 20; },
                               30000))
            << "no ending picture";
        keep(ending, std::string("kegway_set_") + set.folder + "_ending.png");
        press_at(320, 240);
        ASSERT_NO_FATAL_FAILURE(name_and_quit());

        kegway_hiscore_setup();
        const std::string saved = read_file(table);
        ASSERT_EQ(hiscore_parse(saved.data(), (long)saved.size()), 0) << saved;
        EXPECT_STREQ(hiscore.entry[0].name, PLAYER);
        EXPECT_EQ(hiscore.entry[0].level, -1) << "the set completed";
        EXPECT_STREQ(hiscore.entry[1].name, "Low 0");
        std::printf("%s from level %d: %d points\n", set.folder, first, hiscore.entry[0].score);
    }
};

int first_level()
{
    const char *from = std::getenv("KEGWAY_SETS_FROM");
    return from ? std::atoi(from) : 26;
}

}  // namespace

TEST_F(KegwaySets, TheMainSetPlaysFromTheMenuToItsEnding)
{
    play_set(MAIN_SET, first_level());
}

TEST_F(KegwaySets, TheDefaultSetPlaysFromTheMenuToItsEnding)
{
    play_set(DEFAULT_SET, first_level());
}

// Names far too long, bytes outside the text range, tiles past every
// table, records off the grid, a panel off the screen, four starts on one
// cell, a start that sends a negative count (it sends nothing): the first
// two levels need no barrel and are won at once, the third runs out of
// time; then the editor opens each of them.
TEST_F(KegwaySets, HostileLevelsPlayToTheEndAndOpenInTheEditor)
{
    const int set = 2;
    const struct {
        int outcome;
        long ticks;
    } expected[] = {{1, 1}, {1, 1}, {2, 301}};
    for (int n = 1; n <= 3; n++) {
        ReplayResult r = {};
        std::string error;
        ASSERT_EQ(replay_texts(read_file(level_file(HOSTILE_DIR, n, "KWL")), "", 1000, r, &error), 0) << error;
        EXPECT_EQ(r.outcome, expected[n - 1].outcome) << n;
        EXPECT_EQ(r.ticks, expected[n - 1].ticks) << n;
    }

    ASSERT_EQ(std::system(("cp '" HOSTILE_SET "' '" + s.dir + "/KDATA/HOSTILE.DAT'").c_str()), 0);
    std::ofstream(s.dir + "/KDATA/LEVLIST.TXT", std::ios::app | std::ios::binary) << "HOSTILE.DAT\r\n";
    const std::string table = table_path(s.dir, set);
    ASSERT_NO_FATAL_FAILURE(write_low_table(table, "Hostile Cellar", set));
    ASSERT_NO_FATAL_FAILURE(start(prefs_for(s.dir, set, 0)));
    ASSERT_NO_FATAL_FAILURE(play_from(1, 1));
    for (int n = 1; n <= 3; n++) {
        const std::string where = "hostile level " + std::to_string(n);
        enter_level(where);
        ASSERT_FALSE(HasFailure()) << program_output(s);
        pause_ms(300);
        keep(screenshot(s), "kegway_hostile_" + std::to_string(n) + ".png");
    }
    // Out of time after five seconds.
    ASSERT_TRUE(wait_until([&] { return table_showing(s); }, 30000)) << program_output(s);
    pause_ms(500);
    key_tap(s, XK_Return);
    pause_ms(300);
    key_tap(s, XK_Return);
    kegway_hiscore_setup();
    ASSERT_TRUE(wait_until(
        [&] {
            const std::string saved = read_file(table);
            return hiscore_parse(saved.data(), (long)saved.size()) == 0 && hiscore.entry[0].level == 3;
        },
        10000))
        << "the game ended on level 3";

    // The editor from the menu: each level loaded by name, then back and out.
    for (int n = 1; n <= 3; n++) {
        const std::string copy = "cp '" + level_file(HOSTILE_DIR, n, "KWL") + "' '" + s.dir + "/KDATA/HOSTILE" +
                                 std::to_string(n) + ".KWL'";
        ASSERT_EQ(std::system(copy.c_str()), 0);
    }
    ASSERT_NO_FATAL_FAILURE(to_menu());
    press_at(EDITOR_X, EDITOR_Y);
    auto editor_shown = [&] {
        const Shot now = screenshot(s);
        return now.w && now.at(558, 430) == 0xffffff && now.at(625, 430) == 0xffffff;
    };
    ASSERT_TRUE(wait_until(editor_shown, 20000)) << program_output(s);
    Shot before;
    ASSERT_TRUE(wait_until([&] { return settled(s, 300, &before); }, 10000));
    for (int n = 1; n <= 3; n++) {
        mouse_move(s, 320, 240);
        key_tap(s, XK_F4);
        pause_ms(800);
        type_text(s, "HOSTILE" + std::to_string(n) + ".KWL");
        key_tap(s, XK_Return);
        Shot loaded;
        ASSERT_TRUE(wait_until([&] { return editor_shown() && settled(s, 300, &loaded); }, 10000))
            << program_output(s);
        EXPECT_GT(loaded.differing(before, 0, 0, 640, 400), 1000) << "level " << n << " was not loaded";
        keep(loaded, "kegway_hostile_editor_" + std::to_string(n) + ".png");
        before = loaded;
    }
    key_tap(s, XK_Escape);
    ASSERT_TRUE(wait_until([&] { return !editor_shown(); }, 10000));
    int code = -1;
    ASSERT_TRUE(quit_game(s, &code)) << program_output(s);
    EXPECT_EQ(code, 0) << program_output(s);
    const std::string out = program_output(s);
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
    EXPECT_EQ(out.find("runtime error"), std::string::npos) << out;
}
