// Loading datafiles that may be damaged. The library trusts a datafile's
// bytes (a file cut short crashes inside load_datafile), so every datafile
// is checked for structure first, and then its items against a table of
// what the program will use.
#pragma once

#include <allegro.h>

// The file at `path` (read with the packfile password in force) is a whole,
// well-formed datafile: 0, else -1.
int datafile_check(const char *path);

// load_datafile after datafile_check; null for a missing or damaged file.
DATAFILE *load_datafile_checked(const char *path);
// load_datafile_object after checking the whole datafile that holds it
// ("SET.DAT#END"); null when missing or damaged.
DATAFILE *load_datafile_object_checked(const char *path, const char *object);

// What a program relies on in one object; 0 in a field means "any".
struct DatafileItem {
    int type;   // DAT_BITMAP, DAT_RLE_SPRITE, DAT_FONT, DAT_PALETTE, ...
    int w, h;   // exact size of a picture
    int depth;  // colour depth of a picture
};

// 0 when `data` holds at least `count` objects and object i matches items[i].
int datafile_items_check(const DATAFILE *data, const DatafileItem *items, int count);
