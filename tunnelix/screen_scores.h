// The top-ten table's screen: it shows the table and takes a new name.
#pragma once

#include <optional>

#include "tunnelix/scores.h"

// The library's types, named here before its header is: declared inside the
// namespace they would be new types.
struct BITMAP;
struct FONT;
struct RGB;

namespace tunnelix {

// A table name at row top `y` in `font`, cut at the name column's right end.
void draw_score_name(BITMAP *page, FONT *font, const ScoreEntry &e, int y,
                     int colour, int background);

// The screen: given a lost game it enters the game's score and takes a
// name; from the menu, given none, it only shows the table.
void hiscore_screen(const std::optional<GameScore> &entered);

// The screen's palette: a ramp per column whose entries from SCORES_DIMMEST
// on (the tenth row's, 31 - 2 * 9) all read on black.
enum { SCORES_DIMMEST = 13 };
void hiscore_palette(RGB *pal);

}  // namespace tunnelix
