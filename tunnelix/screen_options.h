// The options screen: five settings as coloured bands over the star field,
// each change taking effect at once.
#pragma once

#include "shell/starfield.h"

namespace tunnelix {

enum {
    ROW_NONE = -1,
    ROW_MOUSE_SPEED,
    ROW_BRIGHTNESS,
    ROW_EFFECTS,
    ROW_MUSIC,
    ROW_DIFFICULTY,
    ROW_EXIT,
    ROW_COUNT
};

// The row under the pointer, ROW_NONE for none.
int options_row_at(int x, int y);
// The row Up or Down moves to; the rows wrap around.
int options_row_after(int row, bool down);
// Where the keys put the pointer for a row.
int options_row_pointer_y(int row);

// Raises or lowers the value of a row in the preferences; false for rows
// without a value.
bool options_change(int row, bool raise);

// The screen over the menus' star field; returns when the player leaves.
void options_screen(Starfield &stars);

}  // namespace tunnelix
