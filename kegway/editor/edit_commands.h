// The editor's nested steps: its tileset, the library's screens (alerts,
// file selector, dialogs), the dialogs, the file commands and the
// play-test. Each runs to its end and returns to the editing loop.
#pragma once

#include <allegro.h>

#include <string>

#include "kegway/level.h"
#include "kegway/replay.h"

namespace kegway {

// Loads the editor's tileset: "KDATA/LEVSET%02d.DAT" for number >= 0, else
// `name`. Only a datafile with an object named BARA000... is a level
// graphics set. Applies its palettes, takes its font and installs its
// MOUSEPTR1 as the library's pointer. 0, or -1 with every table empty and
// the common palette shown.
int editor_load_tileset(const char *name, int number);
// Unloads it: empty tables, no pointer bitmap, the common font back.
void editor_unload_tileset();
// Loads the tileset the level shows when its tileset differs from the one
// loaded: the one it names, else the set the editor opened with.
void editor_sync_tileset();
// The editor's palette, font, pointer and dialog colours on the display
// again, whatever was shown in between: the tileset's palette, or the
// common palette when no tileset is loaded.
void restore_editor_look();

// The library's dialog colours: white, grey and black.
void set_dialog_colours();

// ---- The library's screens ----

// While the editor runs, a quit request closes any library screen that is
// open as its Cancel would (an Esc is fed to it), except a question asked
// with `answerable`. Start remembers the game's dialog colours, stop gives
// them back.
void library_screens_start();
void library_screens_stop();
// The game's dialog colours, for the game's own screens inside the editor
// (the play-test).
void game_dialog_colours();

enum AlertAnswer { ALERT_FIRST = 1, ALERT_SECOND = 2 };
// An alert on the visible page, its lines also written to standard error.
// The first button (or the only one) gives ALERT_FIRST.
int editor_alert(const char *l1, const char *l2, const char *l3, const char *b1, const char *b2,
                 int k1, int k2, bool answerable = false);
void ok_alert(const char *l1, const char *l2 = nullptr, const char *l3 = nullptr);
bool yes_no_alert(const char *l1, const char *l2 = nullptr, const char *l3 = nullptr,
                  bool answerable = false);

// The file selector from the data folder, its rows a little taller than
// the text. False when cancelled; `chosen` then untouched.
bool select_file(const char *title, const char *ext, std::string &chosen);

// Runs one of the editor's own dialogs; the object that closed it, or -1
// for Esc (or a quit request).
int run_dialog(DIALOG *dialog, int focus);

// Waits until the buttons that closed a library screen are let go, and
// makes the editor ignore every key still held (until it is let go) and
// forget what was typed, so none of it acts as an editor command.
void after_library_screen();
void editor_ignore_held_keys();

// ---- Steps of the level ----

// A change of the level is done: records it as one step (against the level
// `before` it) and updates the unsaved mark.
void editor_level_changed(const Level &before);
// The level was loaded or saved as `path`: a new starting point for the
// unsaved mark; loading also starts a new history.
void editor_level_loaded(const std::string &path);
void editor_level_saved(const std::string &path);
// With unsaved changes, asks "Leave without saving?": true to go on.
// Answering No also dismisses a quit request.
bool editor_may_discard();

// F6, F7, F8: true when the dialog was confirmed (OK or Enter).
bool edit_level_properties();
bool edit_level_name();
bool edit_level_author();

// F3, F4, F5, Ctrl+S, T.
void change_tileset();
void load_level_command();
void save_level_command();
void save_again_command();
void playtest_level();
// The play-test itself; with `demo`, its pointer and presses play the
// level instead of the maker's (F9).
void playtest_run(const ReplayScript *demo);

// The editor opened from the menu could not load its tileset: tell which.
void report_missing_tileset(const char *path);

enum { PLAYTEST_RECORD_SCORE = 9999999, PLAYTEST_MUSIC_OFF = -4 };
extern const char PLAYTEST_FILE[];

}  // namespace kegway
