// Building blocks of the data generators: 8-bit pictures with palettes,
// saved as BMP files that `dat` packs unchanged, and the manifest that
// lists a datafile's objects in order.
#pragma once

#include <allegro.h>
#include <cstdio>
#include <string>

// Starts the library without a display: memory bitmaps, palettes and
// datafiles only.
void art_start();

// Palette components are 0-63 as the library keeps them.
void pal_set(PALETTE pal, int index, int r, int g, int b);

// Fills `count` entries from `first` with a straight blend from one colour
// to the other (both ends included).
void pal_ramp(PALETTE pal, int first, int count, RGB from, RGB to);

// Saves an 8-bit bitmap with its palette as BMP; palette indices are kept.
void art_save(BITMAP *bmp, const PALETTE pal, const std::string &path);

// Writes bytes to a file; the generators' DATA objects and samples.
void write_bytes(const std::string &path, const void *data, size_t size);

// The list of a datafile's objects, in order: TYPE FILE NAME per line.
struct Manifest {
    std::string dir;  // staging folder; files are named relative to it
    FILE *file;
};

Manifest manifest_open(const std::string &dir);
void manifest_add(Manifest &m, const char *type, const std::string &file,
                  const std::string &name);
void manifest_close(Manifest &m);

// Saves `bmp` into the staging folder and lists it as an object.
void manifest_add_bitmap(Manifest &m, const char *type, BITMAP *bmp,
                         const PALETTE pal, const std::string &name);
