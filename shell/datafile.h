// Loading datafiles that may be damaged. The library trusts a datafile's
// bytes: a file cut short or with damaged bytes crashes inside
// load_datafile (a null call or a double free) instead of returning null.
// So every datafile is checked for structure first (datafile_check), and
// once loaded, its items against a table of what the program will use
// (datafile_items_check). Programs, generators and tests share one table
// per datafile.
#pragma once

#include <allegro.h>

// The file at `path` (read with the packfile password in force) is a whole,
// well-formed datafile: 0, else -1. Read through the packfile functions, so
// compressed and encrypted files are checked as the loader will see them:
// every object header and property, every chunk's size against what is
// really there, nested datafiles, and the contents of bitmaps, sprites
// (each row's runs inside its width), fonts, samples, palettes and MIDI
// objects against their own sizes. Fonts must be in the library's current
// format. "SET.DAT#OBJECT" checks the whole of SET.DAT.
int datafile_check(const char *path);

// The packfile password in force for reading protected datafiles. A
// packfile opened for writing while it is set is encrypted too: pictures
// are saved through save_bmp_atomic, which never is.
void data_password(const char *password);
// Writes a BMP in the clear whatever password is in force, whole or not at
// all (write_file_atomic): 0, or -1 with errno saying why it cannot be
// written, the old file then as it was.
int save_bmp_atomic(const char *path, BITMAP *bmp, const RGB *pal);

// load_datafile after datafile_check; null for a missing or damaged file.
DATAFILE *load_datafile_checked(const char *path);
// load_datafile_object after checking the whole datafile that holds it
// ("SET.DAT#END"); null when missing or damaged.
DATAFILE *load_datafile_object_checked(const char *path, const char *object);

// What a program relies on in one object; 0 in a field means "any".
struct DatafileItem {
    int type;         // DAT_BITMAP, DAT_RLE_SPRITE, DAT_FONT, DAT_PALETTE, ...
    int w, h;         // exact size of a picture
    int depth;        // colour depth of a picture
    int max_w = 0;    // largest size of a picture drawn into a fixed area
    int max_h = 0;
    // A picture turned about its centre inside a fixed area: every drawn
    // (non-zero) pixel of the 8-bit bitmap lies within this many pixels of
    // the centre, so it stays in place at every angle.
    int turn_radius = 0;
};

// 0 when `data` holds at least `count` objects and object i matches items[i]
// (a palette must also hold all 256 entries).
int datafile_items_check(const DATAFILE *data, const DatafileItem *items, int count);

// load_datafile_checked, then datafile_items_check: the one way a program
// loads a datafile it reads items of. Null for a missing or damaged file or
// one without the items, in their order and kinds.
DATAFILE *load_datafile_items(const char *path, const DatafileItem *items, int count);

// The type as `dat` names it ("BMP", "RLE", "PAL", "FONT", "SAMP", "DATA"...),
// so generators and tests can take an item's kind from the same table.
const char *datafile_type_tag(int type);
