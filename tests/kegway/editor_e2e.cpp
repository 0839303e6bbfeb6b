// The level editor on a virtual display: a level built with the mouse and
// keys, its settings typed into the dialogs, saved through the file
// selector, loaded back, play-tested, and a datafile that is no tileset.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "harness.h"

namespace {

const char PROGRAM[] = "kegway_editor_driver";

// Cell (col, row) of the playfield: the centre of its 64x64 box.
int centre_x(int col, int row) { return 98 * col - 56 + (row % 2 ? 49 : 0) + 32; }
int centre_y(int row) { return 32 * row - 48 + 32; }

// The dialogs stand at (160, 140) on the 640x480 screen.
const int DX = 160, DY = 140;

std::string read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

struct Editor : ::testing::Test {
    Session s;
    size_t seen = 0;  // output read up to here by wait_output
    void SetUp() override
    {
        ASSERT_TRUE(session_open(s));
        if (!std::ifstream(s.dir + "/KDATA/LEVSET01.DAT") || !std::ifstream(s.dir + "/KDATA/COMMON.DAT"))
            GTEST_SKIP() << "the editor needs the generated KDATA/COMMON.DAT and LEVSET01.DAT";
    }
    void TearDown() override { session_close(s); }

    // Starts the editor in the session's game folder (again, after leaving).
    void start()
    {
        seen = 0;
        ASSERT_TRUE(launch(s, PROGRAM));
        ASSERT_TRUE(wait_picture(s, 20000)) << program_output(s);
        // The first frames are up once the cell numbers are drawn.
        settle();
    }
    // The editor acts on keys and clicks at its next tick; library dialogs
    // draw as soon as they open. Waiting for the screen to stop changing
    // covers both.
    void settle()
    {
        Shot last = screenshot(s);
        wait_until(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                Shot now = screenshot(s);
                const bool same = now.differing(last, 0, 0, 640, 480) == 0;
                last = now;
                return same;
            },
            5000);
    }
    bool wait_output(const std::string &text, int timeout_ms = 20000)
    {
        return wait_until(
            [&] {
                const std::string out = program_output(s);
                const size_t at = out.find(text, seen);
                if (at == std::string::npos)
                    return false;
                seen = at + text.size();
                return true;
            },
            timeout_ms);
    }
    void key(KeySym sym)
    {
        key_tap(s, sym);
        settle();
    }
    void at_cell(int col, int row)
    {
        mouse_move(s, centre_x(col, row), centre_y(row));
        settle();
    }
    void paint(int col, int row)
    {
        click(s, centre_x(col, row), centre_y(row));
        settle();
    }
    // Replaces an edit field's text by clicking into it and typing.
    void field(int x, int y, const std::string &text)
    {
        click(s, DX + x, DY + y);
        key_tap(s, XK_End);
        for (int i = 0; i < 12; i++)
            key_tap(s, XK_BackSpace);
        type_text(s, text);
        settle();
    }
    void shot(const std::string &name) { save_png(screenshot(s), artifact_dir() + "/editor_" + name + ".png"); }
    void choose_file(const std::string &name)
    {
        type_text(s, name);
        key(XK_Return);
    }
    // Properties row k: first delay, delay and barrels fields.
    static int row_y(int k) { return 44 + 16 * k; }
    void dismiss_alert() { key(XK_o); }
    // Starts a play-test and clicks its introduction away.
    void playtest()
    {
        key_tap(s, XK_t);
        settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        click(s, 320, 240);
    }
    void leave()
    {
        key_tap(s, XK_Escape);
        int code = -1;
        ASSERT_TRUE(wait_exit(s, 20000, &code));
        EXPECT_NE(program_output(s).find("editor result 0"), std::string::npos) << program_output(s);
    }
};

