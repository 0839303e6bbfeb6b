// tunnelix on a virtual display: the attract sequence and menu, a game with
// its clicks and ESC, the options and the files they leave, a lost game
// into the score table, and what is heard.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "harness.h"
#include "replay_check.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes le(std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values)
        for (int i = 0; i < 4; i++)
            b.push_back((unsigned char)((unsigned)v >> (8 * i)));
    return b;
}

void write_file(const std::string &path, const Bytes &b)
{
    std::ofstream f(path, std::ios::binary);
    f.write((const char *)b.data(), (std::streamsize)b.size());
}

Bytes read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Share of the rectangle's pixels that are not black.
double lit_share(const Shot &shot, int x0, int y0, int x1, int y1)
{
    int lit = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            lit += shot.at(x, y) != 0;
    return (double)lit / ((x1 - x0) * (y1 - y0));
}

// The menu's four bands are solid but for their labels, with the star
// field between them; nothing else in the program draws them full height
// before the attract sequence has run its course.
bool menu_shown(const Shot &shot)
{
    const int tops[4] = {184, 224, 264, 324};
    for (int top : tops)
        if (lit_share(shot, 222, top + 1, 418, top + 32) < 0.8)
            return false;
    return lit_share(shot, 222, 300, 418, 320) < 0.1;
}

// A cell of the ground as it shows on screen.
int cell_x(int col) { return 32 + 64 * col; }
int cell_y(int row) { return 20 + 64 * row; }
int cell_centre_x(int col) { return cell_x(col) + 32; }
int cell_centre_y(int row) { return cell_y(row) + 32; }

int cell_changes(const Shot &a, const Shot &b, int col, int row)
{
    return a.differing(b, cell_x(col), cell_y(row), cell_x(col) + 64, cell_y(row) + 64);
}

void keep(const Shot &shot, const char *name)
{
    save_png(shot, artifact_dir() + "/tunnelix_" + name + ".png");
}

void press_key(Session &s, KeySym sym)
{
    key_tap(s, sym);
}

// Time for the program to follow input that shows no condition to wait for
// (the pointer moving, a fade running its fixed number of ticks).
void let_frames_pass(int ms)
{
    wait_until([] { return false; }, ms);
}

// White pixels: the "-200" charges drawn over the ground.
bool has_white(const Shot &shot, int col, int row)
{
    for (int y = cell_y(row); y < cell_y(row) + 64; y++)
        for (int x = cell_x(col); x < cell_x(col) + 64; x++) {
            uint32_t p = shot.at(x, y);
            if ((p >> 16 & 0xFF) > 0xF0 && (p >> 8 & 0xFF) > 0xF0 && (p & 0xFF) > 0xF0)
                return true;
        }
    return false;
}

struct Tunnelix : ::testing::Test {
    Session s;
    void TearDown() override { session_close(s); }

    void start(const Bytes &prefs = {}, const Bytes &scores = {}, bool sound = false)
    {
        ASSERT_TRUE(session_open(s));
        ASSERT_GT(file_size(s.dir + "/moledata.dat"), 0) << "the build made no moledata.dat";
        if (!prefs.empty())
            write_file(s.dir + "/molepref.bin", prefs);
        if (!scores.empty())
            write_file(s.dir + "/molehisc.bin", scores);
        ASSERT_TRUE(launch(s, "tunnelix", {"-fliptype4"}, sound));
        ASSERT_TRUE(wait_window(s, "Tunnelix V1.05", 20000));
        ASSERT_TRUE(wait_picture(s, 20000)) << program_output(s);
    }

    // Skips the attract sequence with a click where the menu selects nothing.
    void to_menu()
    {
        click(s, 60, 420);
        ASSERT_TRUE(wait_until([&] { return menu_shown(screenshot(s)); }, 5000));
    }

    // Waits until the level has faded in and the pointer has come to rest:
    // the ground fills the screen and, away from the mole's cell, stops
    // changing (a fade changes the whole palette on every tick).
    bool wait_level_shown()
    {
        if (!wait_until([&] { return lit_share(screenshot(s), 230, 84, 600, 400) > 0.99; }, 8000))
            return false;
        let_frames_pass(700);
        Shot last = screenshot(s);
        int calm = 0;
        return wait_until(
            [&] {
                Shot now = screenshot(s);
                int moved = now.differing(last, 0, 0, 640, 480) - now.differing(last, 160, 276, 224, 340);
                last = now;
                calm = moved == 0 ? calm + 1 : 0;
                return calm >= 3;
            },
            8000);
    }

    void choose(int item_y)
    {
        click(s, 320, item_y);
    }

    void end_through_menu()
    {
        ASSERT_TRUE(wait_until([&] { return menu_shown(screenshot(s)); }, 15000));
        // The last ticks of the attract sequence already show the open bands;
        // ESC there only skips it, so wait until the menu itself runs.
        let_frames_pass(500);
        press_key(s, XK_Escape);
        int code = -1;
        ASSERT_TRUE(wait_exit(s, 15000, &code));
        EXPECT_EQ(code, 0) << program_output(s);
    }
};

}  // namespace

