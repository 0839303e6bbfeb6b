// kegway's level-set game on a virtual display, through a driver that runs
// the program's start-up and one game: a level won by mouse with a swap,
// pause and fast-forward on the way, a screenshot by F10, the next level
// lost, a name entered in the table; then the set's table file and the
// progress in KPREFS.TXT; and a second game that starts at the unlocked
// level, wins it and ends the set with its ending picture.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "e2e_screens.h"
#include "harness.h"
#include "kegway/screen_game.h"
#include "kegway/scores.h"
#include "kegway/levelset.h"
#include "shell/hiscore.h"

using namespace kegway;

namespace {

const char TITLE[] = "Kegway V1.05";
const char DRIVER[] = "kegway_play_driver";

// Centres of the cells the first level's swap takes: (2, 6) and (3, 6);
// in the second level, the path at (4, 6) goes into the gap at (2, 6).
const int WRONG_X = 172, WRONG_Y = 176, RIGHT_X = 270, RIGHT_Y = 176;
const int SPARE_X = 368, SPARE_Y = 176, GAP_X = 172, GAP_Y = 176;

struct KegwayPlay : ::testing::Test {
    Session s;
    void TearDown() override { session_close(s); }
};

// User and system time of the program over `ms` of wall time, in percent.
double cpu_share(Session &s, int ms)
{
    auto ticks = [&] {
        std::ifstream f("/proc/" + std::to_string(s.pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // Fields after the command's closing parenthesis; utime and stime are 14 and 15.
        std::istringstream rest(text.substr(text.rfind(')') + 2));
        std::string field;
        long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; i++) {
            if (i == 14)
                utime = std::stoll(field);
            if (i == 15)
                stime = std::stoll(field);
        }
        return utime + stime;
    };
    const long long before = ticks();
    pause_ms(ms);
    return 100.0 * (ticks() - before) / sysconf(_SC_CLK_TCK) / (ms / 1000.0);
}

bool area_changes(Session &s, const Shot &before, int x0, int y0, int x1, int y1, int pixels,
                  int timeout_ms)
{
    return wait_until(
        [&] {
            Shot now = screenshot(s);
            return now.w && now.differing(before, x0, y0, x1, y1) >= pixels;
        },
        timeout_ms);
}

// Every pixel of the area is a shade of grey.
bool all_grey(const Shot &shot, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            const uint32_t p = shot.at(x, y);
            const int r = p >> 16 & 255, g = p >> 8 & 255, b = p & 255;
            if (r != g || g != b)
                return false;
        }
    return true;
}

// A table whose scores any game beats, so the game ends in name entry.
void write_low_table(const std::string &path)
{
    kegway_hiscore_setup();
    levelset.set_title = "Play Test Cellar";
    levelset.levlistnum = 1;
    hiscore_reset();
    for (int i = 0; i < HISCORE_ENTRIES; i++) {
        std::snprintf(hiscore.entry[i].name, sizeof hiscore.entry[i].name, "Low %d", i);
        hiscore.entry[i].score = -1000 - i;
    }
    ASSERT_EQ(hiscore_write(path), 0);
}

// The driver beside the game, `set` as the second entry of the level list
// (the one in use without preferences), and no preferences.
void use_set(Session &s, const char *set, const char *name)
{
    ASSERT_EQ(std::system(("cp '" PLAY_DRIVER "' '" + s.dir + "/' && cp '" + set + "' '" + s.dir +
                           "/KDATA/" + name + "' && rm -f '" + s.dir + "/KDATA/KPREFS.TXT'")
                              .c_str()),
              0);
    std::ofstream(s.dir + "/KDATA/LEVLIST.TXT", std::ios::binary)
        << "Default levels\r\n" << name << "\r\n";
}

bool game_pictures_built()
{
    for (const char *part : {"/KDATA/COMMON.DAT", "/KDATA/LEVSET01.DAT"})
        if (!file_exists(std::string(GAME_DIR) + part))
            return false;
    return true;
}

}  // namespace

