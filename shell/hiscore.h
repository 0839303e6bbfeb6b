// The text high-score table shared by kegway and tiltpile: ten entries in a
// small text file guarded by a check value, a full-screen table, and name
// entry for a result that makes it in. Each program fills `hiscore.config`
// once; everything else is the same for both.
#pragma once

#include <allegro.h>

#include <string>

#include "shell/name_entry.h"

enum { HISCORE_ENTRIES = 10, HISCORE_NAME_SIZE = 32, HISCORE_NAME_TYPED = 28 };

// A file is read whole into a buffer this size; lines starting after
// HISCORE_LAST_LINE are not looked at.
enum { HISCORE_FILE_SIZE = 4096, HISCORE_LAST_LINE = 3999 };

// The name of a result entered without one.
#define HISCORE_NO_NAME "Mr Enterkey"

// What a file that fails its check makes hiscore_top report.
enum { HISCORE_INVALID_TOP = 1000000 };

struct HiscoreEntry {
    char name[HISCORE_NAME_SIZE];  // at most 31 characters
    int score;
    int level;
};

// Parts of the table screen, so a program can recolour each one after it is drawn.
enum HiscoreItem {
    HISCORE_HEADING,  // area (0, 0)-(width, 27)
    HISCORE_TITLE,    // area (0, 28)-(width, 57)
    HISCORE_HEADERS,  // area (24, 62)-(width, 91)
    HISCORE_RANK,     // row items: the text's own width, rows y..y+29
    HISCORE_NAME,
    HISCORE_SCORE,
    HISCORE_LEVEL
};

struct HiscoreConfig {
    int divisor = 1;                   // position weight divisor of the check value
    const char *default_name = "";     // name of every entry of the default table
    const char *heading = "";          // first line of the table screen
    const char *title = nullptr;       // second line, when the program has one
    int level_x = 550;                 // x of the numbers in the Level column
    const char *level_end = nullptr;   // shown for level -1 when set (else the number)
    FONT *font = nullptr;              // all text of the table screen
    // The file of a table name; null: the name with ".txt" appended.
    std::string (*file_name)(const char *prefix) = nullptr;
    // Called first by hiscore_submit; a result of -1 ends it at once.
    int (*prepare)() = nullptr;
    // Appends the program's own lines after "version=1".
    void (*extra_lines)(std::string &text) = nullptr;
    // Called after the screen is cleared and before any text is drawn (a palette).
    void (*screen_start)() = nullptr;
    // Called after each part of the table is drawn, with its area and row.
    void (*item_drawn)(HiscoreItem item, int row, int x, int y, int w, int h) = nullptr;
    // Called once the "Please enter your name" line is up (an effect).
    void (*name_wanted)() = nullptr;
    // The pointer shown while the screen waits for a click (null: none),
    // and its point that lies on the mouse position.
    RLE_SPRITE *pointer = nullptr;
    int pointer_hot_x = 0, pointer_hot_y = 0;
};

struct Hiscore {
    HiscoreEntry entry[HISCORE_ENTRIES];
    HiscoreConfig config;
};

extern Hiscore hiscore;

// The default table: the default name, level 1, scores 1000, 900 ... 100.
// The configuration is left as it is.
void hiscore_reset();

// The check value of `length` bytes of file text: every character weighted by
// its offset divided by `divisor`, summed as a signed 32-bit number; line
// ends (any byte below 32 or above 127) count 0.
int hiscore_check_value(const char *text, int length, int divisor);

// Reads a table from file text (at most HISCORE_FILE_SIZE bytes are looked
// at). 0 when a check value line matches, -1 otherwise.
int hiscore_parse(const char *data, long size);
// The same from an open file.
int hiscore_read(FILE *file);

// The whole file text of the table in memory, check value line included.
std::string hiscore_text();
// Replaces the file at `path` with the table in one step; 0 or -1.
int hiscore_write(const std::string &path);

std::string hiscore_file_name(const char *prefix);

// Where a score goes: the first entry with a lower score, 10 if none.
int hiscore_rank(int score);
// Moves the entries from `rank` down one place and puts an unnamed result there.
void hiscore_insert(int rank, int score, int level);

// The name field of a row: names are drawn from HISCORE_NAME_X and never
// past HISCORE_NAME_RIGHT (the Score column starts 20 pixels later).
enum { HISCORE_NAME_X = 96, HISCORE_NAME_RIGHT = 419,
       HISCORE_NAME_ROOM = HISCORE_NAME_RIGHT - HISCORE_NAME_X };

// The name field of name entry: at most 28 printable ASCII characters, and
// an empty name becomes "Mr Enterkey".
inline constexpr NameField HISCORE_NAME_FIELD = {HISCORE_NAME_TYPED, 32, 126, HISCORE_NO_NAME,
                                                 false, HISCORE_NAME_ROOM};

// The score to beat: entry 0 of the table file, 1000 without a file,
// HISCORE_INVALID_TOP when the file fails its check.
int hiscore_top(const char *prefix);

// A name at row top `y`, cut at the right end of its field.
void hiscore_draw_name(BITMAP *page, const char *name, int y, int colour, int background);

void hiscore_show();
void hiscore_enter_name(int rank);

// Below the message line, once the screen waits for the player.
#define HISCORE_CONTINUE "Click to continue"
enum { HISCORE_MESSAGE_Y = 400, HISCORE_CONTINUE_Y = 440 };
// The blinking text cursor of name entry: where it stands after `name`
// (clear of the field's right end) and whether it shows `ticks` after the
// last key, with `period` ticks on, then as many off.
int hiscore_cursor_x(const char *name);
bool hiscore_cursor_on(unsigned ticks, unsigned period);

// Enters a result, shows the table, takes the name, waits for the player and
// saves. Returns at once, showing nothing, while the file fails its check.
void hiscore_submit(const char *prefix, int score, int level);
