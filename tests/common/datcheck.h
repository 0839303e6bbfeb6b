// Lists a generated datafile with Allegro's own `dat -l`, so tests compare
// what a player's copy holds with the item tables the programs rely on.
#pragma once

#include <string>
#include <vector>

struct DatObject {
    std::string type;  // "BMP", "RLE", "PAL", "FONT", "SAMP", "DATA"...
    std::string name;
    std::string what;  // dat's description, e.g. "bitmap (64x64, 8 bit)"
};

// Empty when the file cannot be read (or needs another password).
std::vector<DatObject> dat_list(const std::string &path, const std::string &password = "");

// "BMP BMP PAL ..." in object order, for one readable comparison.
std::string dat_types(const std::vector<DatObject> &objects);

// The folder the build fills with the programs and their data.
std::string game_dir();
