// The ways a desktop ends a program: the window's close button and the
// signals of a logout (SIGTERM, SIGHUP) or a terminal (SIGINT). Each screen
// answers as its own way out does, and the program ends through its normal
// shutdown with 0 within a second, its files whole; and so it does, on
// every way out, when none of its saves can be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <allegro.h>

#include "harness.h"
#include "hiscore.h"
#include "recording_builder.h"
#include "tiltpile/scores.h"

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

// Every save failing: the program can write no byte to any file, as on a
// full disk (harness: writes_fail). On every way out it still ends with 0,
// says each file it could not save ("Could not save", on standard error
// and, while the screen is up, in an alert), and every old file, the
// recording of -record among them, stays byte for byte.

const int ESC_TYPED = (KEY_ESC << 8) | 27;
const int ENTER_TYPED = (KEY_ENTER << 8) | '\r';
// Ticks a recording leaves a screen before the next input: past its fades
// and waits for released buttons.
const int SETTLE = 60;
// A recording the test acts on while it plays at normal speed idles this
// long at its last screen (a minute at 60 ticks a second).
const int HOLD = 3600;
const int KEGWAY_OPTIONS_X = 130, KEGWAY_OPTIONS_Y = 320, KEGWAY_QUIT_X = 450, KEGWAY_QUIT_Y = 320;
const int TUNNELIX_EXIT_X = 320, TUNNELIX_EXIT_Y = 340;

RecordingBuilder menu_reached(const Game &game, int skip_x, int skip_y)
{
    RecordingBuilder b(game.title);
    b.idle_until(5);
    b.click(skip_x, skip_y);  // past the title
    b.idle_until(b.tick() + SETTLE);
    return b;
}

// Options left with Esc: the preferences are saved while the screen is up,
// and an alert says they could not be.
RecordingBuilder kegway_options_alert()
{
    RecordingBuilder b = menu_reached(KEGWAY, 620, 420);
    b.click(KEGWAY_OPTIONS_X, KEGWAY_OPTIONS_Y);
    b.idle_until(b.tick() + SETTLE);
    b.key(KEY_ESC, ESC_TYPED);
    b.idle_until(b.tick() + SETTLE);
    return b;
}

RecordingBuilder kegway_alert_then_quit()
{
    RecordingBuilder b = kegway_options_alert();
    b.key(KEY_ENTER, ENTER_TYPED);  // closes the alert
    b.idle_until(b.tick() + 2 * SETTLE);
    b.click(KEGWAY_QUIT_X, KEGWAY_QUIT_Y);
    b.idle_until(b.tick() + 2 * SETTLE);  // the menu fades out first
    return b;
}

RecordingBuilder kegway_alert_held()
{
    RecordingBuilder b = kegway_options_alert();
    b.idle_until(b.tick() + HOLD);
    return b;
}

RecordingBuilder kegway_esc()
{
    RecordingBuilder b = menu_reached(KEGWAY, 620, 420);
    b.key(KEY_ESC, ESC_TYPED);  // the menu quits at once
    b.idle_until(b.tick() + SETTLE);
    return b;
}

RecordingBuilder tunnelix_exit()
{
    RecordingBuilder b = menu_reached(TUNNELIX, 60, 420);
    b.click(TUNNELIX_EXIT_X, TUNNELIX_EXIT_Y);
    b.idle_until(b.tick() + SETTLE);
    return b;
}

RecordingBuilder tunnelix_esc()
{
    RecordingBuilder b = menu_reached(TUNNELIX, 60, 420);
    b.key(KEY_ESC, ESC_TYPED);
    b.idle_until(b.tick() + SETTLE);
    return b;
}

// A game started and ended with Esc at once: its score makes the low table
// the test gives, and the name is asked for.
RecordingBuilder tiltpile_name_asked()
{
    RecordingBuilder b = menu_reached(TILTPILE, 600, 440);
    b.key(KEY_ESC, ESC_TYPED);
    b.idle_until(b.tick() + 2 * SETTLE);
    return b;
}

RecordingBuilder tiltpile_name_held()
{
    RecordingBuilder b = tiltpile_name_asked();
    b.idle_until(b.tick() + HOLD);
    return b;
}

