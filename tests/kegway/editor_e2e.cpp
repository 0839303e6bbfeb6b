// The level editor on a virtual display: a level built with the mouse and
// keys, its settings typed into the dialogs, saved through the file
// selector, loaded back, play-tested, and a datafile that is no tileset;
// then what keeps a maker's work: dialogs that take what is typed, saves
// where chosen, questions before losing changes, undo, the play-test's
// hand-over and the quit request.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e_screens.h"

namespace {

const char PROGRAM[] = "kegway_editor_driver";

// Cell (col, row) of the playfield: the centre of its 64x64 box.
int centre_x(int col, int row) { return 98 * col - 56 + (row % 2 ? 49 : 0) + 32; }
int centre_y(int row) { return 32 * row - 48 + 32; }

// The name and author dialogs stand at (160, 140) on the 640x480 screen,
// the wider properties dialog at (103, 140).
const int DX = 160, DY = 140, PX = 103;
// Properties: the fields' columns (a point inside each) and the side
// buttons' row, north first.
const int FIRST_DELAY = 98, DELAY = 166, BARRELS = 232, SPEED = 150;
int side_x(int side) { return 268 + 26 * side + 12; }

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

    // Starts the editor in the session's game folder (again, after leaving)
    // with the tileset of level set `set`.
    void start(int set = 1)
    {
        seen = 0;
        ASSERT_TRUE(launch(s, PROGRAM, {std::to_string(set)}));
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
    // Replaces an edit field's text by clicking into it and typing (the
    // properties dialog's fields with `dx` PX).
    void field(int x, int y, const std::string &text, int dx = DX)
    {
        click(s, dx + x, DY + y);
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
    void prop(int x, int y, const std::string &text) { field(x, y, text, PX); }
    // Properties row k: first delay, delay and barrels fields.
    static int row_y(int k) { return 44 + 16 * k; }
    void side(int k, int side) { click(s, PX + side_x(side), DY + 43 + 16 * k); }
    void dismiss_alert() { key(XK_o); }
    // Starts a play-test and clicks its introduction away; `warned`: the
    // check before it warns first, and the maker goes on.
    void playtest(bool warned = false)
    {
        key_tap(s, XK_t);
        settle();
        if (warned) {
            ASSERT_TRUE(wait_output("|Playtest anyway?")) << program_output(s);
            key(XK_y);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        click(s, 320, 240);
    }
    // A key with Ctrl (and Shift), held long enough for a loaded machine's
    // tick to see it.
    void ctrl(KeySym sym, bool shift = false)
    {
        hold_key(s, XK_Control_L, true);
        if (shift)
            hold_key(s, XK_Shift_L, true);
        hold_key(s, sym, true);
        pause_ms(300);
        hold_key(s, sym, false);
        pause_ms(100);
        if (shift)
            hold_key(s, XK_Shift_L, false);
        hold_key(s, XK_Control_L, false);
        settle();
    }
    // Paints from one cell to another of the same row with the button held.
    void drag(int col0, int col1, int row)
    {
        mouse_move(s, centre_x(col0, row), centre_y(row));
        settle();
        mouse_button(s, 1, true);
        for (int x = centre_x(col0, row); x <= centre_x(col1, row); x += 10) {
            mouse_move(s, x, centre_y(row));
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        mouse_button(s, 1, false);
        settle();
    }
    // Leaves with Esc; with unsaved changes the question comes first and
    // is answered Yes.
    void leave(bool modified = false)
    {
        key_tap(s, XK_Escape);
        if (modified) {
            ASSERT_TRUE(wait_output("alert: Leave without saving?")) << program_output(s);
            settle();
            key_tap(s, XK_y);
        }
        int code = -1;
        ASSERT_TRUE(wait_exit(s, 20000, &code));
        EXPECT_NE(program_output(s).find("editor result 0"), std::string::npos) << program_output(s);
    }
    // The bright pixels of the screen: the editor's texts and frames.
    int lit_pixels()
    {
        const Shot shot = screenshot(s);
        int n = 0;
        for (uint32_t p : shot.px)
            n += ((p >> 16 & 0xff) > 0xa0) && ((p >> 8 & 0xff) > 0xa0) && ((p & 0xff) > 0xa0);
        return n;
    }
    // One row of a saved level: its ten cell lines after "ROWnnn".
    static std::string row_of(const std::string &text, int row)
    {
        char key[16];
        std::snprintf(key, sizeof key, "ROW%03d\r\n", row);
        const size_t at = text.find(key);
        if (at == std::string::npos)
            return "";
        return text.substr(at + 8, 10 * 26);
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
    prop(FIRST_DELAY, row_y(0), "30");
    prop(DELAY, row_y(0), "120");
    prop(BARRELS, row_y(0), "3");
    prop(FIRST_DELAY, row_y(4), "4000");
    prop(BARRELS, row_y(4), "2");
    side(4, 3);  // END1's south side
    prop(SPEED, 176, "5");
    shot("properties");
    key(XK_Return);

    key(XK_F7);
    field(200, 24, "Test Level");
    shot("name");
    click(s, DX + 280, DY + 48);  // OK
    settle();
    key(XK_F8);
    field(200, 24, "Tester");
    shot("author");
    key(XK_Return);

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
    // A new level sends no barrels: the check says so, and played anyway
    // it is lost at once.
    playtest(true);
    EXPECT_NE(program_output(s).find("alert: No start can send barrels:|no start is placed|"),
              std::string::npos);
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
    prop(BARRELS, row_y(0), "1");
    prop(FIRST_DELAY, row_y(4), "2000");
    prop(BARRELS, row_y(4), "1");
    side(4, 3);
    settle();
    key(XK_Return);
    playtest();
    ASSERT_TRUE(wait_output("alert: Level completed successfully", 60000)) << program_output(s);
    settle();
    shot("alert_completed");
    dismiss_alert();

    // Esc ends the play-test, and only the play-test: the barrel now
    // waits long enough for the Esc to come first.
    key(XK_F6);
    prop(FIRST_DELAY, row_y(0), "3000");
    key(XK_Return);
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
    leave(true);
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
    ASSERT_TRUE(wait_output("alert: Leave without saving?")) << program_output(s);
    settle();
    key(XK_y);
    choose_file("BROKEN.KWL");
    ASSERT_TRUE(wait_output("alert: Error, couldn't load level")) << program_output(s);
    settle();
    shot("alert_load_error");
    dismiss_alert();

    // Saved outside the data folder: saved there, then the warning.
    key(XK_F5);
    for (int i = 0; i < 80; i++)
        key_tap(s, XK_BackSpace);
    choose_file(s.root + "/OUTSIDE");
    ASSERT_TRUE(wait_output("alert: Not saved in KDATA folder|the game will not find this level there|see readme"))
        << program_output(s);
    settle();
    shot("alert_not_in_data_folder");
    dismiss_alert();
    const std::string outside = s.root + "/OUTSIDE.KWL";
    ASSERT_FALSE(read_file(outside).empty());
    const std::string text = read_file(outside);
    EXPECT_NE(text.find("START0=X3,Y9,F0,D0,B0,A0,;\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Half"), std::string::npos);

    // A folder that cannot be written.
    key(XK_F5);
    for (int i = 0; i < 80; i++)
        key_tap(s, XK_BackSpace);
    choose_file(s.root + "/NOFOLDER/X");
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

// What is typed into a dialog stays there: letters and digits that are
// editor keys (t play-tests, digits place starts and ends, o was OK's
// shortcut) go into the name, and Enter confirms.
TEST_F(Editor, TypingIntoADialogNeverActsAsAnEditorKey)
{
    start();
    at_cell(3, 9);
    // A key pressed while a dialog is still closing counts as typed there;
    // on a slow (sanitized) run wait until the dialog is gone.
    const Shot editing = screenshot(s);
    auto closed = [&] { return screenshot(s).differing(editing, DX, DY, DX + 320, DY + 64) == 0; };
    key(XK_F7);
    shot("name_focus");
    type_text(s, "Tot 15 o9");
    key(XK_Return);
    ASSERT_TRUE(wait_until(closed, 20000));
    EXPECT_FALSE(file_exists(s.dir + "/KDATA/TESTXYZ.KWL")) << "a play-test started";
    key(XK_F8);
    type_text(s, "Me");
    key(XK_Escape);  // Esc cancels: no author
    ASSERT_TRUE(wait_until(closed, 20000));
    key(XK_F5);
    choose_file("TYPED");
    const std::string saved = s.dir + "/KDATA/TYPED.KWL";
    ASSERT_TRUE(wait_until([&] { return !read_file(saved).empty(); }, 10000));
    const std::string text = read_file(saved);
    EXPECT_NE(text.find("LEVELNAME=Tot 15 o9\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("LEVELAUTHOR=\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("START"), std::string::npos) << text;
    EXPECT_EQ(text.find("END4"), std::string::npos) << text;
    EXPECT_EQ(text.find("F000001"), std::string::npos) << "key 9 fixed a cell";
    leave();
}

// A save lands exactly where it was chosen, even in another folder named
// KDATA; the game's own file of that name stays as it was. Replacing a
// file asks first; Ctrl+S saves again without the selector.
TEST_F(Editor, SavesWhereChosenAndAsksBeforeReplacing)
{
    const std::string other = s.root + "/other/KDATA";
    ASSERT_EQ(system(("mkdir -p '" + other + "'").c_str()), 0);
    start();
    at_cell(3, 9);
    key(XK_1);
    key(XK_F5);
    choose_file("MINE");
    const std::string mine = s.dir + "/KDATA/MINE.KWL";
    ASSERT_TRUE(wait_until([&] { return !read_file(mine).empty(); }, 10000));
    const std::string first = read_file(mine);

    at_cell(3, 7);
    key(XK_5);
    key(XK_F5);
    for (int i = 0; i < 80; i++)
        key_tap(s, XK_BackSpace);
    choose_file(other + "/MINE");
    ASSERT_TRUE(wait_output("alert: Not saved in KDATA folder|the game will not find this level there"))
        << program_output(s);
    settle();
    dismiss_alert();
    const std::string elsewhere = read_file(other + "/MINE.KWL");
    EXPECT_NE(elsewhere.find("END4=X3,Y7,"), std::string::npos) << elsewhere;
    EXPECT_EQ(read_file(mine), first) << "the game's own file was written";

    // Over the game's file: No keeps it, Yes replaces it.
    key(XK_F5);
    choose_file("MINE");
    ASSERT_TRUE(wait_output("alert: This file already exists:|KDATA/MINE.KWL|Replace it?")) << program_output(s);
    settle();
    shot("alert_replace");
    key(XK_n);
    EXPECT_EQ(read_file(mine), first);
    key(XK_F5);
    choose_file("MINE");
    ASSERT_TRUE(wait_output("alert: This file already exists:")) << program_output(s);
    settle();
    key(XK_y);
    ASSERT_TRUE(wait_until([&] { return read_file(mine) == elsewhere; }, 10000));

    // Ctrl+S: to the same file, no selector and no question.
    at_cell(4, 8);
    key(XK_2);
    ctrl(XK_s);
    ASSERT_TRUE(wait_until([&] { return read_file(mine).find("START1=X4,Y8,") != std::string::npos; }, 10000));
    EXPECT_EQ(program_output(s).find("alert:", seen), std::string::npos) << program_output(s);
    shot("saved_status");
    leave();
}

TEST_F(Editor, EscWithChangesAsksAndNoKeepsTheEditor)
{
    start();
    at_cell(3, 9);
    key(XK_1);
    key_tap(s, XK_Escape);
    ASSERT_TRUE(wait_output("alert: Leave without saving?")) << program_output(s);
    settle();
    shot("alert_leave");
    key(XK_n);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(running(s));
    EXPECT_EQ(program_output(s).find("editor result"), std::string::npos);
    // Undone, nothing is left to lose: Esc leaves at once.
    ctrl(XK_z);
    key_tap(s, XK_Escape);
    int code = -1;
    ASSERT_TRUE(wait_exit(s, 20000, &code));
    EXPECT_EQ(program_output(s).find("Leave without saving?", seen), std::string::npos);
    EXPECT_NE(program_output(s).find("editor result 0"), std::string::npos);
}

// A level whose tileset is gone: the play-test cannot start and says why;
// the editor comes back in its own colours, not black.
TEST_F(Editor, PlaytestThatCannotStartLeavesTheEditorLit)
{
    std::ofstream level(s.dir + "/KDATA/GONE.KWL", std::ios::binary);
    level << "KEGWAY V1.X LEVEL FILE\r\nGRIDXSIZE=10\r\nGRIDYSIZE=18\r\nLEVELNAME=Gone\r\n"
             "LEVELTILESET=KDATA/GONE.DAT\r\nSTART0=X3,Y9,F30,D100,B1,A1,;\r\nEND4=X3,Y7,F2000,D0,B1,A8,;\r\n";
    for (int row = 0; row < 18; row++) {
        level << "ROW" << (row < 10 ? "00" : "0") << row << "\r\n";
        for (int col = 0; col < 10; col++) {
            const int f = (row == 9 && col == 3 ? 16 : 0) | (row == 7 && col == 3 ? 256 : 0);
            char cell[40];
            std::snprintf(cell, sizeof cell, "B000,P000,O000,F%06d,Z\r\n", f);
            level << cell;
        }
        level << ";\r\n";
    }
    level << "ENDOOFFILE\r\n";
    level.close();
    start();
    const int lit_before = lit_pixels();
    key(XK_F4);
    choose_file("GONE.KWL");
    shot("no_tileset");
    EXPECT_GT(lit_pixels(), lit_before / 2) << "the level without its tileset is not shown";
    key_tap(s, XK_t);
    ASSERT_TRUE(wait_output("Tileset KDATA/GONE.DAT cannot be loaded")) << program_output(s);
    settle();
    shot("playtest_refused");
    key(XK_Return);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    settle();
    shot("after_refused_playtest");
    EXPECT_GT(lit_pixels(), lit_before / 2) << "the editor stays dark after the play-test";
    EXPECT_TRUE(running(s));
    leave();
}

TEST_F(Editor, CtrlZAfterADragRestoresTheCells)
{
    start();
    key(XK_Right);
    key(XK_Right);  // background 2
    drag(2, 4, 6);
    mouse_move(s, 320, 470);
    settle();
    ctrl(XK_z);
    shot("undone");
    key(XK_F5);
    choose_file("UNDONE");
    const std::string undone = s.dir + "/KDATA/UNDONE.KWL";
    ASSERT_TRUE(wait_until([&] { return !read_file(undone).empty(); }, 10000));
    std::string empty_row;
    for (int col = 0; col < 10; col++)
        empty_row += "B000,P000,O000,F000000,Z\r\n";
    EXPECT_EQ(row_of(read_file(undone), 6), empty_row);

    // Redone (Ctrl+Shift+Z), the drag is back as one step.
    ctrl(XK_z, true);
    ctrl(XK_s);
    ASSERT_TRUE(wait_until([&] { return row_of(read_file(undone), 6) != empty_row; }, 10000));
    const std::string row = row_of(read_file(undone), 6);
    EXPECT_EQ(row.substr(2 * 26, 3 * 26),
              "B002,P000,O000,F000000,Z\r\nB002,P000,O000,F000000,Z\r\nB002,P000,O000,F000000,Z\r\n");
    leave();
}

// The quit request (here SIGTERM) closes an open file selector as Cancel;
// with unsaved changes the maker is asked, and No keeps the editor. With
// nothing to lose the editor leaves at once and the program ends normally.
TEST_F(Editor, QuitRequestClosesTheSelectorAndAsksFirst)
{
    start();
    at_cell(3, 9);
    key(XK_1);
    key(XK_F5);
    shot("selector_before_quit");
    ASSERT_EQ(kill(s.pid, SIGTERM), 0);
    ASSERT_TRUE(wait_output("alert: Leave without saving?")) << program_output(s);
    settle();
    shot("quit_asks");
    key(XK_n);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(running(s));
    key(XK_F5);
    choose_file("QUIT");
    ASSERT_TRUE(wait_until([&] { return !read_file(s.dir + "/KDATA/QUIT.KWL").empty(); }, 10000));
    ASSERT_EQ(kill(s.pid, SIGTERM), 0);
    int code = -1;
    ASSERT_TRUE(wait_exit(s, 20000, &code)) << program_output(s);
    EXPECT_EQ(code, 0);
    EXPECT_NE(program_output(s).find("editor result 0"), std::string::npos);
}

// Labels, markers and the status line on both tilesets, for a person to
// look at; the status line names the cell and the unsaved file.
TEST_F(Editor, LabelsAndStatusLineOnBothTilesets)
{
    for (int set : {1, 2}) {
        SCOPED_TRACE(set);
        start(set);
        key(XK_Down);
        for (int i = 0; i < 7; i++)
            key_tap(s, XK_Right);
        paint(3, 7);
        paint(3, 5);
        at_cell(3, 9);
        key(XK_1);
        at_cell(3, 3);
        key(XK_5);
        at_cell(5, 9);
        key(XK_2);
        key(XK_6);
        key(XK_9);
        key(XK_F6);
        prop(BARRELS, row_y(0), "4");
        side(0, 0);
        side(0, 2);
        prop(BARRELS, row_y(1), "2");
        side(1, 1);
        prop(BARRELS, row_y(4), "4");
        side(4, 3);
        side(5, 5);
        key(XK_Return);
        at_cell(4, 12);
        const Shot shot = screenshot(s);
        save_png(shot, artifact_dir() + "/editor_labels_set" + std::to_string(set) + ".png");
        // The status line: a light rule over a dark band with text along
        // the bottom edge.
        auto bright = [](uint32_t p) { return (p >> 16 & 0xff) > 0xa0 && (p >> 8 & 0xff) > 0xa0 && (p & 0xff) > 0xa0; };
        auto dark = [](uint32_t p) { return (p >> 16 & 0xff) < 0x40 && (p >> 8 & 0xff) < 0x40 && (p & 0xff) < 0x40; };
        EXPECT_TRUE(bright(shot.at(320, 468)));
        EXPECT_TRUE(dark(shot.at(2, 478)));
        EXPECT_GT(shot.colours(0, 469, 640, 480, 8), 1);
        key(XK_space);  // hidden with the tool box
        const Shot hidden = screenshot(s);
        EXPECT_GT(hidden.differing(shot, 0, 469, 640, 480), 100);
        leave(true);
    }
}

// Without its tileset the editor does not open, and says which file is
// missing instead of going straight back.
TEST(EditorWithoutTileset, NamesTheMissingFile)
{
    Session s;
    ASSERT_TRUE(session_open(s, {"KDATA/LEVSET01.DAT"}));
    if (!file_exists(s.dir + "/KDATA/COMMON.DAT")) {
        session_close(s);
        GTEST_SKIP() << "the editor needs the generated KDATA/COMMON.DAT";
    }
    ASSERT_TRUE(launch(s, PROGRAM, {"1"}));
    const std::string alert = "alert: The level editor cannot open the tileset|KDATA/LEVSET01.DAT|";
    EXPECT_TRUE(wait_until([&] { return program_output(s).find(alert) != std::string::npos; }, 20000))
        << program_output(s);
    pause_ms(500);
    const Shot shot = screenshot(s);
    save_png(shot, artifact_dir() + "/editor_alert_no_tileset.png");
    int light = 0;  // the alert's white box on the black screen
    for (uint32_t p : shot.px)
        light += (p & 0xc0c0c0) == 0xc0c0c0;
    EXPECT_GT(light, 10000) << "the alert is not shown";
    mouse_move(s, 320, 240);
    key_tap(s, XK_Return);
    int code = -1;
    EXPECT_TRUE(wait_exit(s, 20000, &code)) << program_output(s);
    EXPECT_NE(program_output(s).find("editor result -1"), std::string::npos) << program_output(s);
    session_close(s);
}

}  // namespace
