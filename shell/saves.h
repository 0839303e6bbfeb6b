// Where a player's saves live, and what happens when one cannot be written.
#pragma once

#include <string>

// Called from the program's folder (enter_program_dir). When the player
// cannot write to `save_folder` there (a shared install), makes the
// player's own folder, $XDG_DATA_HOME/<game> (default
// ~/.local/share/<game>), mirror the program's folder with a link to each
// of its files, and works there from then on: saves land in the player's
// folder, a file of the player's own is found before the install's, and
// every other file is read through its link. Returns the folder saves go
// to ("." beside the program).
std::string saves_enter(const char *game, const char *save_folder);

// The mirror itself: links every file of the folder `install` (absolute)
// into `mine`, folder by folder. A player's own file is kept, a link is
// brought up to date, and a link to an install file that is gone goes.
void saves_mirror(const std::string &install, const std::string &mine);

// Tells the player that `path` could not be saved (the system's reason,
// errno, with it): always on standard error as "Could not save <path>:
// <reason>", and in an alert while the screen is up (program_screen_up) and
// the program is not asked to quit; a quit request closes the alert. What
// is in memory stays; the old file is untouched (saves are atomic).
void save_failed(const std::string &path);
// The same on standard error alone, for a file saved where no alert may
// open (inside the taking of a tick).
void save_failed_quietly(const std::string &path);