// The name entered: the table is saved while the screen is up.
RecordingBuilder tiltpile_named()
{
    RecordingBuilder b = tiltpile_name_asked();
    b.type("Saver");
    b.key(KEY_ENTER, ENTER_TYPED);
    b.idle_until(b.tick() + SETTLE);
    return b;
}

RecordingBuilder tiltpile_alert_held()
{
    RecordingBuilder b = tiltpile_named();
    b.idle_until(b.tick() + HOLD);
    return b;
}

RecordingBuilder tiltpile_named_then_esc()
{
    RecordingBuilder b = tiltpile_named();
    b.key(KEY_ENTER, ENTER_TYPED);  // closes the alert
    b.idle_until(b.tick() + SETTLE);
    b.key(KEY_ENTER, ENTER_TYPED);  // leaves the table
    b.idle_until(b.tick() + SETTLE);
    b.key(KEY_ESC, ESC_TYPED);      // ends the program from the title
    b.idle_until(b.tick() + SETTLE);
    return b;
}

void write_low_table(const std::string &path)
{
    tiltpile::score_table_setup(nullptr);
    hiscore_reset();
    for (int i = 0; i < HISCORE_ENTRIES; i++) {
        std::snprintf(hiscore.entry[i].name, sizeof hiscore.entry[i].name, "Low %d", i);
        hiscore.entry[i].score = -10 - i;
    }
    ASSERT_EQ(hiscore_write(path), 0);
}

bool said(const Session &s, const std::string &text)
{
    return program_output(s).find(text) != std::string::npos;
}

void wait_alert(Session &s)
{
    ASSERT_TRUE(wait_until([&] { return said(s, "Could not save"); }, 20000)) << program_output(s);
    pause_ms(500);  // the alert opens right after
}

// The program's table screen, where tiltpile asks for the name: the line
// between the first two rows' fields is one flat colour across the screen.
void wait_name_asked(Session &s)
{
    ASSERT_TRUE(wait_until(
        [&] {
            const Shot t = screenshot(s);
            return t.w && t.colours(16, 117, 624, 118, 2) == 1;
        },
        20000));
}

enum Replay { LIVE, REPLAY, REPLAY_FAST };

struct SaveCase {
    const char *name;
    const Game *game;
    Replay replay;
    RecordingBuilder (*recording)();
    void (*reach)(Session &);  // once the picture is up, what the case waits for
    int request;               // the close button or a signal once there; -1: none
    std::vector<const char *> saves;  // files the program tries to write, beside it
};

void PrintTo(const SaveCase &c, std::ostream *os)
{
    *os << c.name;
}

const std::vector<const char *> KEGWAY_SAVES = {"KDATA/KPREFS.TXT"};
const std::vector<const char *> TUNNELIX_SAVES = {"molepref.bin", "molehisc.bin"};
const std::vector<const char *> TILTPILE_SAVES = {"scores.txt"};

void nothing(Session &) {}

const SaveCase save_cases[] = {
    // The menu's Quit, after the options left an alert (closed with Enter).
    {"kegway_menu", &KEGWAY, REPLAY_FAST, kegway_alert_then_quit, nothing, -1, KEGWAY_SAVES},
    {"kegway_esc", &KEGWAY, REPLAY_FAST, kegway_esc, nothing, -1, KEGWAY_SAVES},
    {"kegway_close", &KEGWAY, LIVE, nullptr, stay, CLOSE, KEGWAY_SAVES},
    // The signal comes while the alert is up: it closes the alert.
    {"kegway_term_in_alert", &KEGWAY, REPLAY, kegway_alert_held, wait_alert, SIGTERM, KEGWAY_SAVES},
    {"tunnelix_menu", &TUNNELIX, REPLAY_FAST, tunnelix_exit, nothing, -1, TUNNELIX_SAVES},
    {"tunnelix_esc", &TUNNELIX, REPLAY_FAST, tunnelix_esc, nothing, -1, TUNNELIX_SAVES},
    {"tunnelix_close", &TUNNELIX, LIVE, nullptr, stay, CLOSE, TUNNELIX_SAVES},
    {"tunnelix_term", &TUNNELIX, LIVE, nullptr, stay, SIGTERM, TUNNELIX_SAVES},
    // tiltpile saves only a named table: the name entered (an alert, closed
    // with Enter) and Esc on the title, or the name being typed kept by the
    // close button, or the signal while the alert is up.
    {"tiltpile_esc", &TILTPILE, REPLAY_FAST, tiltpile_named_then_esc, nothing, -1, TILTPILE_SAVES},
    {"tiltpile_close_in_name", &TILTPILE, REPLAY, tiltpile_name_held, wait_name_asked, CLOSE, TILTPILE_SAVES},
    {"tiltpile_term_in_alert", &TILTPILE, REPLAY, tiltpile_alert_held, wait_alert, SIGTERM, TILTPILE_SAVES},
};

