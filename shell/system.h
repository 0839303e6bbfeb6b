// What the programs need from the operating system besides the library.
#pragma once

#include <cstdio>
#include <string>

// Makes the folder holding the running program the working folder, so data
// beside the program is found from wherever it was started.
void enter_program_dir();

// Stored texts may name paths with backslashes; both separators work here.
std::string native_path(const std::string &path);

// Writes `size` bytes to `path` through a temporary file and a rename, so a
// crash while saving leaves the old file whole. Returns 0 or -1 (errno
// says why).
int write_file_atomic(const std::string &path, const void *data, long size);

// The same for a file written piece by piece: `atomic_open` opens the
// temporary file `path`.new (null when it cannot be made); `atomic_close`
// closes it and renames it over `path` when every write went through, else
// removes it and returns -1 with errno saying why. Cut off in between, the
// old file stays and the temporary file holds what was written so far.
FILE *atomic_open(const std::string &path);
int atomic_close(FILE *f, const std::string &path);
