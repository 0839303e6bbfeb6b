// The picture on a display larger than the game's: full screen at the
// desktop's size with the picture scaled by two and centred, clicks landing
// where the player sees them (the menu's buttons, a library dialog's),
// Alt+Enter switching to a window that the next start remembers, and a
// recording made at the picture's own size replaying the same at twice it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

namespace {

const char KEGWAY_TITLE[] = "Kegway V1.05";

// 1920x1080 shows the 640x480 picture twice as large at (320, 60).
const int SCALE = 2, PIC_X = 320, PIC_Y = 60;
const int PIC_W = 640 * SCALE, PIC_H = 480 * SCALE;
int at_x(int x) { return PIC_X + x * SCALE + 1; }
int at_y(int y) { return PIC_Y + y * SCALE + 1; }
void click_picture(Session &s, int x, int y) { click(s, at_x(x), at_y(y)); }

// Points of the picture: where nothing is hovered in kegway's menu, its
// Quit button, a cell of the editor and the Yes of its question.
const int IDLE_X = 620, IDLE_Y = 420;
const int QUIT_X = 479, QUIT_Y = 332;
const int CELL_X = 172, CELL_Y = 176;
const int YES_X = 287, YES_Y = 255;

void pause_ms(int ms)
{
    wait_until([] { return false; }, ms);
}

std::string read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Something other than one flat colour in a rectangle of the screen (by
// default where the scaled picture lies).
bool wait_scaled_picture(Session &s, int x = PIC_X, int y = PIC_Y, int w = PIC_W, int h = PIC_H)
{
    return wait_until(
        [&] {
            const Shot shot = screenshot_area(s, x, y, w, h);
            return shot.w && shot.colours(0, 0, w, h, 2) > 1;
        },
        20000);
}

class Present : public ::testing::Test {
protected:
    Session s;
    void SetUp() override
    {
        s.screen_size = "1920x1080";
        ASSERT_TRUE(session_open(s));
        if (!std::ifstream(s.dir + "/KDATA/COMMON.DAT") || !std::ifstream(s.dir + "/KDATA/LEVSET01.DAT"))
            GTEST_SKIP() << "kegway's data was not generated";
    }
    void TearDown() override { session_close(s); }

    void expect_exit_0()
    {
        int code = -1;
        ASSERT_TRUE(wait_exit(s, EXIT_WAIT_MS, &code)) << program_output(s);
        EXPECT_EQ(code, 0) << program_output(s);
    }
};

// Full screen covers the desktop; the picture is there at twice its size
// (every 2x2 block one colour), centred, black all around; a click on Quit
// where it is seen ends the program.
TEST_F(Present, KegwaysMenuFillsA1080pScreenAtTwiceAndQuitsWhereItIsSeen)
{
    // (Full screen, the library's visible window carries no title to wait for.)
    ASSERT_TRUE(launch(s, "kegway"));
    ASSERT_TRUE(wait_scaled_picture(s)) << program_output(s);
    click_picture(s, IDLE_X, IDLE_Y);  // skips the title's animation
    pause_ms(1500);
    const Shot shot = screenshot_area(s, 0, 0, 1920, 1080);
    save_png(shot, artifact_dir() + "/present_kegway_menu_x2.png");
    int border = 0, blocks = 0;
    for (int y = 0; y < shot.h; y++)
        for (int x = 0; x < shot.w; x++)
            if ((x < PIC_X || x >= PIC_X + PIC_W || y < PIC_Y || y >= PIC_Y + PIC_H) && shot.at(x, y) != 0)
                border++;
    for (int y = PIC_Y; y < PIC_Y + PIC_H; y += SCALE)
        for (int x = PIC_X; x < PIC_X + PIC_W; x += SCALE) {
            const uint32_t c = shot.at(x, y);
            if (shot.at(x + 1, y) != c || shot.at(x, y + 1) != c || shot.at(x + 1, y + 1) != c)
                blocks++;
        }
    EXPECT_EQ(border, 0) << "pixels lit outside the picture";
    EXPECT_EQ(blocks, 0) << "blocks of the picture not one colour";
    EXPECT_GT(shot.colours(PIC_X, PIC_Y, PIC_X + PIC_W, PIC_Y + PIC_H), 20) << "no menu shown";
    click_picture(s, QUIT_X, QUIT_Y);
    expect_exit_0();
}

// A library dialog drawn into the picture: the editor's question after a
// change is answered Yes by a click on its scaled button.
TEST_F(Present, TheEditorsQuestionIsAnsweredByAClickOnItsScaledButton)
{
    ASSERT_TRUE(launch(s, "kegway_editor_driver"));
    ASSERT_TRUE(wait_scaled_picture(s)) << program_output(s);
    mouse_move(s, at_x(CELL_X), at_y(CELL_Y));
    pause_ms(300);
    key_tap(s, XK_1);  // start 1 on the cell: the level has changed
    pause_ms(300);
    key_tap(s, XK_Escape);
    ASSERT_TRUE(wait_until([&] { return program_output(s).find("alert: Leave without saving?") != std::string::npos; },
                           10000))
        << program_output(s);
    pause_ms(500);
    save_png(screenshot_area(s, 0, 0, 1920, 1080), artifact_dir() + "/present_editor_question_x2.png");
    click_picture(s, YES_X, YES_Y);
    expect_exit_0();
    EXPECT_NE(program_output(s).find("editor result 0"), std::string::npos) << program_output(s);
}

// Alt+Enter: a 1280x960 window centred on the desktop, kept for the next
// start in the player's display settings.
// The keys of a recording's lines ("tick x y buttons keys typed due"):
// every scancode held and every key typed (its scancode), as numbers.
std::vector<int> recorded_keys(const std::string &text)
{
    std::vector<int> keys;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.size() < 7 || !std::isdigit((unsigned char)w[0][0]))
            continue;
        for (int field : {4, 5}) {
            std::istringstream list(w[field]);
            for (std::string item; std::getline(list, item, ',');)
                if (item != "-")
                    keys.push_back(field == 4 ? std::stoi(item) : std::stoi(item, nullptr, 16) >> 8);
        }
    }
    return keys;
}