TEST_F(Tunnelix, AttractSequenceRunsAndAClickSkipsToTheMenu)
{
    start();
    // Stars first, then the title pieces fly in; the bands open last.
    let_frames_pass(3000);
    Shot attract = screenshot(s);
    keep(attract, "attract");
    EXPECT_FALSE(menu_shown(attract));
    to_menu();
    Shot menu = screenshot(s);
    keep(menu, "menu");
    EXPECT_GT(menu.colours(62, 4, 600, 100, 40), 10) << "the title at rest";
    EXPECT_TRUE(running(s));
}

TEST_F(Tunnelix, AClickLaysAPieceAheadOfTheMoleAndEscEndsTheGameWithoutScores)
{
    start();
    to_menu();
    choose(200);  // Start game
    // Level 1: the mole waits in (2, 4) facing up, a vertical piece lies in (2, 3).
    mouse_move(s, 20, 20);
    ASSERT_TRUE(wait_level_shown());
    Shot before = screenshot(s);
    keep(before, "level_start");
    click(s, cell_centre_x(2), cell_centre_y(2));
    mouse_move(s, 20, 20);
    ASSERT_TRUE(wait_level_shown());
    Shot after = screenshot(s);
    keep(after, "piece_laid");
    EXPECT_GT(cell_changes(before, after, 2, 2), 300) << "the piece shows in its cell";
    EXPECT_EQ(cell_changes(before, after, 2, 1), 0);
    EXPECT_EQ(cell_changes(before, after, 3, 2), 0);

    press_key(s, XK_Escape);
    // No score table waits for a name: the attract sequence runs into the
    // menu by itself.
    ASSERT_TRUE(wait_until([&] { return menu_shown(screenshot(s)); }, 20000));
    EXPECT_TRUE(running(s));
}

TEST_F(Tunnelix, OptionsChangeIsFoundInThePreferencesFileAfterTheMenusEsc)
{
    start(le({1, 191, 127, 2, 1}));  // a version-1 file: no mouse speed
    to_menu();
    choose(240);  // Options
    let_frames_pass(1500);
    click(s, 320, 300);  // Difficulty: medium -> hard
    click(s, 320, 140);  // Mouse Speed: 2 -> 3
    mouse_move(s, 500, 440);
    let_frames_pass(300);
    keep(screenshot(s), "options");
    press_key(s, XK_Escape);
    let_frames_pass(500);
    click(s, 60, 420);  // skips the attract sequence if it is still running
    end_through_menu();
    EXPECT_EQ(read_file(s.dir + "/molepref.bin"), le({2, 191, 127, 2, 2, 3}));
    EXPECT_EQ(file_size(s.dir + "/molehisc.bin"), 324);
}

TEST_F(Tunnelix, TitleMusicPlaysAndTheMenuClicksAreHeard)
{
    start({}, {}, true);
    let_frames_pass(2500);
    const long attract_end = file_size(s.capture);
    EXPECT_GT(capture_rms(s, 0, attract_end), 300.0) << "title music";
    session_close(s);

    // With the music at its lowest the clicks stand out.
    start(le({2, 255, 0, 3, 1, 2}), {}, true);
    to_menu();
    let_frames_pass(1000);
    const long quiet_from = file_size(s.capture);
    let_frames_pass(1000);
    const long quiet_to = file_size(s.capture);
    for (int y : {200, 240, 280, 340, 200, 240})  // each band entered sounds
        mouse_move(s, 320, y), let_frames_pass(250);
    const long clicks_to = file_size(s.capture);
    const double quiet = capture_rms(s, quiet_from, quiet_to);
    const double clicks = capture_rms(s, quiet_to, clicks_to);
    EXPECT_GT(quiet, 0.0) << "the music still plays, quietly";
    // The lowest setting still plays the music at 1/64 of its full level,
    // about 50 dB down; the clicks stand well above it.
    EXPECT_GT(clicks, 2.5 * quiet + 50) << "quiet " << quiet;
}

// A table of ten low scores ("L0".."L9"), so that a quick loss still enters.
static Bytes low_scores_table()
{
    Bytes table = le({1});
    for (int i = 0; i < 10; i++) {
        Bytes e = le({-100000 - 1000 * i, 0, 5, 0, 0, 0, 0, 0});
        e[8] = 5;
        e[12] = 'L';
        e[13] = (unsigned char)('0' + i);
        table.insert(table.end(), e.begin(), e.end());
    }
    return table;
}

