// The level list, the level set in use, its CONTROL text, per-set progress
// and the running score.
#pragma once

#include <allegro.h>

#include <string>

namespace kegway {

enum { LEVEL_LIST_ENTRIES = 32, LEVEL_LIST_TEXT = 256, LEVEL_LIST_FILE_MAX = 4096 };

struct LevelSet {
    char level_list[LEVEL_LIST_ENTRIES][LEVEL_LIST_TEXT];  // ends at the first empty entry
    int levlistnum = 1;                     // set in use; 0 is the default set
    int progress[LEVEL_LIST_ENTRIES];       // levels a player may skip, per set
    // The set being played (kept after a game ends).
    int level_count, unlock_step;
    std::string set_title;
    int score;                              // of the current game
    char path[LEVEL_LIST_TEXT];             // level_set_path's buffer
};

extern LevelSet levelset;

void levelset_reset();

// Fills the level list from LEVLIST.TXT text (pure; entries are cut to 255
// characters, at most 32).
void level_list_parse(const char *data, long size);
// Empties the list and every progress value, then reads KDATA/LEVLIST.TXT.
void read_level_list();

// "KDATA/DEFLEVS.DAT#" for set 0, else "KDATA/<entry>#".
const char *level_set_path();

// The first line of CONTROL: optional "D", count, space, step, space, title.
struct ControlLine {
    bool default_mark;  // the line began with "D"
    int level_count, unlock_step;
    std::string title;
};
// Reads the first line as the game does (first two spaces end the fields).
ControlLine control_first_line(const char *data, long size);
// The levels a set of this list index holds by its first line: the count,
// or 0 when the "D" mark is wrong (only the default set, index 0, carries it).
int control_set_levels(const ControlLine &line, int set);
// The title as level_set_title reads it (runs of separators skipped).
std::string control_title(const char *data, long size);
// The ending text: the non-empty lines after the first (at most 4096 bytes).
int control_ending_lines(const char *data, long size, std::string *lines, int max_lines);

// Opens the set's CONTROL: first without a password, then with the game's;
// the password that worked stays in force. Null when neither works.
PACKFILE *open_control();
// Reads `limit` bytes of CONTROL into `out` through open_control; false on failure.
bool read_control(long limit, std::string &out);

// The title of the set in use into `dest`; 0, or -1 when CONTROL cannot be opened.
int level_set_title(std::string &dest);
const char *current_level_set_name();
// Next entry; past the last (or past 31) wraps to 0 and returns -1.
int next_level_set();

}  // namespace kegway
