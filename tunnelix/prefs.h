// The five settings and their file, molepref.bin.
#pragma once

#include <cstdint>
#include <string>

namespace tunnelix {

// The initialisers are the defaults.
struct Prefs {
    int effects_volume = 255;  // 0, 31, 63 ... 255
    int music_volume = 223;    // the same steps
    int brightness = 3;        // 0-7
    int difficulty = 1;        // 0-2
    int mouse_speed = 2;       // 0-5
};

extern Prefs prefs;

// The defaults.
void prefs_reset();

enum { PREFS_FILE_SIZE = 24, PREFS_VERSION = 2 };

// Reads the settings from file bytes: version 1 (four values) or 2 (five);
// anything else leaves the defaults. A value outside its range takes its
// default.
void prefs_from_bytes(const unsigned char *data, long size);
// The version-2 layout, little-endian.
void prefs_to_bytes(unsigned char out[PREFS_FILE_SIZE]);

void load_molepref(const std::string &path = "molepref.bin");
int save_molepref(const std::string &path = "molepref.bin");

// The changes the options screen makes, each wrapping around.
int volume_raised(int v);
int volume_lowered(int v);
int cycle_up(int v, int top);    // +1, from top to 0
int cycle_down(int v, int top);  // -1, from 0 to top

// Little-endian fields of the two binary files.
int32_t read_le32(const unsigned char *p);
void write_le32(unsigned char *p, int32_t v);

// A whole small file, or empty when it cannot be read (at most `limit` bytes).
std::string read_small_file(const std::string &path, long limit);

}  // namespace tunnelix
