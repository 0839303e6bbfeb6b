// The ways a desktop ends a program: the window's close button and the
// signals of a logout (SIGTERM, SIGHUP) or a terminal (SIGINT). Each screen
// answers as its own way out does, and the program ends through its normal
// shutdown with 0 within a second, its files whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "harness.h"

namespace {

const int CLOSE = 0;  // the window's close button; anything else is a signal

void pause_ms(int ms)
{
    usleep(ms * 1000);
}

std::string read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

struct Game {
    const char *program;
    const char *title;
    // The files the program writes on its way out, and how each must begin.
    std::vector<std::pair<const char *, std::string>> files;
};

const Game KEGWAY{"kegway", "Kegway V1.05", {{"KDATA/KPREFS.TXT", "Kegway V1.0 Preferences file\r\n"}}};
const Game TUNNELIX{"tunnelix", "Tunnelix V1.05", {{"molepref.bin", ""}, {"molehisc.bin", ""}}};
const Game TILTPILE{"tiltpile", "Tiltpile V1.0", {}};

// From the first picture to the screen the case is about.
void stay(Session &) { pause_ms(800); }
void kegway_menu(Session &s)
{
    click(s, 620, 420);  // skips the title animation
    pause_ms(1500);
}
void kegway_play(Session &s)
{
    kegway_menu(s);
    click(s, 280, 258);  // Play
    pause_ms(2500);      // the menu fades out and the level's introduction shows
    click(s, 320, 440);
    pause_ms(2500);      // the level fades in
}
void tunnelix_menu(Session &s)
{
    click(s, 60, 420);  // skips the attract sequence where the menu selects nothing
    pause_ms(1500);
}
void tunnelix_play(Session &s)
{
    tunnelix_menu(s);
    click(s, 320, 200);  // Start game
    pause_ms(3000);
}
void tiltpile_play(Session &s)
{
    click(s, 600, 440);
    pause_ms(1500);
}

struct Case {
    const char *name;
    const Game *game;
    void (*reach)(Session &);
    int request;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class Quit : public ::testing::TestWithParam<Case> {
protected:
    Session s;
    void TearDown() override { session_close(s); }
};

TEST_P(Quit, EndsCleanlyWithinASecond)
{
    const Case &c = GetParam();
    ASSERT_TRUE(session_open(s));
    ASSERT_TRUE(launch(s, c.game->program, {"-fliptype4"}));
    ASSERT_TRUE(wait_window(s, c.game->title, 20000)) << program_output(s);
    ASSERT_TRUE(wait_picture(s, 20000)) << program_output(s);
    c.reach(s);
    save_png(screenshot(s), artifact_dir() + "/quit_" + c.name + ".png");
    ASSERT_TRUE(running(s)) << program_output(s);

    const auto asked = std::chrono::steady_clock::now();
    if (c.request == CLOSE)
        ASSERT_TRUE(close_window(s, c.game->title));
    else
        send_signal(s, c.request);
    int code = -1;
    ASSERT_TRUE(wait_exit(s, EXIT_WAIT_MS, &code)) << "still running";
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - asked).count();
    EXPECT_EQ(code, 0) << program_output(s);
#ifndef SANITIZED_BUILD
    EXPECT_LE(took, 1000) << "ms from the request to the end";
#else
    (void)took;
#endif

