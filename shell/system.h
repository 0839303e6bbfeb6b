// What the programs need from the operating system besides the library.
#pragma once

#include <string>

// Makes the folder holding the running program the working folder, so data
// beside the program is found from wherever it was started.
void enter_program_dir();

// Stored texts may name paths with backslashes; both separators work here.
std::string native_path(const std::string &path);

// Writes `size` bytes to `path` through a temporary file and a rename, so a
// crash while saving leaves the old file whole. Returns 0 or -1.
int write_file_atomic(const std::string &path, const void *data, long size);
