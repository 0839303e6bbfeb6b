// Level files on disk: the game's reader (packfiles, so a level may be an
// object inside a level-set datafile) and the editor's reader and writer
// (plain files). The text itself is kegway/level.h's.
#pragma once

#include "kegway/level.h"

namespace kegway {

// The game's reader. `number` >= 0 reads "KDATA/LEVEL%02d.KWL" with the
// packfile password in force; otherwise `name` (a path, or a datafile
// object "SET.DAT#LEVEL01") is tried without a password and then with the
// game's. On success the level's tileset is loaded too (LEVELTILESET, or
// set 1's when the level names none); whether that load worked is the
// caller's to check (tileset.datafile). 0, or -1 when the level cannot be
// read or is not a level (then no tileset is loaded).
int read_level(const char *name, int number, Level &level);

// The editor's reader: a plain file of at most LEVEL_FILE_MAX bytes. The
// level in memory is replaced only when the whole file reads. Loads no
// tileset (the editor loads its own when level.has_tileset). 0 or -1.
int editor_read_level(const char *path, Level &level);

// Writes the level in the editor's layout, replacing the file in one step.
// 0 or -1.
int editor_write_level(const char *path, const Level &level);

}  // namespace kegway
