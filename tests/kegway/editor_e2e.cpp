// The level editor, the whole program: a level built with the mouse and
// keys, its settings typed into the dialogs, saved through the file
// selector, loaded back, play-tested, and a datafile that is no tileset;
// then what keeps a maker's work: dialogs that take what is typed, saves
// where chosen, questions before losing changes, undo, the play-test's
// hand-over and the quit request.
//
// Most sessions are recordings written here and replayed as fast as the
// editor draws; the written levels, the alerts the editor logs and chosen
// frames are checked afterwards. A few run on live X input, for the input
// path itself: typing into a dialog, the quit request, and a recorded live
// session that replays exactly.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "bmp_shot.h"
#include "e2e_screens.h"
#include "kegway/level.h"
#include "recording_builder.h"
#include "replay_check.h"

namespace {

const char PROGRAM[] = "kegway_editor_driver";
const char TITLE[] = "Kegway V1.05";
// The window's title once the editor is up, until the level changes.
const char EDITOR_TITLE[] = "Kegway V1.05 - Level Editor - new level";

// Cell (col, row) of the playfield: the centre of its 64x64 box.
int centre_x(int col, int row) { return 98 * col - 56 + (row % 2 ? 49 : 0) + 32; }
int centre_y(int row) { return 32 * row - 48 + 32; }

// The name and author dialogs stand at (160, 140) on the 640x480 screen.
const int DX = 160, DY = 140;
// The properties dialog's focus order (Tab): a row of three fields for
// each start and end, north first, the barrel speed, six side buttons for
// each start and end, then OK and Cancel.
enum { FIRST_DELAY, DELAY, BARRELS };
const int SPEED_FIELD = 24, FIRST_SIDE = 25, FOCUSABLE = 75;

// Ticks between two steps of a recorded session: the editor acts on a key
// at its next tick, a library dialog within a few passes of its loop
// (each pass takes a tick).
const int GAP = 20;
// A play-test's introduction takes clicks once its locked ticks are over.
const int INTRO_WAIT = 90;
const int INTRO_X = 320, INTRO_Y = 440;

// The readkey() values a dialog reads for the keys that are no text.
int typed_key(int scancode, int ascii = 0) { return scancode << 8 | ascii; }
const int TYPED_ENTER = typed_key(KEY_ENTER, '\r');
const int TYPED_ESC = typed_key(KEY_ESC, 27);
const int TYPED_BACKSPACE = typed_key(KEY_BACKSPACE, 8);
const int TYPED_END = typed_key(KEY_END);
const int TYPED_TAB = typed_key(KEY_TAB, '\t');
const int TYPED_SPACE = typed_key(KEY_SPACE, ' ');

// The tool box's white frame stands in the bottom right corner.
bool editor_shown(const Shot &shot)
{
    return shot.w && shot.at(558, 430) == 0xffffff && shot.at(625, 430) == 0xffffff;
}

bool bright(uint32_t p)
{
    return (p >> 16 & 0xff) > 0xa0 && (p >> 8 & 0xff) > 0xa0 && (p & 0xff) > 0xa0;
}

bool dark(uint32_t p)
{
    return (p >> 16 & 0xff) < 0x40 && (p >> 8 & 0xff) < 0x40 && (p & 0xff) < 0x40;
}

// The editor's status line: a light rule over a dark band with text along
// the bottom edge.
bool status_line_shown(const Shot &shot)
{
    return shot.w && bright(shot.at(320, 468)) && dark(shot.at(2, 478)) && shot.colours(0, 469, 640, 480, 8) > 1;
}

// The bright pixels of a frame: the editor's texts and frames.
int lit_pixels(const Shot &shot)
{
    int n = 0;
    for (uint32_t p : shot.px)
        n += bright(p);
    return n;
}

// One row of a saved level: its ten cell lines after "ROWnnn".
std::string row_of(const std::string &text, int row)
{
    char key[16];
    std::snprintf(key, sizeof key, "ROW%03d\r\n", row);
    const size_t at = text.find(key);
    if (at == std::string::npos)
        return "";
    return text.substr(at + 8, 10 * 26);
}

// The alerts the editor logged, in order, without their "alert: ".
std::vector<std::string> alerts_in(const std::string &output)
{
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("alert: ", 0) == 0)
            found.push_back(line.substr(7));
    return found;
}

// A session's input, step by step, for a recording.
struct EditorRecording : RecordingBuilder {
    std::vector<std::pair<long, std::string>> shots;  // tick, picture name

