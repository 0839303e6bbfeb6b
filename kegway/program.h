// kegway's start-up and shutdown, shared by the program and the drivers
// that run one part of it on its own for end-to-end tests.
#pragma once

namespace kegway {

// The window's title, which also names the version a recording belongs to;
// the editor adds the file it edits and gives it back.
inline constexpr char KEGWAY_WINDOW_TITLE[] = "Kegway V1.05";

// Everything up to the running clock: the library, the preferences and
// level list (before the display, so a damaged progress line can still be
// shown in a message box), the display pages and window, the sound, the
// common datafile and its font, the mouse speed and the high-score table.
// EXIT_OK when the game can run, else the exit code (shell/program.h), with
// the reason already shown and everything it started stopped again.
int kegway_start(int argc, char **argv);

// The shutdown (shell/program.h's program_stop); the preferences are
// written once sound and the pages are down, before the library goes.
void kegway_stop();

}  // namespace kegway