TEST_F(Present, AltEnterSwitchesToAWindowThatTheNextStartRemembers)
{
    const std::string rec = s.root + "/switches.rec";
    ASSERT_TRUE(launch(s, "kegway", {"-record", rec}));
    ASSERT_TRUE(wait_scaled_picture(s)) << program_output(s);
    click_picture(s, IDLE_X, IDLE_Y);
    pause_ms(1000);
    key_chord(s, XK_Alt_L, XK_Return);
    WindowInfo w;
    const auto windowed = [&] { return wait_window(s, KEGWAY_TITLE, 1000, &w) && w.w == 1280 && w.h == 960; };
    ASSERT_TRUE(wait_until(windowed, 10000)) << w.w << "x" << w.h;
    EXPECT_EQ(w.x, 320);
    EXPECT_EQ(w.y, 60);
    EXPECT_EQ(read_file(s.dir + "/KDATA/display.txt"), "display window\r\nscale largest\r\n");
    pause_ms(500);
    const Shot shot = screenshot_area(s, w.x, w.y, w.w, w.h);
    save_png(shot, artifact_dir() + "/present_kegway_window_x2.png");
    EXPECT_GT(shot.colours(0, 0, w.w, w.h), 20) << "the picture was lost in the switch";
    // F11 goes back to full screen and again to the window.
    key_tap(s, XK_F11);
    ASSERT_TRUE(wait_until([&] { return !wait_window(s, KEGWAY_TITLE, 100); }, 10000)) << "still a window";
    EXPECT_EQ(read_file(s.dir + "/KDATA/display.txt"), "display fullscreen\r\nscale largest\r\n");
    key_tap(s, XK_F11);
    ASSERT_TRUE(wait_until(windowed, 10000)) << w.w << "x" << w.h;
    // The new window's close button still ends the program.
    ASSERT_TRUE(close_window(s, KEGWAY_TITLE));
    expect_exit_0();
    // The switches are the shell's keys: the session never saw them.
    const std::vector<int> keys = recorded_keys(read_file(rec));
    for (int k : {67, 91, 57})  // Enter, the keypad's Enter, F11
        EXPECT_EQ(std::count(keys.begin(), keys.end(), k), 0) << "scancode " << k << " recorded";

    ASSERT_TRUE(launch(s, "kegway"));
    ASSERT_TRUE(wait_window(s, KEGWAY_TITLE, 20000, &w)) << program_output(s);
    EXPECT_EQ(std::vector<int>({w.x, w.y, w.w, w.h}), std::vector<int>({320, 60, 1280, 960}));
    ASSERT_TRUE(wait_scaled_picture(s));
    click(s, w.x + IDLE_X * SCALE + 1, w.y + IDLE_Y * SCALE + 1);  // the title
    pause_ms(1500);
    // The menu answers at its place in the window.
    click(s, w.x + QUIT_X * SCALE + 1, w.y + QUIT_Y * SCALE + 1);
    expect_exit_0();
}