class FailedSaves : public ::testing::TestWithParam<SaveCase> {
protected:
    Session s;
    void TearDown() override { session_close(s); }
};

TEST_P(FailedSaves, EndCleanlyAndKeepTheOldFiles)
{
    const SaveCase &c = GetParam();
    ASSERT_TRUE(session_open(s));
    s.writes_fail = true;
    // Old files where the program writes, the recording's among them.
    const std::string rec = s.dir + "/session.rec";
    std::map<std::string, std::string> old;
    for (const char *file : c.saves)
        old[s.dir + "/" + file] = std::string("old ") + file + "\r\n";
    old[rec] = "old recording\n";
    for (const auto &[path, text] : old)
        std::ofstream(path, std::ios::binary) << text;
    if (c.game == &TILTPILE) {
        // A table any score enters, for the name to be asked.
        ASSERT_NO_FATAL_FAILURE(write_low_table(s.dir + "/scores.txt"));
        old[s.dir + "/scores.txt"] = read_file(s.dir + "/scores.txt");
    }

    std::vector<std::string> args = {"-fliptype4", "-record", rec};
    if (c.replay != LIVE) {
        // Kept beside the screenshots, to be watched (-replay without -fast).
        const std::string replayed = artifact_dir() + "/failed_save_" + c.name + ".rec";
        ASSERT_TRUE(c.recording().write(replayed));
        args.insert(args.end(), {"-replay", replayed});
        if (c.replay == REPLAY_FAST)
            args.push_back("-fast");
    }
    ASSERT_TRUE(launch(s, c.game->program, args));
    int code = -1;
    if (c.request >= 0) {
        ASSERT_TRUE(wait_window(s, c.game->title, 20000)) << program_output(s);
        ASSERT_TRUE(wait_picture(s, 20000)) << program_output(s);
        ASSERT_NO_FATAL_FAILURE(c.reach(s));
        save_png(screenshot(s), artifact_dir() + "/failed_save_" + c.name + ".png");
        ASSERT_TRUE(running(s)) << program_output(s);
        const auto asked = std::chrono::steady_clock::now();
        if (c.request == CLOSE)
            ASSERT_TRUE(close_window(s, c.game->title));
        else
            send_signal(s, c.request);
        ASSERT_TRUE(wait_exit(s, EXIT_WAIT_MS, &code)) << "still running";
#ifndef SANITIZED_BUILD
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - asked).count();
        EXPECT_LE(took, 1000) << "ms from the request to the end";
#endif
    } else {
        ASSERT_TRUE(wait_exit(s, 60000, &code)) << "still running";
    }

    const std::string out = program_output(s);
    EXPECT_EQ(code, 0) << out;
    for (const char *file : c.saves)
        EXPECT_TRUE(said(s, std::string("Could not save ") + file)) << out;
    EXPECT_TRUE(said(s, "Could not save " + rec)) << out;
    if (c.game == &KEGWAY) {
        const size_t first = out.find("Could not unpack the music");
        EXPECT_NE(first, std::string::npos) << out;
        EXPECT_EQ(out.find("Could not unpack", first + 1), std::string::npos) << "said once\n" << out;
    }
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
    EXPECT_EQ(out.find("runtime error"), std::string::npos) << out;
    for (const auto &[path, text] : old)
        EXPECT_TRUE(read_file(path) == text) << path << " changed";
    const std::string leftovers = "find '" + s.dir + "' -name '*.new' -o -name 'TMP18?.TMP' | grep -q .";
    EXPECT_NE(std::system(leftovers.c_str()), 0) << "a save or the music was left behind";
}

INSTANTIATE_TEST_SUITE_P(WaysOut, FailedSaves, ::testing::ValuesIn(save_cases),
                         [](const ::testing::TestParamInfo<SaveCase> &p) { return std::string(p.param.name); });

}  // namespace
