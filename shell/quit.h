// One quit request for the whole program. The window's close button and the
// signals a desktop sends at logout or a terminal at Ctrl+C (SIGTERM, SIGHUP,
// SIGINT) only raise it; every loop reads it and leaves the way its own Esc
// or Quit does, so the program always ends through its normal shutdown and
// writes what that writes.
#pragma once

// Before the library starts: routes the three signals to the request, so
// neither the library's handlers nor the default action ever run for them
// (the library would shut itself down from a signal handler, or abort).
void quit_signals_install();
// Once the library is up: the window's close button raises the request too.
void quit_close_button_install();

// The request as this tick's input sample holds it: what every screen
// reads, so a recorded session replays its quit on the same tick.
bool quit_requested();
// The request as raised, for the input sample.
bool quit_raised();
void quit_request();
// The player decided to stay after all ("Leave without saving?" answered No).
void quit_dismiss();
