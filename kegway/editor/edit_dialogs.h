// The level properties dialog's layout (F6), apart from running it, so the
// layout can be checked without a display.
#pragma once

#include <allegro.h>

#include <vector>

#include "kegway/editor/editor.h"

namespace kegway {

enum {
    PROPERTIES_W = 434, PROPERTIES_H = 200,
    LABEL_X = 12,
    PROPERTIES_HEADER_Y = 24,   // every column header on this line
    ROW_Y = 40, ROW_STEP_Y = 16, // the rows' text lines
    SPEED_Y = 172,
    FIELD_FRAME_INSET = 3, FIELD_FRAME_H = 12,  // a field's frame around its text line
    FIRST_DELAY_X = 68, DELAY_X = 136, NUMBER_W = 60,
    BARRELS_X = 216, SMALL_W = 32,
    SIDES_X = 268, SIDE_W = 24, SIDE_GAP = 2, SIDE_STEP = SIDE_W + SIDE_GAP,
    BUTTONS_Y = 174, BUTTON_W = 64, BUTTON_H = 16,
    OK_FROM_RIGHT = 76, CANCEL_FROM_RIGHT = 146
};

// The dialog's objects at its own origin (no end marker), editing `form`
// and `speed` in place: the frame, the title, OK, Cancel, the column
// headers, the row labels, the fields' frames, the fields, then six side
// buttons a row labelled N, NE, SE, S, SW, NW. Returns the first field
// (where the focus starts); `first_side` is the first side button and
// `cancel` the Cancel button.
int build_properties_dialog(std::vector<DIALOG> &d, PropertyForm &form, char *speed, int &first_side,
                            int &cancel);

}  // namespace kegway
