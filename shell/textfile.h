// Small text files (preferences, level files, level lists, high-score
// tables, level-set control texts): read whole into a bounded buffer, split
// into lines at every byte below 32 or above 127 (so CR LF and LF both
// work), keys matched by prefix at line starts, written with CR LF line
// ends in one atomic replace. Parsing works on bytes in memory; only the
// read and write wrappers touch files.
#pragma once

#include <string>

// Reads at most `limit` bytes of a plain file into `out`; false when it
// cannot be opened.
bool read_file_bounded(const std::string &path, long limit, std::string &out);
// The same through the library's packfiles, so `name` may also be a
// datafile object ("SET.DAT#CONTROL") and the packfile password in force
// applies; false when it cannot be opened.
bool read_packfile_bounded(const std::string &name, long limit, std::string &out);

// Turns every separator byte into '\0' and appends one '\0', so every line
// is a C string at its start offset and the text always ends terminated.
void text_split(std::string &text);
// Start of the next non-empty line after the line at `pos` (skipping the
// rest of that line and any run of separators); the size of the text (less
// its final terminator) when there is none.
size_t text_next_line(const std::string &split, size_t pos);

// The line begins with `key` (the key's whole length, nothing more checked).
bool text_starts_with(const char *line, const char *key);

// The standard decimal conversion (leading blanks, optional sign, digits,
// anything else ends it; no digits gives 0), clamped to 32 bits.
int text_decimal(const char *s);

// The number whose digits start at the first decimal digit at or after
// `from`, whatever lies between (signs, blanks, line ends); clamped to 32
// bits. False when no digit comes before the end of the text.
bool text_digits_from(const std::string &split, size_t from, int &value);

// Appends `line` and CR LF.
void text_add_line(std::string &text, const std::string &line);

// Replaces the file at `path` with `text` in one step; 0 or -1.
int write_text_file(const std::string &path, const std::string &text);
