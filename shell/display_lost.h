// What every program does when its X display goes away under it (the X
// server ended or crashed, the session was closed): it ends at once with
// EXIT_DISPLAY_LOST and a line on standard error, from whatever it was
// doing. Nothing is saved then: what a player earns is saved when earned.
#pragma once

// Once the library's X driver is up. `program` names the program in the line.
void display_lost_install(const char *program);

// A file the program removes at its normal end (an unpacked temporary
// file): removed on a lost display too. `path` must stay valid for the
// whole run (a literal); at most a few are kept.
void display_lost_remove(const char *path);