TEST_F(Tunnelix, ALostGameGoesIntoTheScoreTableWhichTheNextStartShows)
{
    // Hard play and a table of low scores, so that a quick loss still enters.
    Bytes table = low_scores_table();
    start(le({2, 255, 0, 3, 2, 2}), table);
    to_menu();
    choose(200);
    mouse_move(s, 20, 20);
    ASSERT_TRUE(wait_level_shown());

    // The queue's counters put a cross in the 14th place laid: thirteen
    // pieces on harmless cells, then the cross in (2, 2) ahead of the mole.
    const int harmless[13][2] = {{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6},
                                 {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {8, 4}};
    for (const auto &c : harmless)
        click(s, cell_centre_x(c[0]), cell_centre_y(c[1]));
    click(s, cell_centre_x(2), cell_centre_y(2));
    mouse_move(s, cell_centre_x(7), cell_centre_y(2));
    let_frames_pass(300);
    const Shot laid = screenshot(s);

    // Once the mole digs into the cross, replace one of the harmless pieces.
    ASSERT_TRUE(wait_until([&] { return cell_changes(laid, screenshot(s), 2, 2) > 200; }, 20000));
    click(s, cell_centre_x(4), cell_centre_y(6));
    mouse_move(s, cell_centre_x(7), cell_centre_y(2));
    let_frames_pass(1200);
    const Shot digging = screenshot(s);
    keep(digging, "level_cross_and_marker");
    EXPECT_GT(cell_changes(laid, digging, 4, 6), 100) << "the replacement marker";

    // The mole runs out of tunnel above the cross: lost, with a charge on
    // every undug piece, then the table asks for a name.
    Shot charged;
    ASSERT_TRUE(wait_until([&] { return has_white(charged = screenshot(s), 5, 6); }, 20000));
    keep(charged, "level_lost");
    EXPECT_TRUE(has_white(charged, 0, 6));
    EXPECT_FALSE(has_white(charged, 4, 6)) << "the piece being replaced is not there to charge";
    ASSERT_TRUE(wait_until([&] { return lit_share(screenshot(s), 40, 380, 90, 430) < 0.01; }, 10000));
    let_frames_pass(1500);
    Shot table_shot = screenshot(s);
    keep(table_shot, "score_entry");
    // Esc while typing keeps the name so far and leaves; the table is kept
    // at once, so a program killed afterwards loses nothing.
    type_text(s, "Tester");
    let_frames_pass(300);
    keep(screenshot(s), "score_typed");
    press_key(s, XK_Escape);
    ASSERT_TRUE(wait_until([&] { return menu_shown(screenshot(s)); }, 15000));
    send_signal(s, SIGKILL);
    int code = -1;
    ASSERT_TRUE(wait_exit(s, 5000, &code));

    Bytes saved = read_file(s.dir + "/molehisc.bin");
    ASSERT_EQ(saved.size(), 324u);
    const unsigned char *first = &saved[4];
    EXPECT_EQ(std::string((const char *)first + 12), "Tester");
    EXPECT_EQ(first[8], 1) << "lost on level 1";
    EXPECT_EQ(first[9], 2) << "hard";
    EXPECT_EQ(std::string((const char *)&saved[4 + 32 * 9] + 12), "L8") << "the last fell out";

    // The next start shows the table with the new entry from the menu.
    session_close(s);
    ASSERT_TRUE(session_open(s));
    write_file(s.dir + "/molehisc.bin", saved);
    ASSERT_TRUE(launch(s, "tunnelix", {"-fliptype4"}));
    ASSERT_TRUE(wait_window(s, "Tunnelix V1.05", 20000));
    ASSERT_TRUE(wait_picture(s, 20000));
    to_menu();
    choose(280);  // High scores
    let_frames_pass(1500);
    keep(screenshot(s), "score_table");
    press_key(s, XK_Escape);
    click(s, 60, 420);
    end_through_menu();
    EXPECT_EQ(read_file(s.dir + "/molehisc.bin"), saved);
}

// A session through the menu into a game on hard, a few pieces laid, one
// of them replaced (the Space that ends the pause clicks on the last one:
// a replacement counts drawn frames, which the replays must draw alike),
// the level lost, a name typed into the table, and out: its recording
// replays to the same table, preferences and last frame.
TEST_F(Tunnelix, ARecordedSessionReplaysExactly)
{
    Bytes table = low_scores_table();
    expect_exact_replays(
        s, "tunnelix", "Tunnelix V1.05",
        [&](const std::string &dir) {
            write_file(dir + "/molepref.bin", le({2, 255, 0, 3, 2, 2}));
            write_file(dir + "/molehisc.bin", table);
        },
        [&] {
            to_menu();
            let_frames_pass(500);
            choose(200);
            mouse_move(s, 20, 20);
            ASSERT_TRUE(wait_level_shown());
            for (int c = 0; c < 7; c++)
                click(s, cell_centre_x(c), cell_centre_y(6));
            press_key(s, XK_F1);
            let_frames_pass(500);
            press_key(s, XK_space);
            // Lost once the mole runs out of tunnel; then the table.
            ASSERT_TRUE(wait_until([&] { return lit_share(screenshot(s), 40, 380, 90, 430) < 0.01; }, 30000));
            let_frames_pass(1500);
            type_text(s, "Replay");
            press_key(s, XK_Return);
            let_frames_pass(500);
            press_key(s, XK_Escape);
            click(s, 60, 420);
            end_through_menu();
        },
        "Replay");
}