TEST_F(KegwayPlay, WinBySwapLoseEnterNameThenStartFurther)
{
    if (!game_pictures_built())
        GTEST_SKIP() << "the game's pictures are not built";
    ASSERT_TRUE(session_open(s));
    use_set(s, PLAY_SET, "PLAYTEST.DAT");
    write_low_table(s.dir + "/KDATA/PLAYTEST.HIS");
    ASSERT_TRUE(launch(s, DRIVER, {"-fliptype4"}, true));
    ASSERT_TRUE(wait_window(s, TITLE, 20000)) << program_output(s);

    // Level 1's introduction; it cannot be clicked away at once, but can
    // after a moment.
    ASSERT_TRUE(wait_until([&] { return intro_showing(s); }, 20000)) << program_output(s);
    Shot intro = screenshot(s);
    keep(intro, "kegway_intro.png");
    pause_ms(600);
    click(s, 320, 440);

    // The playfield fades in.
    ASSERT_TRUE(wait_until([&] { return screenshot(s).colours(0, 0, 640, 480) > 20; }, 10000));
    pause_ms(1500);
    Shot field = screenshot(s);
    keep(field, "kegway_level_start.png");
    // For the record, not a check: the program's share of a core while a
    // level plays with nothing touched.
    const double share = cpu_share(s, 3000);
    std::printf("kegway level play: %.1f %% of one core\n", share);
    RecordProperty("cpu_percent", std::to_string(share));

    // F1 pauses: the box comes up and every colour turns grey; F1 again
    // brings the colours back exactly.
    key_tap(s, XK_F1);
    ASSERT_TRUE(wait_until([&] { return all_grey(screenshot(s), 0, 0, 640, 480); }, 3000));
    pause_ms(300);
    Shot paused = screenshot(s);
    keep(paused, "kegway_pause.png");
    EXPECT_EQ(paused.at(262, 212), 0u) << "the pause box";
    key_tap(s, XK_F1);
    ASSERT_TRUE(wait_until([&] { return screenshot(s).differing(field, 0, 100, 640, 200) == 0; }, 3000));

    // The swap: pick up the wrong path, put it where the right one lies.
    Shot before_swap = screenshot(s);
    click(s, WRONG_X, WRONG_Y);
    mouse_move(s, RIGHT_X, RIGHT_Y);
    pause_ms(200);
    keep(screenshot(s), "kegway_held.png");
    click(s, RIGHT_X, RIGHT_Y);
    EXPECT_TRUE(area_changes(s, before_swap, WRONG_X - 20, WRONG_Y - 25, WRONG_X + 20, WRONG_Y + 25, 20, 3000));
    mouse_move(s, 600, 300);

    // F10 saves the screen once.
    key_tap(s, XK_F10);
    EXPECT_TRUE(wait_until([&] { return file_exists(s.dir + "/KWYSS3.BMP"); }, 3000));

    // Fast-forward until the level is won and level 2's introduction shows;
    // a few pictures of the play on the way.
    hold_key(s, XK_a, true);
    int polls = 0;
    const bool won = wait_until(
        [&] {
            if (++polls % 8 == 0 && polls <= 8 * 8) {
                char name[40];
                std::snprintf(name, sizeof name, "kegway_play_%02d.png", polls / 8);
                keep(screenshot(s), name);
            }
            return intro_showing(s) && screenshot(s).differing(intro, 0, 150, 640, 190) > 0;
        },
        30000);
    hold_key(s, XK_a, false);
    ASSERT_TRUE(won) << "level 2's introduction did not come";
    keep(screenshot(s), "kegway_intro2.png");

    // Left alone, level 2 is lost: its barrel bursts in the gap. The table follows.
    pause_ms(600);
    click(s, 320, 440);
    // Fast-forward is let go as the level fades out: held on into the
    // table, its key would repeat into the name.
    hold_key(s, XK_a, true);
    const bool faded = wait_until([&] { return faded_out(screenshot(s)) || table_showing(s); }, 20000);
    hold_key(s, XK_a, false);
    ASSERT_TRUE(faded);
    ASSERT_TRUE(wait_until([&] { return table_showing(s); }, 20000));
    pause_ms(500);
    Shot table = screenshot(s);
    keep(table, "kegway_table.png");
    type_text(s, "Roller");
    key_tap(s, XK_Return);
    EXPECT_TRUE(area_changes(s, table, 96, 94, 420, 116, 30, 3000));
    keep(screenshot(s), "kegway_named.png");
    key_tap(s, XK_Return);
    int code = -1;
    ASSERT_TRUE(wait_exit(s, 20000, &code)) << program_output(s);
    EXPECT_EQ(code, 0) << program_output(s);

    // The set's table: the name on top with the game's score and the level
    // it ended on; progress unlocked level 2 (a step of 1).
    kegway_hiscore_setup();
    const std::string saved = read_file(s.dir + "/KDATA/PLAYTEST.HIS");
    ASSERT_EQ(hiscore_parse(saved.data(), (long)saved.size()), 0) << saved;
    EXPECT_STREQ(hiscore.entry[0].name, "Roller");
    EXPECT_EQ(hiscore.entry[0].score, 2 * 16 - 3 * 50) << "two arrivals, three bursts";
    EXPECT_EQ(hiscore.entry[0].level, 2);
    EXPECT_STREQ(hiscore.entry[1].name, "Low 0");
    EXPECT_NE(saved.find("levels=Play Test Cellar\r\n"), std::string::npos);
    const std::string prefs = read_file(s.dir + "/KDATA/KPREFS.TXT");
    EXPECT_NE(prefs.find("progress=0,1,"), std::string::npos) << prefs;
    const std::string shot = read_file(s.dir + "/KWYSS3.BMP");
    EXPECT_EQ(shot.substr(0, 2), "BM");
    EXPECT_GT(rms(captured_samples(s)), 0.0) << "effects and music were mixed";

    // A second game offers level 2 as a start; picking it starts there.
    ASSERT_TRUE(launch(s, DRIVER, {"-fliptype4"}));
    ASSERT_TRUE(wait_until(
        [&] {
            Shot t = screenshot(s);
            return t.w && t.colours(0, 95, 640, 120, 4) > 1 && t.colours(0, 155, 640, 180, 4) > 1 &&
                   t.colours(0, 185, 640, 210, 4) == 1;
        },
        20000))
        << program_output(s);
    keep(screenshot(s), "kegway_start_level.png");
    // The pointer rests on the row first: a press that arrives with the very
    // first motion over a newly shown window is not always seen.
    mouse_move(s, 320, 170);
    pause_ms(1000);
    click(s, 320, 170);
    ASSERT_TRUE(wait_until([&] { return intro_showing(s); }, 5000));
    EXPECT_GT(screenshot(s).differing(intro, 0, 150, 640, 190), 0) << "level 2, not level 1";
    // This time a path is moved into the gap (no swap lock for a move into
    // an empty cell): the level and the set are won, and the ending shows.
    pause_ms(600);
    click(s, 320, 440);
    ASSERT_TRUE(wait_until([&] { return screenshot(s).colours(0, 0, 640, 480) > 20; }, 10000));
    pause_ms(1200);
    Shot field2 = screenshot(s);
    click(s, SPARE_X, SPARE_Y);
    click(s, GAP_X, GAP_Y);
    EXPECT_TRUE(area_changes(s, field2, GAP_X - 10, GAP_Y - 25, GAP_X + 10, GAP_Y + 25, 20, 3000));
    hold_key(s, XK_a, true);
    Shot ending;
    const bool ended = wait_until(
        [&] {
            Shot a = screenshot(s);
            pause_ms(300);
            Shot b = screenshot(s);
            ending = b;
            return a.w && a.differing(b, 0, 0, 640, 480) == 0 && b.colours(0, 0, 640, 480) > 20 &&
                   b.differing(field2, 0, 0, 200, 80) > 1000;
        },
        20000);
    hold_key(s, XK_a, false);
    ASSERT_TRUE(ended) << "no ending";
    keep(ending, "kegway_ending.png");
    click(s, 320, 240);
    ASSERT_TRUE(wait_until([&] { return table_showing(s); }, 20000));
    pause_ms(500);  // name entry empties the key buffer when it starts
    keep(screenshot(s), "kegway_table_end.png");
    key_tap(s, XK_Return);
    pause_ms(300);
    key_tap(s, XK_Return);
    ASSERT_TRUE(wait_exit(s, 20000, &code)) << program_output(s);
    const std::string again = read_file(s.dir + "/KDATA/PLAYTEST.HIS");
    ASSERT_EQ(hiscore_parse(again.data(), (long)again.size()), 0) << again;
    EXPECT_STREQ(hiscore.entry[0].name, "Mr Enterkey");
    EXPECT_EQ(hiscore.entry[0].score, 8) << "one barrel over three cells";
    EXPECT_EQ(hiscore.entry[0].level, -1) << "the set completed";
    EXPECT_STREQ(hiscore.entry[1].name, "Roller");
}

