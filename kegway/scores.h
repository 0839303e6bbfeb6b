// kegway's side of the shared high-score table: one file per level set
// beside its datafile, the set's title, its own check divisor, a palette of
// coloured ramps and every part of the table recoloured into its ramp.
#pragma once

#include <allegro.h>

#include <string>

#include "shell/hiscore.h"

namespace kegway {

// tiltpile uses another divisor, so neither program accepts the other's file.
enum { KEGWAY_SCORE_DIVISOR = 5 };

// The set's prefix ("KDATA/DEFLEVS.DAT#") with its last four characters
// replaced by "HIS".
std::string kegway_score_file(const char *prefix);

// The table screen's palette: ramps of eight shades from entry 8 on.
void kegway_table_palette(RGB *out);

// How far the font's shading (176-183) is moved for a part of the table.
int kegway_recolour_offset(HiscoreItem item, int row);

// Moves every pixel of the font's shading in the area by `offset`.
void recolour_text(BITMAP *bmp, int x, int y, int w, int h, int offset);

}  // namespace kegway
