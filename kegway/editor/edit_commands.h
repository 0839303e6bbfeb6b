// The editor's nested steps: its tileset, the dialogs, the file commands
// and the play-test. Each runs to its end and returns to the editing loop.
#pragma once

#include <allegro.h>

// Loads the editor's tileset: "KDATA/LEVSET%02d.DAT" for number >= 0, else
// `name`. Only a datafile with an object named BARA000... is a level
// graphics set. Applies its palettes, takes its font and installs its
// MOUSEPTR1 as the library's pointer. 0, or -1 with every table empty.
int editor_load_tileset(const char *name, int number);
// Unloads it: empty tables, no pointer bitmap, the common font back.
void editor_unload_tileset();

// The library's dialog colours: white, grey and black.
void set_dialog_colours();

// F6, F7, F8.
void edit_level_properties();
void edit_level_name();
void edit_level_author();

// F3, F4, F5, T.
void change_tileset();
void load_level_command();
void save_level_command();
void playtest_level();

enum { PLAYTEST_RECORD_SCORE = 9999999, PLAYTEST_MUSIC_OFF = -4 };
extern const char PLAYTEST_FILE[];