    const std::string out = program_output(s);
    EXPECT_EQ(out.find("due to signal"), std::string::npos) << out;
    for (const auto &[file, start] : c.game->files) {
        const std::string text = read_file(s.dir + "/" + file);
        EXPECT_FALSE(text.empty()) << file;
        EXPECT_EQ(text.compare(0, start.size(), start), 0) << file;
    }
    const std::string leftovers = "find '" + s.dir + "' -name '*.new' | grep -q .";
    EXPECT_NE(std::system(leftovers.c_str()), 0) << "a save was left half-written";
}

// Every screen with the close button and SIGTERM; SIGINT and SIGHUP once each.
const Case cases[] = {
    {"kegway_title_close", &KEGWAY, stay, CLOSE},
    {"kegway_title_term", &KEGWAY, stay, SIGTERM},
    {"kegway_menu_close", &KEGWAY, kegway_menu, CLOSE},
    {"kegway_menu_term", &KEGWAY, kegway_menu, SIGTERM},
    {"kegway_play_close", &KEGWAY, kegway_play, CLOSE},
    {"kegway_play_term", &KEGWAY, kegway_play, SIGTERM},
    {"kegway_play_hup", &KEGWAY, kegway_play, SIGHUP},
    {"tunnelix_title_close", &TUNNELIX, stay, CLOSE},
    {"tunnelix_title_term", &TUNNELIX, stay, SIGTERM},
    {"tunnelix_menu_close", &TUNNELIX, tunnelix_menu, CLOSE},
    {"tunnelix_menu_term", &TUNNELIX, tunnelix_menu, SIGTERM},
    {"tunnelix_play_close", &TUNNELIX, tunnelix_play, CLOSE},
    {"tunnelix_play_term", &TUNNELIX, tunnelix_play, SIGTERM},
    {"tiltpile_title_close", &TILTPILE, stay, CLOSE},
    {"tiltpile_title_term", &TILTPILE, stay, SIGTERM},
    {"tiltpile_play_close", &TILTPILE, tiltpile_play, CLOSE},
    {"tiltpile_play_term", &TILTPILE, tiltpile_play, SIGTERM},
    {"tiltpile_play_int", &TILTPILE, tiltpile_play, SIGINT},
};

INSTANTIATE_TEST_SUITE_P(Screens, Quit, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case> &p) { return std::string(p.param.name); });

// A save that cannot be written (here a folder stands where its temporary
// file goes, which stops even root) is reported, the program still ends
// with 0, and the old file stays as it was.
TEST(FailedSave, IsReportedAndTheOldFileStays)
{
    struct Save {
        const Game *game;
        const char *file;
        void (*before_quit)(Session &);
        const char *said;
    } saves[] = {
        // Leaving the options writes the preferences while the screen is up:
        // an alert, closed with Enter; the quit request ends the program
        // after it, and the failed save at the exit is reported again.
        {&KEGWAY, "KDATA/KPREFS.TXT",
         [](Session &s) {
             kegway_menu(s);
             click(s, 130, 320);  // Options
             pause_ms(1000);
             key_tap(s, XK_Escape);
             ASSERT_TRUE(wait_until([&] { return program_output(s).find("Could not save") != std::string::npos; },
                                    5000));
             pause_ms(500);
             save_png(screenshot(s), artifact_dir() + "/quit_failed_save_alert.png");
             key_tap(s, XK_Return);
             pause_ms(500);
         },
         "Could not save KDATA/KPREFS.TXT"},
        // tunnelix writes its preferences at the exit; on the quit request
        // the failure is reported without an alert.
        {&TUNNELIX, "molepref.bin", stay, "Could not save molepref.bin"},
    };
    for (const Save &k : saves) {
        SCOPED_TRACE(k.game->program);
        Session s;
        ASSERT_TRUE(session_open(s));
        const std::string file = s.dir + "/" + k.file;
        std::ofstream(file, std::ios::binary) << "old";
        ASSERT_EQ(std::system(("mkdir '" + file + ".new'").c_str()), 0);
        ASSERT_TRUE(launch(s, k.game->program, {"-fliptype4"}));
        ASSERT_TRUE(wait_window(s, k.game->title, 20000)) << program_output(s);
        ASSERT_TRUE(wait_picture(s, 20000)) << program_output(s);
        k.before_quit(s);
        send_signal(s, SIGTERM);
        int code = -1;
        ASSERT_TRUE(wait_exit(s, EXIT_WAIT_MS, &code)) << program_output(s);
        EXPECT_EQ(code, 0) << program_output(s);
        EXPECT_NE(program_output(s).find(k.said), std::string::npos) << program_output(s);
        EXPECT_EQ(read_file(file), "old");
        session_close(s);
    }
}

}  // namespace
