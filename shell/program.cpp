/*
 * Takes a program from launch to an open display and back down again, with phase recording how far
 * it has come. program_start sets RUNNING only after the pages are open. program_stop and
 * program_fail set STOPPING before they tear anything down, and both go through stop_running
 * before allegro_exit.
 */
#include "shell/program.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>

#include "shell/display_lost.h"
#include "shell/input.h"
#include "shell/pages.h"
#include "shell/present.h"
#include "shell/quit.h"
#include "shell/saves.h"
#include "shell/system.h"
#include "shell/timing.h"

namespace {

enum Phase { NOT_STARTED, RUNNING, STOPPING };
Phase phase = NOT_STARTED;

}  // namespace

bool program_screen_up()
{
    // The phase alone is not enough: the clock may not be running yet.
    return phase == RUNNING && clock_running();
}

int shell_start()
{
    if (!std::getenv("DISPLAY"))
        return -1;
    // Before the library starts its threads, so that they inherit the mask.
    quit_signals_install();
    if (allegro_init() != 0)
        return -1;
    install_timer();
    install_keyboard();
    install_mouse();
    input_install();
    quit_close_button_install();
    return 0;
}

// What runs while a program plays, stopped in one order: the clock, then
// the sound, then the pages before the data they may still show.
static void stop_running(const ProgramEnd &end)
{
    clock_stop();
    if (end.sound_stop)
        end.sound_stop();
    pages_close();
    present_close();
    if (end.release)
        end.release();
}

int program_fail(const char *message, const ProgramEnd &end)
{
    phase = STOPPING;
    // Null when the library never came up, for instance without DISPLAY; then only the message is
    // printed.
    if (system_driver) {
        stop_running(end);
        allegro_exit();
    }
    std::printf("%s\n", message);
    std::fflush(stdout);
    return EXIT_CANNOT_START;
}

std::string data_error(const char *file)
{
    return std::string("Error loading ") + file;
}

int program_start(int argc, char **argv, const ProgramInfo &info)
{
    enter_program_dir();
    saves_enter(info.name, info.save_dir);
    if (shell_start() != 0)
        return program_fail(NO_SCREEN_LINE);
    display_lost_install(info.name);
    if (input_session_open(argc, argv, info.title) != 0) {
        allegro_exit();
        return EXIT_RECORDING_REFUSED;
    }
    if (info.before_display)
        info.before_display();
    pages.reset_shows_screen = info.reset_shows_screen;
    // Needs the library for the desktop's size, and must precede pages_open, which opens the
    // screen for the placement chosen here.
    present_choose(argc, argv, info.save_dir);
    if (pages_open(fliptype_from_args(argc, argv)) != OPEN_OK)
        return program_fail(NO_SCREEN_LINE);
    set_window_title(info.title);
    phase = RUNNING;
    return EXIT_OK;
}

void program_stop(const ProgramEnd &end)
{
    // Set while the clock still runs, so program_screen_up is already false during last_screen.
    phase = STOPPING;
    input_session_close();
    if (end.last_screen)
        end.last_screen();
    stop_running(end);
    // The pages are gone by now, so a failure reported here cannot use an alert.
    if (end.saves)
        end.saves();
    allegro_exit();
}