    EditorRecording() : RecordingBuilder(TITLE) { wait(); }

    void wait(int ticks = GAP) { idle_until(tick() + ticks); }
    void press(int scancode, int typed = 0)
    {
        key(scancode, typed);
        wait();
    }
    // Held for a few ticks: a library dialog looks at the buttons more
    // than once a pass.
    void press_at(int x, int y, int button = 1)
    {
        point(x, y);
        wait(2);
        held.buttons |= button;
        wait(3);
        held.buttons &= ~button;
        wait();
    }
    void at_cell(int col, int row)
    {
        point(centre_x(col, row), centre_y(row));
        wait(2);
    }
    void paint(int col, int row) { press_at(centre_x(col, row), centre_y(row)); }
    // Paints from one cell to another of the same row with the button held.
    void drag(int col0, int col1, int row)
    {
        at_cell(col0, row);
        held.buttons = 1;
        for (int x = centre_x(col0, row); x <= centre_x(col1, row); x += 10) {
            point(x, centre_y(row));
            step();
        }
        held.buttons = 0;
        step();
        wait();
    }
    // A key with Ctrl (and Shift) held around it.
    void ctrl(int scancode, bool shift = false)
    {
        held.keys[KEY_LCONTROL] = true;
        held.keys[KEY_LSHIFT] = shift;
        step();
        key(scancode);
        held.keys[KEY_LCONTROL] = held.keys[KEY_LSHIFT] = false;
        step();
        wait();
    }
    // Replaces the text of the edit field that has the focus.
    void replace(const std::string &text)
    {
        key(KEY_END, TYPED_END);
        erase(12);
        type(text);
        wait();
    }
    // The properties dialog, its focus on the first field. Its fields and
    // buttons are reached with Tab and Space: a click that is no exit
    // waits for a double click on the library's own clock, which a fast
    // replay outruns.
    int focus = 0;
    void properties()
    {
        press(KEY_F6);
        focus = 0;
    }
    void focus_on(int target)
    {
        for (; focus != target; focus = (focus + 1) % FOCUSABLE)
            key(KEY_TAB, TYPED_TAB);
    }
    void prop(int row, int column, const std::string &text)
    {
        focus_on(3 * row + column);
        replace(text);
    }
    void speed(const std::string &text)
    {
        focus_on(SPEED_FIELD);
        replace(text);
    }
    void side(int row, int side)
    {
        focus_on(FIRST_SIDE + 6 * row + side);
        press(KEY_SPACE, TYPED_SPACE);
    }
    void erase(int n)
    {
        for (int i = 0; i < n; i++)
            key(KEY_BACKSPACE, TYPED_BACKSPACE);
    }
    void enter() { press(KEY_ENTER, TYPED_ENTER); }
    void answer(char c) { press(KEY_A + (c - 'a'), c); }
    void dismiss_alert() { answer('o'); }
    void choose_file(const std::string &name)
    {
        type(name);
        enter();
    }
    // Starts a play-test, past the check's alert, and clicks its
    // introduction away.
    void playtest()
    {
        press(KEY_T);
        answer('p');
        wait(INTRO_WAIT);
        press_at(INTRO_X, INTRO_Y);
    }
    // Leaves with Esc; with unsaved changes the question comes first and
    // is answered Yes.
    void leave(bool modified = false)
    {
        press(KEY_ESC, TYPED_ESC);
        if (modified)
            answer('y');
    }
    void shot(const std::string &name) { shots.emplace_back(tick(), "editor_" + name); }
};

struct Editor : ::testing::Test {
    Session s;
    EditorRecording r;
    std::string out;  // what the last replay printed
    void SetUp() override
    {
        ASSERT_TRUE(session_open(s));
        if (!std::ifstream(s.dir + "/KDATA/LEVSET01.DAT") || !std::ifstream(s.dir + "/KDATA/COMMON.DAT"))
            GTEST_SKIP() << "the editor needs the generated KDATA/COMMON.DAT and LEVSET01.DAT";
    }
    void TearDown() override { session_close(s); }

    static std::string picture(const std::string &name) { return artifact_dir() + "/" + name + ".bmp"; }

