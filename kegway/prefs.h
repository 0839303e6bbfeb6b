// KDATA/KPREFS.TXT: the settings and each level set's progress, the
// progress guarded by a check value.
#pragma once

#include <string>

namespace kegway {

// The check value over the first three progress values.
int progress_check_value(int p0, int p1, int p2);

// Applies preference text to the settings and the level set state. Returns
// false when the progress line failed its check (progress is then all 0).
bool prefs_parse(const char *data, long size);
// The whole file text of the current settings and progress.
std::string prefs_text();

// Reads the level list, then the file; a failed progress check tells the
// player with "Invalid progress in KPREFS.TXT, reset to 0".
void read_prefs();
// Replaces the file; a file that cannot be written is reported (the old
// one stays whole). 0 or -1.
int write_prefs();

}  // namespace kegway