// Progress is written as soon as a level is won: ending the program in the
// next level, cleanly (SIGTERM, as at logout) or not at all (SIGKILL),
// keeps it.
TEST_F(KegwayPlay, ProgressOfAWonLevelSurvivesTheEndOfTheProgram)
{
    if (!game_pictures_built())
        GTEST_SKIP() << "the game's pictures are not built";
    for (int sig : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGKILL");
        ASSERT_TRUE(session_open(s));
        use_set(s, PLAY_SET, "PLAYTEST.DAT");
        ASSERT_TRUE(launch(s, DRIVER, {"-fliptype4"}));
        ASSERT_TRUE(wait_window(s, TITLE, 20000)) << program_output(s);
        ASSERT_TRUE(wait_until([&] { return intro_showing(s); }, 20000)) << program_output(s);
        Shot intro = screenshot(s);
        pause_ms(600);
        click(s, 320, 440);
        ASSERT_TRUE(wait_until([&] { return screenshot(s).colours(0, 0, 640, 480) > 20; }, 10000));
        pause_ms(1500);
        click(s, WRONG_X, WRONG_Y);
        click(s, RIGHT_X, RIGHT_Y);
        mouse_move(s, 600, 300);
        hold_key(s, XK_a, true);
        const bool won = wait_until(
            [&] { return intro_showing(s) && screenshot(s).differing(intro, 0, 150, 640, 190) > 0; }, 30000);
        hold_key(s, XK_a, false);
        ASSERT_TRUE(won) << "level 2's introduction did not come";
        pause_ms(600);
        click(s, 320, 440);
        pause_ms(1500);

        send_signal(s, sig);
        int code = -1;
        ASSERT_TRUE(wait_exit(s, EXIT_WAIT_MS, &code));
        EXPECT_EQ(code, sig == SIGTERM ? 0 : 128 + SIGKILL) << program_output(s);
        const std::string prefs = read_file(s.dir + "/KDATA/KPREFS.TXT");
        EXPECT_NE(prefs.find("progress=0,1,"), std::string::npos) << prefs;
        session_close(s);
    }
}

