// kegway's title, menu and options on a virtual display: the animation
// running into the menu or skipped, the pixel-exact hover, the options and
// the preferences they leave, the high-score view, Play, Esc, and what is
// heard.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

#include "harness.h"
#include "replay_check.h"
#include "kegway/screen_game.h"
#include "kegway/scores.h"
#include "kegway/levelset.h"
#include "shell/hiscore.h"
#include "shell/system.h"

using namespace kegway;

namespace {

// Button centres and the hit-mask objects of the common datafile, in the
// menu's item order: Play, Editor, High scores, Options, Quit.
struct Button {
    const char *name;
    int x, y;   // top-left corner
    int mask;   // object index of the highlighted picture / hit mask
};
const Button buttons[5] = {
    {"play", 226, 245, 21},   {"editor", 76, 135, 17}, {"scores", 396, 131, 15},
    {"options", 70, 304, 19}, {"quit", 391, 304, 13},
};
enum { PLAY, EDITOR, SCORES, OPTIONS, QUIT };

// Where the pointer rests when it should hover nothing.
const int IDLE_X = 620, IDLE_Y = 420;

std::string read_text(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

bool file_there(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The loudest short stretch (about 10 ms at the capture's rate) between two
// byte offsets: a short effect stands out of quiet music there, where the
// loudness of a whole window would dilute it.
double capture_peak(const Session &s, long from, long to)
{
    std::vector<int16_t> all = captured_samples(s);
    const size_t a = (size_t)from / 2, b = std::min(all.size(), (size_t)to / 2), block = 882;
    double peak = 0;
    for (size_t i = a; i + block <= b; i += block)
        peak = std::max(peak, rms(std::vector<int16_t>(all.begin() + i, all.begin() + i + block)));
    return peak;
}

void let_frames_pass(int ms)
{
    wait_until([] { return false; }, ms);
}

void keep(const Shot &shot, const std::string &name)
{
    save_png(shot, artifact_dir() + "/kegway_" + name + ".png");
}

// The buttons' hit masks, read from the game's own common datafile.
struct Masks {
    BITMAP *mask[5] = {};
    bool loaded = false;

    void load(const std::string &dir)
    {
        if (loaded)
            return;
        static bool started = install_allegro(SYSTEM_NONE, &errno, atexit) == 0;
        if (!started)
            return;
        set_color_depth(8);
        static DATAFILE *data = load_datafile((dir + "/KDATA/COMMON.DAT").c_str());
        if (!data)
            return;
        std::atexit([] { unload_datafile(data); });
        for (int i = 0; i < 5; i++)
            mask[i] = (BITMAP *)data[buttons[i].mask].dat;
        loaded = true;  // kept for the whole test program
    }
};
Masks masks;

// Share of a button's mask pixels that pass `test` at their screen places.
template <typename Test> double over_mask(int b, Test test)
{
    BITMAP *m = masks.mask[b];
    int in = 0, hit = 0;
    for (int y = 0; y < m->h; y++)
        for (int x = 0; x < m->w; x++)
            if (getpixel(m, x, y)) {
                in++;
                hit += test(buttons[b].x + x, buttons[b].y + y);
            }
    return in ? (double)hit / in : 0;
}

bool button_shown(const Shot &shot, int b)
{
    return over_mask(b, [&](int x, int y) { return shot.at(x, y) != 0; }) > 0.97;
}

bool menu_shown(const Shot &shot)
{
    for (int b = 0; b < 5; b++)
        if (!button_shown(shot, b))
            return false;
    return true;
}

double changed_over(const Shot &a, const Shot &b, int button)
{
    return over_mask(button, [&](int x, int y) { return a.at(x, y) != b.at(x, y); });
}

int centre_x(int b)
{
    return buttons[b].x + masks.mask[b]->w / 2;
}
int centre_y(int b)
{
    return buttons[b].y + masks.mask[b]->h / 2;
}

// The high-score file of the level set a fresh start uses, as the game names it.
std::string score_file_of_set_in_use(const std::string &dir)
{
    const std::string list = read_text(dir + "/KDATA/LEVLIST.TXT");
    level_list_parse(list.data(), (long)list.size());
    levelset.levlistnum = 1;
    return dir + "/" + native_path(kegway_score_file(level_set_path()));
}

struct Kegway : ::testing::Test {
    Session s;
    void SetUp() override
    {
        ASSERT_TRUE(session_open(s));
        if (file_size(s.dir + "/KDATA/COMMON.DAT") == 0)
            GTEST_SKIP() << "this build has no KDATA/COMMON.DAT yet";
    }
    void TearDown() override { session_close(s); }

    std::string prefs_path() const { return s.dir + "/KDATA/KPREFS.TXT"; }

    // A window by default; full screen has no titled window to wait for.
    void start(const std::vector<std::string> &args = {"-fliptype4"}, const std::string &prefs = "",
               bool sound = false)
    {
        if (s.root.empty()) {
            ASSERT_TRUE(session_open(s));
        }
        std::remove(prefs_path().c_str());
        if (!prefs.empty()) {
            std::ofstream f(prefs_path(), std::ios::binary);
            f << prefs;
        }
        ASSERT_TRUE(launch(s, "kegway", args, sound));
        if (!args.empty() && args[0] == "-fliptype4") {
            ASSERT_TRUE(wait_window(s, "Kegway V1.05", 20000)) << program_output(s);
        }
        ASSERT_TRUE(wait_picture(s, 20000)) << program_output(s);
        masks.load(s.dir);
        ASSERT_TRUE(masks.loaded);
    }

    // A click where the menu has no button skips the animation.
    void to_menu()
    {
        click(s, IDLE_X, IDLE_Y);
        ASSERT_TRUE(wait_until([&] { return menu_shown(screenshot(s)); }, 5000))
            << "the menu did not come at once";
    }

    void press(int b) { click(s, centre_x(b), centre_y(b)); }

    void quit_with_esc()
    {
        key_tap(s, XK_Escape);
        int code = -1;
        ASSERT_TRUE(wait_exit(s, 15000, &code)) << "still running after Esc";
        EXPECT_EQ(code, 0) << program_output(s);
    }
};

TEST_F(Kegway, WithoutInputTheTitleRunsIntoTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // Moments of the animation (T / 60 seconds in), kept for a person to look at.
    const struct {
        int at_ms;
        const char *name;
    } moments[] = {{1000, "title_stars"},       {3300, "title_first_flash"},
                   {4600, "title_second_flash"}, {7000, "title_rolling"},
                   {11000, "title_logo_done"},   {12300, "title_rising"},
                   {14000, "title_sliding"}};
    const auto begun = std::chrono::steady_clock::now();
    for (const auto &m : moments) {
        const auto since = std::chrono::steady_clock::now() - begun;
        const int passed = (int)std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
        if (m.at_ms > passed)
            let_frames_pass(m.at_ms - passed);
        Shot shot = screenshot(s);
        keep(shot, m.name);
        // 910 ticks at 60 a second: no button stands in full before then.
        if (m.at_ms <= 11000) {
            EXPECT_FALSE(menu_shown(shot)) << m.name;
        }
    }
    ASSERT_TRUE(wait_until([&] { return menu_shown(screenshot(s)); }, 30000));
    let_frames_pass(500);
    Shot menu = screenshot(s);
    keep(menu, "menu");
    EXPECT_TRUE(menu_shown(menu));
    // The logo stands at the top once the menu is up.
    EXPECT_GT(menu.colours(90, 0, 550, 100), 20);
    quit_with_esc();
}

TEST_F(Kegway, AClickSkipsToTheMenuInEveryPresentationMode)
{
    for (const char *mode : {"", "-fliptype3", "-fliptype4"}) {
        SCOPED_TRACE(mode);
        std::vector<std::string> args;
        if (*mode)
            args.push_back(mode);
        ASSERT_NO_FATAL_FAILURE(start(args));
        let_frames_pass(1500);
        ASSERT_NO_FATAL_FAILURE(to_menu());
        let_frames_pass(300);
        Shot menu = screenshot(s);
        keep(menu, std::string("menu_after_skip") + mode);
        EXPECT_GT(menu.colours(90, 0, 550, 100), 20) << "the logo at its final place";
        quit_with_esc();
        session_close(s);
    }
}

TEST_F(Kegway, HoverHighlightsExactlyTheButtonUnderThePointer)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(to_menu());
    let_frames_pass(300);
    const Shot idle = screenshot(s);
    keep(idle, "menu_idle");
    const int order[] = {PLAY, EDITOR, SCORES, OPTIONS, QUIT};
    for (int b : order) {
        SCOPED_TRACE(buttons[b].name);
        mouse_move(s, centre_x(b), centre_y(b) + 8);
        let_frames_pass(400);
        Shot lit = screenshot(s);
        keep(lit, std::string("menu_hover_") + buttons[b].name);
        EXPECT_GT(changed_over(idle, lit, b), 0.8);
        for (int other = 0; other < 5; other++)
            if (other != b) {
                EXPECT_LT(changed_over(idle, lit, other), 0.1) << buttons[other].name;
            }
    }
    // Back to empty space: every button as it was.
    mouse_move(s, IDLE_X, IDLE_Y);
    let_frames_pass(400);
    Shot again = screenshot(s);
    for (int b = 0; b < 5; b++)
        EXPECT_LT(changed_over(idle, again, b), 0.1) << buttons[b].name;
    // A transparent corner of Play's rectangle does not highlight it.
    mouse_move(s, buttons[PLAY].x + 2, buttons[PLAY].y + 2);
    let_frames_pass(400);
    EXPECT_LT(changed_over(idle, screenshot(s), PLAY), 0.1);
    quit_with_esc();
}

TEST_F(Kegway, OptionsChangesAreInThePreferencesFileOnOk)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(to_menu());
    press(OPTIONS);
    let_frames_pass(800);
    mouse_move(s, 320, 180);  // over Music volume
    let_frames_pass(300);
    keep(screenshot(s), "options");
    click(s, 320, 180);      // music volume 192 -> 224
    click(s, 320, 250);      // backdrop brightness 3 -> 4
    click(s, 320, 250);      // 4 -> 5
    click(s, 320, 148);      // mouse speed 2 -> 3
    click(s, 320, 465);      // OK
    ASSERT_TRUE(wait_until([&] { return menu_shown(screenshot(s)); }, 5000));
    const std::string prefs = read_text(prefs_path());
    EXPECT_NE(prefs.find("modvol=224\r\n"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("backbrightness=5\r\n"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("mousespeed=3\r\n"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("sndvol=255\r\n"), std::string::npos) << prefs;
    quit_with_esc();
}

TEST_F(Kegway, HighScoresShowTheTableAndWriteNothing)
{
    // A table of the set in use with a result of its own, written by the
    // game's own rules for the file (KDATA/ holds no .HIS files before).
    const std::string file = score_file_of_set_in_use(s.dir);
    kegway_hiscore_setup();
    hiscore_reset();
    std::strcpy(hiscore.entry[0].name, "Tester");
    hiscore.entry[0].score = 5000;
    const std::string table = hiscore_text();
    {
        std::ofstream f(file, std::ios::binary);
        f << table;
    }
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(to_menu());
    press(SCORES);
    // The table's heading appears across the top of a cleared screen.
    ASSERT_TRUE(wait_until(
        [&] {
            Shot shot = screenshot(s);
            return !button_shown(shot, PLAY) && shot.colours(0, 0, 640, 28) > 3;
        },
        5000));
    let_frames_pass(300);
    keep(screenshot(s), "high_scores");
    click(s, IDLE_X, IDLE_Y);
    ASSERT_TRUE(wait_until([&] { return menu_shown(screenshot(s)); }, 5000));
    // Viewing never enters a score: the file is as it was, and no other appears.
    EXPECT_EQ(read_text(file), table);
    DIR *kdata = opendir((s.dir + "/KDATA").c_str());
    ASSERT_NE(kdata, nullptr);
    while (dirent *e = readdir(kdata)) {
        const std::string name = e->d_name;
        if (name.find(".HIS") != std::string::npos) {
            EXPECT_EQ(s.dir + "/KDATA/" + name, file);
        }
    }
    closedir(kdata);
    quit_with_esc();
}

TEST_F(Kegway, PlayFadesOutAndStartsTheFirstLevel)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(to_menu());
    press(PLAY);
    // The menu fades to black over 64 frames (about a second), then the
    // set's first level introduces itself.
    ASSERT_TRUE(wait_until([&] { return !menu_shown(screenshot(s)); }, 5000)) << "no fade";
    // Lines of text centred on a plaque in black: the set's title, the
    // level's number and its name; nothing of the menu.
    auto introduction = [&](const Shot &shot) {
        return shot.colours(100, 100, 540, 130) > 2 && shot.colours(100, 160, 540, 190) > 2 &&
               shot.colours(0, 460, 640, 480) == 1 && shot.colours(0, 0, 640, 70) == 1;
    };
    ASSERT_TRUE(wait_until([&] { return introduction(screenshot(s)); }, 5000));
    let_frames_pass(300);
    keep(screenshot(s), "play_introduction");
    EXPECT_TRUE(running(s));
}

TEST_F(Kegway, EscInTheMenuQuitsAtOnceAndWritesThePreferences)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(to_menu());
    ASSERT_FALSE(file_there(prefs_path()));
    quit_with_esc();
    const std::string prefs = read_text(prefs_path());
    EXPECT_EQ(prefs.rfind("Kegway V1.0 Preferences file\r\n", 0), 0u) << prefs;
    EXPECT_NE(prefs.find("modvol=192\r\n"), std::string::npos) << prefs;
}

TEST_F(Kegway, TitleMusicIsHeardAndItsVolumeChangeToo)
{
    ASSERT_NO_FATAL_FAILURE(start({"-fliptype4"}, "", true));
    let_frames_pass(3000);
    const long title_end = file_size(s.capture);
    EXPECT_GT(capture_rms(s, 0, title_end), 300.0) << "title music";
    ASSERT_NO_FATAL_FAILURE(to_menu());
    press(OPTIONS);
    let_frames_pass(800);
    const long loud_from = file_size(s.capture);
    let_frames_pass(1500);
    const long loud_to = file_size(s.capture);
    for (int i = 0; i < 3; i++)  // 192 -> 224 -> 255 -> 0: "OFF", the quietest
        click(s, 320, 180);
    let_frames_pass(500);
    const long quiet_from = file_size(s.capture);
    let_frames_pass(1500);
    const long quiet_to = file_size(s.capture);
    const double loud = capture_rms(s, loud_from, loud_to);
    const double quiet = capture_rms(s, quiet_from, quiet_to);
    EXPECT_GT(loud, 300.0);
    EXPECT_LT(quiet * 4, loud) << "loud " << loud << " quiet " << quiet;
}

TEST_F(Kegway, HoverSoundPlaysOnceForEachNewButton)
{
    // With the music at its quietest the hover sound stands out.
    ASSERT_NO_FATAL_FAILURE(start({"-fliptype4"}, "Kegway V1.0 Preferences file\r\nmodvol=0\r\n", true));
    ASSERT_NO_FATAL_FAILURE(to_menu());
    let_frames_pass(1000);
    auto window = [&](int ms) {
        const long from = file_size(s.capture);
        let_frames_pass(ms);
        return capture_peak(s, from, file_size(s.capture));
    };
    const double quiet = window(800);
    mouse_move(s, centre_x(PLAY), centre_y(PLAY));
    const double first = window(800);
    mouse_move(s, IDLE_X, IDLE_Y);
    window(800);
    mouse_move(s, centre_x(PLAY), centre_y(PLAY));
    const double again = window(800);
    mouse_move(s, centre_x(EDITOR), centre_y(EDITOR));
    const double other = window(800);
    EXPECT_GT(first, 3 * quiet + 100) << "quiet " << quiet;
    EXPECT_LT(again, 1.5 * quiet + 100) << "returning to Play is silent; quiet " << quiet;
    EXPECT_GT(other, 3 * quiet + 100) << "quiet " << quiet;
    std::printf("hover sound peaks: quiet %.0f, first %.0f, again %.0f, other %.0f\n", quiet, first,
                again, other);
}

}  // namespace

// A session through the options, into a level, given up, a name typed into
// the set's table, and out: its recording replays to the same preferences,
// table and last frame.
TEST(KegwayReplay, ARecordedSessionReplaysExactly)
{
    Session s;
    expect_exact_replays(
        s, "kegway", "Kegway V1.05",
        [](const std::string &dir) {
            const std::string file = score_file_of_set_in_use(dir);
            kegway_hiscore_setup();
            hiscore_reset();
            for (int i = 0; i < HISCORE_ENTRIES; i++) {
                std::snprintf(hiscore.entry[i].name, sizeof hiscore.entry[i].name, "Low %d", i);
                hiscore.entry[i].score = -1000 - i;
            }
            std::ofstream(file, std::ios::binary) << hiscore_text();
        },
        [&] {
            auto pause = [](int ms) { wait_until([] { return false; }, ms); };
            click(s, IDLE_X, IDLE_Y);  // the title's animation skipped
            pause(1500);
            click(s, 130, 320);        // Options
            pause(1000);
            click(s, 320, 180);        // music volume up a step
            pause(300);
            click(s, 320, 465);        // OK
            pause(1000);
            click(s, 280, 258);        // Play
            pause(2500);
            click(s, 320, 440);        // past the level's introduction
            pause(2500);
            for (int x : {172, 270, 368, 270})
                click(s, x, 176);
            pause(1500);
            key_tap(s, XK_Escape);     // the game given up: the table asks for a name
            pause(2500);
            type_text(s, "Replay");
            key_tap(s, XK_Return);
            pause(800);
            key_tap(s, XK_Return);
            pause(1500);
            click(s, IDLE_X, IDLE_Y);
            pause(1500);
            key_tap(s, XK_Escape);
        },
        "Replay");
    session_close(s);
}
