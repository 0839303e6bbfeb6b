// tiltpile played on a virtual display: title, a game with zaps and a
// gravity turn, the high-score table with name entry, back to the title and
// out; and the drop sound as the sound card would have played it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tiltpile/scores.h"
#include "harness.h"
#include "hiscore.h"
#include "replay_check.h"

using namespace tiltpile;

namespace {

const char TITLE[] = "Tiltpile V1.0";
// How long a live test waits for what a click or key shows: long enough
// for a machine loaded by other builds, never a wait when things go well.
const int SHOWS_MS = 10000;

struct Tiltpile : ::testing::Test {
    Session s;
    void TearDown() override { session_close(s); }
};

int cell_centre_x(int row, int column)
{
    return 64 + 64 * column + 32 * (row % 2) + 32;
}

int cell_centre_y(int row)
{
    return 20 + 64 * row + 32;
}

// Waits until the area differs from `before` in at least `pixels` pixels.
bool area_changes(Session &s, const Shot &before, int x0, int y0, int x1, int y1, int pixels = 20,
                  int timeout_ms = SHOWS_MS)
{
    return wait_until(
        [&] {
            Shot now = screenshot(s);
            return now.w && now.differing(before, x0, y0, x1, y1) >= pixels;
        },
        timeout_ms);
}

void keep(const Shot &shot, const char *name)
{
    save_png(shot, artifact_dir() + "/" + name);
}

// A table any score enters, so that the game ends in name entry.
void write_low_table(const std::string &path)
{
    score_table_setup(nullptr);
    hiscore_reset();
    for (int i = 0; i < HISCORE_ENTRIES; i++) {
        std::snprintf(hiscore.entry[i].name, sizeof hiscore.entry[i].name, "Low %d", i);
        hiscore.entry[i].score = -10 - i;
    }
    ASSERT_EQ(hiscore_write(path), 0);
}

std::string read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(Tiltpile, TitleGameZapGravityTableNameAndQuit)
{
    ASSERT_TRUE(session_open(s));
    write_low_table(s.dir + "/scores.txt");
    ASSERT_TRUE(launch(s, "tiltpile", {"-fliptype4"}));
    WindowInfo w;
    ASSERT_TRUE(wait_window(s, TITLE, 20000, &w));
    ASSERT_EQ(w.x, 0);
    ASSERT_EQ(w.y, 0);

    // The title screen: the rules text over the background, and the
    // pointer, here where every click of this test is made off the board.
    ASSERT_TRUE(wait_until([&] { return screenshot(s).colours(100, 130, 540, 250) > 20; }, 20000));
    Shot first = screenshot(s);
    mouse_move(s, 600, 440);
    EXPECT_TRUE(area_changes(s, first, 584, 424, 616, 456, 20, SHOWS_MS)) << "the pointer shows";
    Shot title = screenshot(s);
    keep(title, "tiltpile_title.png");

    // A click starts the game: the HUD comes up in its panel.
    click(s, 600, 440);
    ASSERT_TRUE(area_changes(s, title, 0, 0, 152, 100, 200));
    Shot early = screenshot(s);
    // The first block falls from the top edge into the top cell.
    EXPECT_TRUE(area_changes(s, early, 288, 0, 352, 150, 200, SHOWS_MS));

    // A click on the resting block (5, 1) zaps it: the zap count changes
    // and the block bursts.
    Shot before_zap = screenshot(s);
    click(s, cell_centre_x(5, 1), cell_centre_y(5));
    EXPECT_TRUE(area_changes(s, before_zap, 0, 40, 152, 60, 5, SHOWS_MS));
    keep(screenshot(s), "tiltpile_burst.png");

    // A right click turns the gravity indicator around.
    mouse_move(s, 600, 440);
    Shot before_turn = screenshot(s);
    click(s, 600, 440, 3);
    EXPECT_TRUE(area_changes(s, before_turn, 20, 220, 116, 316, 100, SHOWS_MS));
    keep(screenshot(s), "tiltpile_game.png");

    // ESC ends the game and the table comes up on its board: the line
    // between the first two rows' fields is one flat colour across the screen.
    auto table_up = [&] {
        Shot t = screenshot(s);
        return t.w && t.colours(16, 117, 624, 118, 2) == 1;
    };
    key_tap(s, XK_Escape);
    ASSERT_TRUE(wait_until(table_up, SHOWS_MS));
    Shot table = screenshot(s);
    keep(table, "tiltpile_table.png");

    // Name entry: the typed name goes into the first line.
    type_text(s, "Tester");
    key_tap(s, XK_Return);
    EXPECT_TRUE(area_changes(s, table, 96, 94, 420, 116, 30, SHOWS_MS));
    keep(screenshot(s), "tiltpile_named.png");

    // Any key then leaves the table; the title is exactly as before.
    key_tap(s, XK_Return);
    EXPECT_TRUE(wait_until([&] { return screenshot(s).differing(title, 0, 0, 640, 480) == 0; },
                           SHOWS_MS));

    // The table was saved with the name on top and a valid check value.
    std::string saved = read_file(s.dir + "/scores.txt");
    EXPECT_EQ(hiscore_parse(saved.data(), (long)saved.size()), 0) << saved;
    EXPECT_STREQ(hiscore.entry[0].name, "Tester");
    EXPECT_STREQ(hiscore.entry[1].name, "Low 0");

    // The next game shows the new best score and, after it, the table with
    // the name; its equal score goes below, and Enter alone names it.
    click(s, 600, 440);
    ASSERT_TRUE(area_changes(s, title, 0, 0, 152, 100, 200));
    key_tap(s, XK_Escape);
    ASSERT_TRUE(wait_until(table_up, SHOWS_MS));
    key_tap(s, XK_Return);
    wait_until([] { return false; }, 500);
    keep(screenshot(s), "tiltpile_table_again.png");
    key_tap(s, XK_Return);
    EXPECT_TRUE(wait_until([&] { return screenshot(s).differing(title, 0, 0, 640, 480) == 0; },
                           SHOWS_MS));
    saved = read_file(s.dir + "/scores.txt");
    EXPECT_EQ(hiscore_parse(saved.data(), (long)saved.size()), 0) << saved;
    EXPECT_STREQ(hiscore.entry[0].name, "Tester");
    EXPECT_STREQ(hiscore.entry[1].name, "Mr Enterkey");
    EXPECT_STREQ(hiscore.entry[2].name, "Low 0");

    key_tap(s, XK_Escape);
    int code = -1;
    ASSERT_TRUE(wait_exit(s, 10000, &code));
    EXPECT_EQ(code, 0);
}

TEST_F(Tiltpile, DropSoundIsHeardWhenAGameStarts)
{
    ASSERT_TRUE(session_open(s));
    ASSERT_TRUE(launch(s, "tiltpile", {"-fliptype4"}, true));
    WindowInfo w;
    ASSERT_TRUE(wait_window(s, TITLE, 20000, &w));
    ASSERT_TRUE(wait_until([&] { return !captured_samples(s).empty(); }, 10000))
        << "no sound output captured";
    // The title is silent.
    wait_until([] { return false; }, 500);
    size_t quiet = captured_samples(s).size();
    std::vector<int16_t> title_sound = captured_samples(s);
    title_sound.erase(title_sound.begin(), title_sound.begin() + quiet / 2);
    EXPECT_LT(rms(title_sound), 50);

    // Off the board, so no hover tick: the first tick's drop is the sound.
    click(s, 600, 440);
    EXPECT_TRUE(wait_until(
        [&] {
            std::vector<int16_t> all = captured_samples(s);
            if (all.size() <= quiet)
                return false;
            std::vector<int16_t> after(all.begin() + quiet, all.end());
            return rms(after) > 300;
        },
        5000));

    // Out through the table (the score does not enter it) and the title.
    key_tap(s, XK_Escape);
    wait_until([] { return false; }, 500);
    key_tap(s, XK_Escape);
    wait_until([] { return false; }, 500);
    key_tap(s, XK_Escape);
    int code = -1;
    ASSERT_TRUE(wait_exit(s, 10000, &code));
    EXPECT_EQ(code, 0);
}

// A session of clicks, gravity turns, a name typed into the table, and out:
// its recording replays to the same table and the same last frame.
TEST_F(Tiltpile, ARecordedSessionReplaysExactly)
{
    expect_exact_replays(
        s, "tiltpile", TITLE, [](const std::string &dir) { write_low_table(dir + "/scores.txt"); },
        [&] {
            click(s, 600, 440);
            wait_until([] { return false; }, 800);
            for (int i = 0; i < 30; i++) {
                const int row = 1 + i % 5, column = 1 + (i * 3) % 5;
                click(s, cell_centre_x(row, column), cell_centre_y(row));
                if (i % 7 == 3)
                    click(s, 600, 440, 3);
            }
            key_tap(s, XK_Escape);
            wait_until([] { return false; }, 1500);
            type_text(s, "Replay");
            key_tap(s, XK_Return);
            wait_until([] { return false; }, 800);
            key_tap(s, XK_Return);
            wait_until([] { return false; }, 800);
            key_tap(s, XK_Escape);
        },
        "Replay");
}