// The same still screen (tiltpile's title, the pointer in a corner) twice
// its size on 1080p and fit on 1366x768, where it is 1024x768: every
// screen pixel of the fit picture shows the picture pixel under it, taken
// from the doubled one, with nothing blurred and black around it.
TEST(PresentFit, TheFitPictureShowsEachPicturePixelWhole)
{
    // The pointer on picture pixel (630, 470) at either size.
    const auto title = [](Session &s, const std::vector<std::string> &args, int pic_x, int pic_y, int w, int h) {
        EXPECT_TRUE(session_open(s));
        EXPECT_TRUE(launch(s, "tiltpile", args));
        EXPECT_TRUE(wait_scaled_picture(s, pic_x, pic_y, w, h)) << program_output(s);
        mouse_move(s, pic_x + (630 * w + 639) / 640, pic_y + (470 * h + 479) / 480);
        pause_ms(1500);
        const Shot shot = screenshot_area(s, 0, 0, pic_x * 2 + w, pic_y * 2 + h);
        key_tap(s, XK_Escape);
        int code = -1;
        EXPECT_TRUE(wait_exit(s, EXIT_WAIT_MS, &code));
        EXPECT_EQ(code, 0);
        return shot;
    };
    Session twice, fit;
    fit.screen_size = "1366x768";
    twice.screen_size = "1920x1080";
    const Shot big = title(twice, {}, PIC_X, PIC_Y, PIC_W, PIC_H);
    const int fit_x = 171, fit_w = 1024, fit_h = 768;
    const Shot small = title(fit, {"-scale", "fit"}, fit_x, 0, fit_w, fit_h);
    session_close(twice);
    session_close(fit);
    ASSERT_EQ(big.w, 1920);
    ASSERT_EQ(small.w, 1366);
    save_png(small, artifact_dir() + "/present_tiltpile_fit_1366.png");
    int border = 0, wrong = 0;
    for (int y = 0; y < small.h; y++)
        for (int x = 0; x < small.w; x++) {
            if (x < fit_x || x >= fit_x + fit_w) {
                border += small.at(x, y) != 0;
                continue;
            }
            const int px = (x - fit_x) * 640 / fit_w, py = y * 480 / fit_h;
            wrong += small.at(x, y) != big.at(PIC_X + SCALE * px, PIC_Y + SCALE * py);
        }
    EXPECT_EQ(border, 0) << "pixels lit beside the picture";
    EXPECT_EQ(wrong, 0) << "screen pixels that do not show the picture pixel under them";
}

// A session recorded with the picture at its own size, in a window, replays
// full screen at twice the size to the same preferences and the same frame.
TEST_F(Present, ARecordingMadeAtOneReplaysAtTwiceToTheSameFilesAndFrame)
{
    const std::string rec = s.root + "/session.rec";
    const std::string frames[2] = {s.root + "/x1.bmp", s.root + "/x2.bmp"};
    const CopyRun live = run_in_copy(
        s, "x1", "kegway", {"-scale", "1", "-window", "-record", rec, "-frame", frames[0]}, nullptr,
        [&] {
            WindowInfo w;
            ASSERT_TRUE(wait_window(s, KEGWAY_TITLE, 20000, &w)) << program_output(s);
            ASSERT_EQ(w.w, 640);
            ASSERT_TRUE(wait_scaled_picture(s, w.x, w.y, w.w, w.h));
            const auto at = [&](int x, int y) { click(s, w.x + x, w.y + y); };
            at(IDLE_X, IDLE_Y);  // the title's animation skipped
            pause_ms(1500);
            at(130, 320);  // Options
            pause_ms(1000);
            at(320, 180);  // music volume up a step
            pause_ms(300);
            at(320, 465);  // OK: the preferences are written
            pause_ms(1500);
            at(QUIT_X, QUIT_Y);
        },
        frames[0], 60000 + EXIT_WAIT_MS);
    ASSERT_EQ(live.code, 0) << program_output(s);
    ASSERT_TRUE(live.written.count("KDATA/KPREFS.TXT")) << "the session wrote no preferences";
    const CopyRun replay =
        run_in_copy(s, "x2", "kegway", {"-replay", rec, "-frame", frames[1]}, nullptr, nullptr, frames[1],
                    120000 + EXIT_WAIT_MS);
    EXPECT_EQ(replay.code, 0) << program_output(s);
    EXPECT_EQ(replay.written, live.written);
    EXPECT_FALSE(replay.frame.empty());
    EXPECT_TRUE(replay.frame == live.frame) << "the last frame differs";
}

}  // namespace
