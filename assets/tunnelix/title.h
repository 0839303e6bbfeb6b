// The title "TUNNELIX": eight pictures, one letter each, that fly into the
// attract sequence and rest at fixed places in the menu.
#pragma once

#include <allegro.h>

#include <vector>

struct TitlePiece {
    int item;     // datafile item
    char letter;
    int x, y;     // where the menu draws the picture
};

// Left to right across the screen.
extern const TitlePiece title_pieces[8];

// The lettering sits on one baseline with the tall initial T; nothing
// reaches below this row (the credit lines start at y 110).
const int TITLE_BOTTOM = 106;

// Pictures in title_pieces order; title palette entries 1-63 only.
std::vector<BITMAP *> make_title_pieces();
