// Start-up shared by the three programs.
#pragma once

#include <string>

// Installs the library with its timer, keyboard and mouse, the quit
// request and the per-tick input; -1 when that cannot be done. Without an
// X display the library's timer would crash, so that case fails before the
// library is touched.
int shell_start();

// The exit codes of the three programs.
enum {
    EXIT_OK = 0,                // the player left: Esc, Quit, the close button, a signal
    EXIT_CANNOT_START = 1,      // no display, no 640x480 screen or the data missing or
                                // damaged; a line on standard output says which
    EXIT_RECORDING_REFUSED = 2, // -replay or -record named a recording that cannot be
                                // played or written; the reason is on standard error
    EXIT_DISPLAY_LOST = 1       // the display went away under the running program (no
                                // display to run on, as at a start without one); a line
                                // on standard error says so
};

// What a program's start-up needs to know of it.
struct ProgramInfo {
    const char *name;          // its per-user save folder's name
    const char *save_dir;      // the folder of its saves beside the program
    const char *title;         // the window's title; it names the version of a recording
    bool reset_shows_screen;   // see Pages
    void (*before_display)();  // after the library and the recording, before the display
};

// Start-up of every program up to an open display with its title: the
// program's folder, the save folder, the library and the quit request, the
// recording or replay of the command line, then `before_display`, then the
// display pages for the first argument's fliptype. EXIT_OK when the program
// can go on, else the code to end with: what was started is shut down and
// the reason printed.
int program_start(int argc, char **argv, const ProgramInfo &info);

// What a program's shutdown needs to know of it; any hook may be null.
struct ProgramEnd {
    void (*last_screen)();  // the screen left behind, while the clock still runs
    void (*sound_stop)();   // the program's sound, music included
    void (*release)();      // the program's data, once the pages are gone
    void (*saves)();        // what is written at the exit, each failure reported
};

// True while a report may use the screen (an alert): the program has
// started, its clock runs, and no shutdown (program_stop, program_fail) has
// begun. The pages, the clock or the library may be gone after that.
bool program_screen_up();

// Shutdown of every program, in one order: the recording and the last
// frame (before the screen changes), `last_screen`, the clock,
// `sound_stop`, the display pages, `release`, `saves` and last the
// library, which no sound may outlive.
void program_stop(const ProgramEnd &end);

// A program that cannot go on: shuts down what `end` names (its sound, the
// pages, its data; no last screen and no saves) and the library, when it
// is up, prints `message` and a line end on standard output and gives
// EXIT_CANNOT_START.
int program_fail(const char *message, const ProgramEnd &end = {});

// The line for a datafile that is missing or damaged: "Error loading <file>".
std::string data_error(const char *file);