    // Replays the recording so far fast in the session's game folder, with
    // the tileset of level set `set` (the program: the editor alone, or
    // "kegway" from its title), and starts a new one. The recording is kept
    // beside its pictures, to be watched at normal speed. True when the
    // program ended by itself with code 0.
    bool replay(int set = 1, const std::string &program = PROGRAM)
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::string rec = artifact_dir() + "/editor_" + name + ".rec";
        EXPECT_TRUE(r.write(rec));
        std::vector<std::string> args;
        if (program == PROGRAM)
            args.push_back(std::to_string(set));
        args.insert(args.end(), {"-fliptype4", "-replay", rec, "-fast"});
        for (const auto &[tick, shot] : r.shots) {
            std::remove(picture(shot).c_str());
            args.insert(args.end(), {"-shot", std::to_string(tick), picture(shot)});
        }
        r = EditorRecording{};
        EXPECT_TRUE(launch(s, program, args)) << program_output(s);
        int code = -1;
        const bool ended = wait_exit(s, 60000 + EXIT_WAIT_MS, &code);
        out = program_output(s);
        EXPECT_TRUE(ended) << "still running\n" << out;
        EXPECT_EQ(code, 0) << out;
        return ended && code == 0;
    }
    // The editor was left normally.
    void expect_left() { EXPECT_NE(out.find("editor result 0"), std::string::npos) << out; }
    void expect_alerts(const std::vector<std::string> &alerts) { EXPECT_EQ(alerts_in(out), alerts) << out; }
};