TEST_F(KegwayPlay, LevelWhoseTilesetIsMissingIsRefusedWithAnAlert)
{
    if (!game_pictures_built())
        GTEST_SKIP() << "the game's pictures are not built";
    ASSERT_TRUE(session_open(s));
    use_set(s, NO_TILES_SET, "NOTILES.DAT");
    ASSERT_TRUE(launch(s, DRIVER, {"-fliptype4"}));
    ASSERT_TRUE(wait_window(s, TITLE, 20000)) << program_output(s);

    // The alert names the tileset; the level is not shown.
    ASSERT_TRUE(wait_until(
        [&] {
            return program_output(s).find("Tileset KDATA/NOSUCH.DAT cannot be loaded") !=
                       std::string::npos &&
                   screenshot(s).colours(0, 0, 640, 480, 4) > 1;
        },
        20000))
        << program_output(s);
    pause_ms(500);
    keep(screenshot(s), "kegway_refused.png");
    key_tap(s, XK_Return);

    // The game ends as after a loss on level 1: the table shows the score,
    // which enters nothing, and nothing is saved.
    ASSERT_TRUE(wait_until([&] { return table_showing(s); }, 20000)) << program_output(s);
    pause_ms(300);
    keep(screenshot(s), "kegway_table_score.png");
    key_tap(s, XK_Return);
    int code = -1;
    ASSERT_TRUE(wait_exit(s, 20000, &code)) << program_output(s);
    EXPECT_FALSE(file_exists(s.dir + "/KDATA/NOTILES.HIS"));
    const std::string prefs = read_file(s.dir + "/KDATA/KPREFS.TXT");
    EXPECT_NE(prefs.find("progress=0,0,"), std::string::npos) << prefs;
}