TEST_F(Editor, BuildsALevelSavesItAndLoadsItBack)
{
    start();
    shot("toolbox_back");
    // Backgrounds: tile 2 on two cells, painted by dragging across them.
    key(XK_Right);
    key(XK_Right);
    mouse_move(s, centre_x(2, 6), centre_y(6));
    settle();
    mouse_button(s, 1, true);
    for (int x = centre_x(2, 6); x <= centre_x(3, 6); x += 10) {
        mouse_move(s, x, centre_y(6));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    mouse_button(s, 1, false);
    settle();
    // Paths: the path layer's number 7 (north to south) on three cells.
    key(XK_Down);
    for (int i = 0; i < 7; i++)
        key_tap(s, XK_Right);
    settle();
    shot("toolbox_path");
    paint(3, 5);
    paint(3, 7);
    paint(3, 9);
    key(XK_Down);
    key(XK_Right);
    shot("toolbox_over");
    paint(1, 11);
    // Start 1 and end 1.
    at_cell(3, 11);
    key(XK_1);
    at_cell(3, 3);
    key(XK_5);
    key(XK_9);
    shot("cells");

    key(XK_F6);
    field(78 + 50, row_y(0), "30");
    field(146 + 50, row_y(0), "120");
    field(214 + 20, row_y(0), "3");
    field(78 + 50, row_y(4), "4000");
    field(214 + 20, row_y(4), "2");
    click(s, DX + 268, DY + 46 + 64);  // END1's south side
    field(146 + 20, 176, "5");
    shot("properties");
    key(XK_Escape);

    key(XK_F7);
    field(200, 24, "Test Level");
    shot("name");
    click(s, DX + 280, DY + 48);  // OK
    settle();
    key(XK_F8);
    field(200, 24, "Tester");
    shot("author");
    key(XK_Escape);

    key(XK_F1);
    shot("help");
    key(XK_F1);

    key(XK_F5);
    shot("save_selector");
    choose_file("E2ELEVEL");
    const std::string saved = s.dir + "/KDATA/E2ELEVEL.KWL";
    ASSERT_TRUE(wait_until([&] { return !read_file(saved).empty(); }, 10000));
    const std::string text = read_file(saved);
    EXPECT_EQ(text.compare(0, 24, "KEGWAY V1.X LEVEL FILE\r\n"), 0);
    for (const char *line : {"LEVELNAME=Test Level\r\n", "LEVELAUTHOR=Tester\r\n", "BARRELSPEED=5\r\n",
                             "START0=X3,Y11,F30,D120,B3,A0,;\r\n", "END4=X3,Y3,F4000,D0,B2,A8,;\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    // Row 5: column 3 holds path 7; row 3, column 3 is fixed and end 1.
    EXPECT_NE(text.find("ROW005\r\nB000,P000,O000,F000000,Z\r\nB000,P000,O000,F000000,Z\r\n"
                        "B000,P000,O000,F000000,Z\r\nB000,P007,O000,F000000,Z\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("ROW006\r\nB000,P000,O000,F000000,Z\r\nB000,P000,O000,F000000,Z\r\n"
                        "B002,P000,O000,F000000,Z\r\nB002,P000,O000,F000000,Z\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("ROW003\r\nB000,P000,O000,F000000,Z\r\nB000,P000,O000,F000000,Z\r\n"
                        "B000,P000,O000,F000000,Z\r\nB000,P000,O000,F000257,Z\r\n"),
              std::string::npos);
    leave();

    // Back in with a new level: load the saved one and save it again.
    start();
    key(XK_F4);
    choose_file("E2ELEVEL.KWL");
    shot("loaded");
    key(XK_F5);
    choose_file("AGAIN");
    const std::string again = s.dir + "/KDATA/AGAIN.KWL";
    ASSERT_TRUE(wait_until([&] { return read_file(again).size() == text.size(); }, 10000));
    EXPECT_EQ(read_file(again), text);
    leave();
}

TEST_F(Editor, PlaytestReportsItsOutcomeAndEscStaysInTheEditor)
{
    start();
    // A new level sends no barrels: lost at once.
    playtest();
    ASSERT_TRUE(wait_output("alert: You failed that level!")) << program_output(s);
    settle();
    shot("alert_failed");
    dismiss_alert();

    // Start 1 sends one barrel north at once into end 1, whose south side
    // is open: won without a single path.
    at_cell(3, 9);
    key(XK_1);
    at_cell(3, 7);
    key(XK_5);
    key(XK_F6);
    field(214 + 20, row_y(0), "1");
    field(78 + 50, row_y(4), "2000");
    field(214 + 20, row_y(4), "1");
    click(s, DX + 268, DY + 46 + 64);
    settle();
    key(XK_Escape);
    playtest();
    ASSERT_TRUE(wait_output("alert: Level completed successfully", 60000)) << program_output(s);
    settle();
    shot("alert_completed");
    dismiss_alert();

    // Esc ends the play-test, and only the play-test: the barrel now
    // waits long enough for the Esc to come first.
    key(XK_F6);
    field(78 + 50, row_y(0), "3000");
    key(XK_Escape);
    playtest();
    std::this_thread::sleep_for(std::chrono::seconds(3));  // past the fade-in
    key_tap(s, XK_Escape);
    ASSERT_TRUE(wait_output("alert: You ESCAPEd that level")) << program_output(s);
    settle();
    dismiss_alert();
    settle();
    EXPECT_TRUE(running(s));
    EXPECT_EQ(program_output(s).find("editor result"), std::string::npos);
    shot("after_playtest");
    leave();
}

TEST_F(Editor, DatafileThatIsNoTilesetFallsBackToTheFirstSet)
{
    start();
    key(XK_F3);
    ASSERT_TRUE(wait_output("alert: Only paths will be kept"));
    shot("alert_change_tileset");
    dismiss_alert();
    shot("tileset_selector");
    choose_file("COMMON.DAT");
    ASSERT_TRUE(wait_output("alert: This is not a level graphics set")) << program_output(s);
    settle();
    shot("alert_not_tileset");
    dismiss_alert();
    key(XK_F5);
    choose_file("FALLBACK");
    const std::string saved = s.dir + "/KDATA/FALLBACK.KWL";
    ASSERT_TRUE(wait_until([&] { return !read_file(saved).empty(); }, 10000));
    EXPECT_NE(read_file(saved).find("LEVELTILESET=KDATA/LEVSET01.DAT\r\n"), std::string::npos);
    leave();
}

TEST_F(Editor, FileErrorsAreReportedAndKeepTheLevel)
{
    // Right header and grid, rows missing: the level in memory stays.
    std::ofstream(s.dir + "/KDATA/BROKEN.KWL", std::ios::binary)
        << "KEGWAY V1.X LEVEL FILE\r\nGRIDXSIZE=10\r\nGRIDYSIZE=18\r\nLEVELNAME=Half\r\n"
           "START1=X1,Y2,F3,D4,B5,A6,;\r\nROW000\r\nB001,P001,O000,F000000,Z\r\n;\r\nENDOOFFILE\r\n";
    start();
    at_cell(3, 9);
    key(XK_1);
    key(XK_F4);
    choose_file("BROKEN.KWL");
    ASSERT_TRUE(wait_output("alert: Error, couldn't load level")) << program_output(s);
    settle();
    shot("alert_load_error");
    dismiss_alert();

    // Saved outside the data folder: the warning, then the whole path.
    key(XK_F5);
    for (int i = 0; i < 80; i++)
        key_tap(s, XK_BackSpace);
    choose_file(s.root + "/OUTSIDE");
    ASSERT_TRUE(wait_output("alert: Not saved in KDATA folder|you may have problems...|")) << program_output(s);
    settle();
    shot("alert_not_in_data_folder");
    dismiss_alert();
    const std::string outside = s.root + "/OUTSIDE.KWL";
    ASSERT_TRUE(wait_until([&] { return !read_file(outside).empty(); }, 10000));
    const std::string text = read_file(outside);
    EXPECT_NE(text.find("START0=X3,Y9,F0,D0,B0,A0,;\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Half"), std::string::npos);

    // A folder that cannot be written.
    key(XK_F5);
    for (int i = 0; i < 80; i++)
        key_tap(s, XK_BackSpace);
    choose_file(s.root + "/NOFOLDER/X");
    ASSERT_TRUE(wait_output("alert: Not saved in KDATA folder")) << program_output(s);
    settle();
    dismiss_alert();
    ASSERT_TRUE(wait_output("alert: Error, couldn't save level")) << program_output(s);
    settle();
    shot("alert_save_error");
    dismiss_alert();
    leave();
}

// The whole program: the menu's Editor button opens the editor, Esc comes
// back to the menu, and the level saved there is in the data folder.
TEST_F(Editor, MenuOpensTheEditorAndEscReturnsToIt)
{
    ASSERT_TRUE(launch(s, "kegway", {"-fliptype4"}));
    if (!wait_picture(s, 20000) && !running(s))
        GTEST_SKIP() << "this build's program has no title and menu yet";
    // A click where the menu has no button skips the title animation.
    const int idle_x = 620, idle_y = 420, editor_x = 165, editor_y = 163;
    click(s, idle_x, idle_y);
    settle();
    const Shot menu = screenshot(s);
    click(s, editor_x, editor_y);
    // The tool box's white frame stands in the bottom right corner.
    auto editor_shown = [&] {
        const Shot now = screenshot(s);
        return now.at(558, 430) == 0xffffff && now.at(625, 430) == 0xffffff;
    };
    ASSERT_TRUE(wait_until(editor_shown, 20000)) << program_output(s);
    settle();
    shot("from_menu");
    at_cell(3, 9);
    key(XK_1);
    key(XK_F5);
    choose_file("MENU");
    ASSERT_TRUE(wait_until([&] { return !read_file(s.dir + "/KDATA/MENU.KWL").empty(); }, 10000));
    key_tap(s, XK_Escape);
    ASSERT_TRUE(wait_until([&] { return !editor_shown(); }, 10000));
    EXPECT_TRUE(running(s));
    // The title comes again; skipped, it leads to the menu, where Esc quits.
    click(s, idle_x, idle_y);
    settle();
    EXPECT_LT(screenshot(s).differing(menu, 60, 120, 580, 360), 520 * 240 / 4) << "not the menu";
    shot("menu_after_editor");
    key_tap(s, XK_Escape);
    int code = -1;
    ASSERT_TRUE(wait_exit(s, 20000, &code));
    EXPECT_EQ(code, 0);
}

}  // namespace