TEST_F(Editor, BuildsALevelSavesItAndLoadsItBack)
{
    r.shot("toolbox_back");
    // Backgrounds: tile 2 on two cells, painted by dragging across them.
    r.press(KEY_RIGHT);
    r.press(KEY_RIGHT);
    r.drag(2, 3, 6);
    // Paths: the path layer's number 7 (north to south) on three cells.
    r.press(KEY_DOWN);
    for (int i = 0; i < 7; i++)
        r.key(KEY_RIGHT);
    r.wait();
    r.shot("toolbox_path");
    r.paint(3, 5);
    r.paint(3, 7);
    r.paint(3, 9);
    r.press(KEY_DOWN);
    r.press(KEY_RIGHT);
    r.shot("toolbox_over");
    r.paint(1, 11);
    // Start 1 and end 1.
    r.at_cell(3, 11);
    r.press(KEY_1);
    r.at_cell(3, 3);
    r.press(KEY_5);
    r.press(KEY_9);
    r.shot("cells");

    r.properties();
    r.prop(0, FIRST_DELAY, "30");
    r.prop(0, DELAY, "120");
    r.prop(0, BARRELS, "3");
    r.prop(4, FIRST_DELAY, "4000");
    r.prop(4, BARRELS, "2");
    r.side(4, 3);  // END1's south side
    r.speed("5");
    r.shot("properties");
    r.enter();

    r.press(KEY_F7);
    r.replace("Test Level");
    r.shot("name");
    r.press_at(DX + 280, DY + 48);  // OK
    r.press(KEY_F8);
    r.replace("Tester");
    r.shot("author");
    r.enter();

    r.press(KEY_F1);
    r.shot("help");
    r.press(KEY_F1);

    r.press(KEY_F5);
    r.shot("save_selector");
    r.choose_file("E2ELEVEL");
    r.leave();
    ASSERT_TRUE(replay());
    expect_left();
    expect_alerts({});
    const std::string text = read_file(s.dir + "/KDATA/E2ELEVEL.KWL");
    EXPECT_EQ(text.compare(0, 24, "KEGWAY V1.X LEVEL FILE\r\n"), 0) << text;
    for (const char *line : {"LEVELNAME=Test Level\r\n", "LEVELAUTHOR=Tester\r\n", "BARRELSPEED=5\r\n",
                             "START0=X3,Y11,F30,D120,B3,A0,;\r\n", "END4=X3,Y3,F4000,D0,B2,A8,;\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    const std::string empty = "B000,P000,O000,F000000,Z\r\n";
    // Row 5: column 3 holds path 7; row 6 the backgrounds; row 3, column 3
    // is fixed and end 1.
    EXPECT_EQ(row_of(text, 5).substr(0, 4 * 26), empty + empty + empty + "B000,P007,O000,F000000,Z\r\n");
    EXPECT_EQ(row_of(text, 6).substr(0, 4 * 26),
              empty + empty + "B002,P000,O000,F000000,Z\r\nB002,P000,O000,F000000,Z\r\n");
    EXPECT_EQ(row_of(text, 3).substr(0, 4 * 26), empty + empty + empty + "B000,P000,O000,F000257,Z\r\n");

    // Back in with a new level: load the saved one and save it again.
    r.press(KEY_F4);
    r.choose_file("E2ELEVEL.KWL");
    r.shot("loaded");
    r.press(KEY_F5);
    r.choose_file("AGAIN");
    r.leave();
    ASSERT_TRUE(replay());
    expect_left();
    expect_alerts({});
    EXPECT_EQ(read_file(s.dir + "/KDATA/AGAIN.KWL"), text);
}

TEST_F(Editor, PlaytestReportsItsOutcomeAndEscStaysInTheEditor)
{
    // A new level sends no barrels: the check says so, and played anyway
    // it is lost at once.
    r.playtest();
    r.wait(120);
    r.shot("alert_failed");
    r.dismiss_alert();

    // Start 1 sends one barrel north at once into end 1, whose south side
    // is open: won without a single path.
    r.at_cell(3, 9);
    r.press(KEY_1);
    r.at_cell(3, 7);
    r.press(KEY_5);
    r.properties();
    r.prop(0, BARRELS, "1");
    r.prop(4, FIRST_DELAY, "2000");
    r.prop(4, BARRELS, "1");
    r.side(4, 3);
    r.enter();
    r.playtest();
    r.wait(1200);
    r.shot("alert_completed");
    r.dismiss_alert();

    // Esc ends the play-test, and only the play-test: the barrel now
    // waits long enough for the Esc to come first (too long to win).
    r.properties();
    r.prop(0, FIRST_DELAY, "3000");
    r.enter();
    r.playtest();
    r.wait(180);  // past the fade-in
    r.press(KEY_ESC, TYPED_ESC);
    r.wait(60);
    r.dismiss_alert();
    r.shot("after_playtest");
    r.leave(true);
    ASSERT_TRUE(replay());
    expect_left();
    expect_alerts({"No start can send barrels:|no start is placed|Cannot be won, however it is played",
                   "You failed that level!||", "Winnable: a plan of 0 moves was found||",
                   "Level completed successfully||", "Cannot be won, however it is played||",
                   "You ESCAPEd that level||", "Leave without saving?||"});
    EXPECT_TRUE(status_line_shown(bmp_shot(picture("editor_after_playtest")))) << "the editor is not back";
}

TEST_F(Editor, DatafileThatIsNoTilesetFallsBackToTheFirstSet)
{
    r.press(KEY_F3);
    r.shot("alert_change_tileset");
    r.dismiss_alert();
    r.shot("tileset_selector");
    r.choose_file("COMMON.DAT");
    r.shot("alert_not_tileset");
    r.dismiss_alert();
    r.press(KEY_F5);
    r.choose_file("FALLBACK");
    r.leave();
    ASSERT_TRUE(replay());
    expect_left();
    const std::vector<std::string> alerts = alerts_in(out);
    ASSERT_EQ(alerts.size(), 2u) << out;
    EXPECT_EQ(alerts[0].rfind("Only paths will be kept", 0), 0u) << out;
    EXPECT_EQ(alerts[1].rfind("This is not a level graphics set", 0), 0u) << out;
    EXPECT_NE(read_file(s.dir + "/KDATA/FALLBACK.KWL").find("LEVELTILESET=KDATA/LEVSET01.DAT\r\n"),
              std::string::npos);
}

TEST_F(Editor, FileErrorsAreReportedAndKeepTheLevel)
{
    // Right header and grid, rows missing: the level in memory stays.
    std::ofstream(s.dir + "/KDATA/BROKEN.KWL", std::ios::binary)
        << "KEGWAY V1.X LEVEL FILE\r\nGRIDXSIZE=10\r\nGRIDYSIZE=18\r\nLEVELNAME=Half\r\n"
           "START1=X1,Y2,F3,D4,B5,A6,;\r\nROW000\r\nB001,P001,O000,F000000,Z\r\n;\r\nENDOOFFILE\r\n";
    r.at_cell(3, 9);
    r.press(KEY_1);
    r.press(KEY_F4);
    r.answer('y');  // leave the changes
    r.choose_file("BROKEN.KWL");
    r.shot("alert_load_error");
    r.dismiss_alert();

    // Saved outside the data folder: saved there, then the warning.
    r.press(KEY_F5);
    r.erase(80);
    r.choose_file(s.root + "/OUTSIDE");
    r.shot("alert_not_in_data_folder");
    r.dismiss_alert();

    // A folder that cannot be written.
    r.press(KEY_F5);
    r.erase(80);
    r.choose_file(s.root + "/NOFOLDER/X");
    r.shot("alert_save_error");
    r.dismiss_alert();
    r.leave();
    ASSERT_TRUE(replay());
    expect_left();
    const std::vector<std::string> alerts = alerts_in(out);
    ASSERT_EQ(alerts.size(), 4u) << out;
    EXPECT_EQ(alerts[0], "Leave without saving?||");
    EXPECT_EQ(alerts[1].rfind("Error, couldn't load level", 0), 0u) << out;
    EXPECT_EQ(alerts[2].rfind("Not saved in KDATA folder|the game will not find this level there|see readme", 0), 0u)
        << out;
    EXPECT_EQ(alerts[3].rfind("Error, couldn't save level", 0), 0u) << out;
    const std::string text = read_file(s.root + "/OUTSIDE.KWL");
    EXPECT_NE(text.find("START0=X3,Y9,F0,D0,B0,A0,;\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Half"), std::string::npos);
}

// The whole program: the menu's Editor button opens the editor, Esc comes
// back to the menu, and the level saved there is in the data folder.
TEST_F(Editor, MenuOpensTheEditorAndEscReturnsToIt)
{
    // A click where the menu has no button skips the title animation.
    const int idle_x = 620, idle_y = 420, editor_x = 164, editor_y = 163;
    r.press_at(idle_x, idle_y);
    r.wait(60);
    r.shot("menu");
    r.press_at(editor_x, editor_y);
    r.wait(60);
    r.shot("from_menu");
    r.at_cell(3, 9);
    r.press(KEY_1);
    r.press(KEY_F5);
    r.choose_file("MENU");
    r.press(KEY_ESC, TYPED_ESC);
    r.wait(60);
    r.shot("title_after_editor");
    // The title comes again; skipped, it leads to the menu, where Esc quits.
    r.press_at(idle_x, idle_y);
    r.wait(60);
    r.shot("menu_after_editor");
    r.press(KEY_ESC, TYPED_ESC);
    r.wait(120);
    r.shot("never");  // the program has ended by then
    ASSERT_TRUE(replay(1, "kegway"));
    EXPECT_FALSE(read_file(s.dir + "/KDATA/MENU.KWL").empty());
    const Shot menu = bmp_shot(picture("editor_menu"));
    EXPECT_TRUE(editor_shown(bmp_shot(picture("editor_from_menu"))));
    EXPECT_FALSE(editor_shown(bmp_shot(picture("editor_title_after_editor"))));
    const Shot again = bmp_shot(picture("editor_menu_after_editor"));
    ASSERT_TRUE(menu.w && again.w);
    EXPECT_LT(again.differing(menu, 60, 120, 580, 360), 520 * 240 / 4) << "not the menu";
    EXPECT_FALSE(file_exists(picture("editor_never"))) << "Esc on the menu did not quit";
}

// A save lands exactly where it was chosen, even in another folder named
// KDATA; the game's own file of that name stays as it was. Replacing a
// file asks first; Ctrl+S saves again without the selector.
TEST_F(Editor, SavesWhereChosenAndAsksBeforeReplacing)
{
    const std::string other = s.root + "/other/KDATA";
    ASSERT_EQ(system(("mkdir -p '" + other + "'").c_str()), 0);
    r.at_cell(3, 9);
    r.press(KEY_1);
    r.press(KEY_F5);
    r.choose_file("MINE");
    r.at_cell(3, 7);
    r.press(KEY_5);
    r.press(KEY_F5);
    r.erase(80);
    r.choose_file(other + "/MINE");
    r.dismiss_alert();
    r.leave();
    ASSERT_TRUE(replay());
    expect_alerts({"Not saved in KDATA folder|the game will not find this level there|see readme"});
    const std::string mine = s.dir + "/KDATA/MINE.KWL";
    const std::string first = read_file(mine);
    EXPECT_NE(first.find("START0=X3,Y9,"), std::string::npos) << first;
    EXPECT_EQ(first.find("END4"), std::string::npos) << "the game's own file was written";
    const std::string elsewhere = read_file(other + "/MINE.KWL");
    EXPECT_NE(elsewhere.find("END4=X3,Y7,"), std::string::npos) << elsewhere;

    // Over the game's file: No keeps it, Yes replaces it.
    r.press(KEY_F4);
    r.erase(80);
    r.choose_file(other + "/MINE.KWL");
    r.dismiss_alert();  // loaded from outside the data folder
    r.press(KEY_F5);
    r.choose_file("MINE");
    r.shot("alert_replace");
    r.answer('n');
    r.shot("kept");
    r.press(KEY_F5);
    r.choose_file("MINE");
    r.answer('y');
    // Ctrl+S: to the same file, no selector and no question.
    r.at_cell(4, 8);
    r.press(KEY_2);
    r.ctrl(KEY_S);
    r.shot("saved_status");
    r.leave();
    ASSERT_TRUE(replay());
    expect_left();
    const std::vector<std::string> alerts = alerts_in(out);
    const std::string replace = "This file already exists:|KDATA/MINE.KWL|Replace it?";
    ASSERT_GE(alerts.size(), 2u) << out;
    EXPECT_EQ(std::vector<std::string>(alerts.end() - 2, alerts.end()),
              std::vector<std::string>({replace, replace}))
        << out;
    const std::string last = read_file(mine);
    EXPECT_NE(last.find("END4=X3,Y7,"), std::string::npos) << last;
    EXPECT_NE(last.find("START1=X4,Y8,"), std::string::npos) << last;
    EXPECT_EQ(read_file(other + "/MINE.KWL"), elsewhere) << "Ctrl+S saved where the level was loaded";
}

TEST_F(Editor, EscWithChangesAsksAndNoKeepsTheEditor)
{
    r.at_cell(3, 9);
    r.press(KEY_1);
    r.press(KEY_ESC, TYPED_ESC);
    r.shot("alert_leave");
    r.answer('n');
    r.shot("kept_after_no");
    // Undone, nothing is left to lose: Esc leaves at once.
    r.ctrl(KEY_Z);
    r.press(KEY_ESC, TYPED_ESC);
    r.wait(60);
    r.shot("never");
    ASSERT_TRUE(replay());
    expect_left();
    expect_alerts({"Leave without saving?||"});
    EXPECT_TRUE(editor_shown(bmp_shot(picture("editor_kept_after_no"))));
    EXPECT_FALSE(file_exists(picture("editor_never"))) << "the second Esc did not leave";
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
    r.shot("before_load");
    r.press(KEY_F4);
    r.choose_file("GONE.KWL");
    r.shot("no_tileset");
    r.press(KEY_T);
    r.answer('p');
    r.shot("playtest_refused");
    r.enter();
    r.wait(30);
    r.shot("after_refused_playtest");
    r.leave();
    ASSERT_TRUE(replay());
    expect_left();
    expect_alerts({"Winnable: a plan of 0 moves was found||"});
    EXPECT_NE(out.find("Tileset KDATA/GONE.DAT cannot be loaded"), std::string::npos) << out;
    const int lit_before = lit_pixels(bmp_shot(picture("editor_before_load")));
    EXPECT_GT(lit_before, 0);
    EXPECT_GT(lit_pixels(bmp_shot(picture("editor_no_tileset"))), lit_before / 2)
        << "the level without its tileset is not shown";
    EXPECT_GT(lit_pixels(bmp_shot(picture("editor_after_refused_playtest"))), lit_before / 2)
        << "the editor stays dark after the play-test";
}

// T says what the solver found; F9 plays the plan it found in the
// play-test, the maker's clicks left out, and the level is won.
TEST_F(Editor, CheckFindsAPlanAndF9ShowsItWinning)
{
    // A straight way south from start 1 to end 1 with one gap, and the
    // path for it lying aside.
    kegway::Level level;
    kegway::level_clear(level);
    level.level_name = "One Gap";
    level.barrel_speed_text = "1";
    level.grid[4][3].p = level.grid[8][3].p = level.grid[6][6].p = 7;
    level.points[0] = kegway::Point{3, 2, 300, 300, 2, 8, 0, 0, 0};
    level.points[4] = kegway::Point{3, 10, 4000, 2000, 2, 1, 0, 0, 0};
    level.grid[2][3].f = kegway::CELL_START_BIT;
    level.grid[10][3].f = kegway::CELL_END_BIT;
    std::ofstream(s.dir + "/KDATA/ONEGAP.KWL", std::ios::binary) << kegway::level_serialise(level);

    r.press(KEY_F4);
    r.choose_file("ONEGAP.KWL");
    r.press(KEY_T);
    r.shot("check_winnable");
    r.answer('c');
    r.press(KEY_F9);
    r.wait(INTRO_WAIT);
    r.shot("demo_intro");
    r.press_at(INTRO_X, INTRO_Y);
    // Past the fade, the pointer glides from its first press to its second.
    r.wait(140);
    r.shot("demo_gliding");
    r.wait(1500);
    r.shot("demo_won");
    r.dismiss_alert();
    r.leave();
    ASSERT_TRUE(replay());
    expect_left();
    expect_alerts({"Winnable: a plan of 1 move was found||", "Level completed successfully||"});
}

// The check runs under its progress line until Esc stops it; the alert
// then says so, and the Esc does not leave the editor. The level is one
// whose search takes many ticks.
TEST_F(Editor, EscStopsTheCheck)
{
    const std::string here = __FILE__;
    std::ifstream from(here.substr(0, here.find_last_of('/')) + "/data/LONGSRCH.KWL", std::ios::binary);
    std::ofstream(s.dir + "/KDATA/LONGSRCH.KWL", std::ios::binary) << from.rdbuf();
    r.press(KEY_F4);
    r.choose_file("LONGSRCH.KWL");
    r.key(KEY_T);
    r.step();
    r.shot("check_progress");
    r.key(KEY_ESC);  // held, not typed: the check reads the key itself
    r.wait();
    r.shot("check_stopped");
    r.answer('c');
    r.shot("after_stopped_check");
    r.leave();
    ASSERT_TRUE(replay());
    expect_left();
    expect_alerts({"The check was stopped before a plan was found||"});
    // The progress line's light rule stands above the status line's.
    const Shot progress = bmp_shot(picture("editor_check_progress"));
    EXPECT_TRUE(progress.w && bright(progress.at(320, 480 - 24)) && dark(progress.at(600, 462)))
        << "no progress line while the check runs";
    EXPECT_TRUE(status_line_shown(bmp_shot(picture("editor_after_stopped_check")))) << "the editor is not back";
}

TEST_F(Editor, CtrlZAfterADragRestoresTheCells)
{
    r.press(KEY_RIGHT);
    r.press(KEY_RIGHT);  // background 2
    r.drag(2, 4, 6);
    r.point(320, 470);
    r.wait();
    r.ctrl(KEY_Z);
    r.shot("undone");
    r.press(KEY_F5);
    r.choose_file("UNDONE");
    // Redone (Ctrl+Shift+Z), the drag is back as one step.
    r.ctrl(KEY_Z, true);
    r.press(KEY_F5);
    r.choose_file("REDONE");
    r.leave();
    ASSERT_TRUE(replay());
    expect_left();
    expect_alerts({});
    std::string empty_row;
    for (int col = 0; col < 10; col++)
        empty_row += "B000,P000,O000,F000000,Z\r\n";
    EXPECT_EQ(row_of(read_file(s.dir + "/KDATA/UNDONE.KWL"), 6), empty_row);
    const std::string row = row_of(read_file(s.dir + "/KDATA/REDONE.KWL"), 6);
    EXPECT_EQ(row.substr(0, 2 * 26), empty_row.substr(0, 2 * 26));
    EXPECT_EQ(row.substr(2 * 26, 3 * 26),
              "B002,P000,O000,F000000,Z\r\nB002,P000,O000,F000000,Z\r\nB002,P000,O000,F000000,Z\r\n");
}

// Labels, markers and the status line on both tilesets, for a person to
// look at; the status line names the cell and the unsaved file.
TEST_F(Editor, LabelsAndStatusLineOnBothTilesets)
{
    for (int set : {1, 2}) {
        SCOPED_TRACE(set);
        const std::string name = "labels_set" + std::to_string(set);
        r.press(KEY_DOWN);
        for (int i = 0; i < 7; i++)
            r.key(KEY_RIGHT);
        r.paint(3, 7);
        r.paint(3, 5);
        r.at_cell(3, 9);
        r.press(KEY_1);
        r.at_cell(3, 3);
        r.press(KEY_5);
        r.at_cell(5, 9);
        r.press(KEY_2);
        r.press(KEY_6);
        r.press(KEY_9);
        r.properties();
        r.prop(0, BARRELS, "4");
        r.side(0, 0);
        r.side(0, 2);
        r.prop(1, BARRELS, "2");
        r.side(1, 1);
        r.prop(4, BARRELS, "4");
        r.side(4, 3);
        r.side(5, 5);
        r.enter();
        r.at_cell(4, 12);
        r.wait();
        r.shot(name);
        r.press(KEY_SPACE);  // hidden with the tool box
        r.shot(name + "_hidden");
        r.leave(true);
        ASSERT_TRUE(replay(set));
        expect_left();
        expect_alerts({"Leave without saving?||"});
        const Shot shot = bmp_shot(picture("editor_" + name));
        EXPECT_TRUE(status_line_shown(shot));
        const Shot hidden = bmp_shot(picture("editor_" + name + "_hidden"));
        ASSERT_TRUE(hidden.w);
        EXPECT_GT(hidden.differing(shot, 0, 469, 640, 480), 100);
        save_png(shot, artifact_dir() + "/editor_" + name + ".png");
    }
}

// Without its tileset the editor does not open, and says which file is
// missing instead of going straight back; OK dismisses the alert.
TEST_F(Editor, WithoutTilesetNamesTheMissingFile)
{
    std::remove((s.dir + "/KDATA/LEVSET01.DAT").c_str());
    r.shot("alert_no_tileset");
    r.point(320, 240);
    r.answer('o');
    r.wait(60);
    r.shot("never");
    ASSERT_TRUE(replay());
    EXPECT_NE(out.find("editor result -1"), std::string::npos) << out;
    const std::vector<std::string> alerts = alerts_in(out);
    ASSERT_EQ(alerts.size(), 1u) << out;
    EXPECT_EQ(alerts[0].rfind("The level editor cannot open the tileset|KDATA/LEVSET01.DAT|", 0), 0u) << out;
    const Shot shot = bmp_shot(picture("editor_alert_no_tileset"));
    int light = 0;  // the alert's white box on the black screen
    for (uint32_t p : shot.px)
        light += (p & 0xc0c0c0) == 0xc0c0c0;
    EXPECT_GT(light, 10000) << "the alert is not shown";
    EXPECT_FALSE(file_exists(picture("editor_never"))) << "OK did not dismiss the alert";
}

// Live X input, for the input path itself: pointer, keys and typed text
// reach the editor and the library's dialogs through the shell's sample.
struct EditorLive : ::testing::Test {
    Session s;
    size_t seen = 0;  // output read up to here by wait_output
    void SetUp() override
    {
        ASSERT_TRUE(session_open(s));
        if (!std::ifstream(s.dir + "/KDATA/LEVSET01.DAT") || !std::ifstream(s.dir + "/KDATA/COMMON.DAT"))
            GTEST_SKIP() << "the editor needs the generated KDATA/COMMON.DAT and LEVSET01.DAT";
    }
    void TearDown() override { session_close(s); }

    void start()
    {
        seen = 0;
        ASSERT_TRUE(launch(s, PROGRAM, {"1"}));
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
    void choose_file(const std::string &name)
    {
        type_text(s, name);
        key(XK_Return);
    }
    void shot(const std::string &name) { save_png(screenshot(s), artifact_dir() + "/editor_" + name + ".png"); }
};

// What is typed into a dialog stays there: letters and digits that are
// editor keys (t play-tests, digits place starts and ends, o was OK's
// shortcut) go into the name, and Enter confirms.
TEST_F(EditorLive, TypingIntoADialogNeverActsAsAnEditorKey)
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
    EXPECT_EQ(program_output(s).find("alert:"), std::string::npos) << "a play-test started";
    key_tap(s, XK_Escape);
    int code = -1;
    ASSERT_TRUE(wait_exit(s, 20000, &code));
    EXPECT_NE(program_output(s).find("editor result 0"), std::string::npos) << program_output(s);
}

// The quit request (here SIGTERM) closes an open file selector as Cancel;
// with unsaved changes the maker is asked, and No keeps the editor. With
// nothing to lose the editor leaves at once and the program ends normally.
TEST_F(EditorLive, QuitRequestClosesTheSelectorAndAsksFirst)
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

// A session driven through the X server, recorded: its replays, at normal
// speed and fast, write the same level and end on the same frame.
TEST_F(EditorLive, ARecordedSessionReplaysExactly)
{
    auto pause = [](int ms) { wait_until([] { return false; }, ms); };
    session_close(s);  // each run gets a folder of its own
    s = Session{};
    expect_exact_replays(
        s, PROGRAM, EDITOR_TITLE, nullptr,
        [&] {
            pause(500);
            at_cell(3, 9);
            key(XK_1);
            at_cell(3, 5);
            key(XK_5);
            click(s, centre_x(2, 6), centre_y(6));
            settle();
            key(XK_F7);
            type_text(s, "Recorded");
            key(XK_Return);
            key(XK_F5);
            choose_file("RECORDED");
            pause(500);
            key(XK_Escape);
        },
        "Recorded");
}

}  // namespace
