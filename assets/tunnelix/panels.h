// The two 128x48 panels in the screen corners around the ground.
#pragma once

#include <allegro.h>

const int PANEL_W = 128, PANEL_H = 48;

// Top-left panel: the queue of the next four pieces runs along its well
// (32x32 pictures at x 0, 32, 64, 96, y 3; the next piece at the right)
// and "Left: %d" is written on the plate below it at (8, 37).
BITMAP *make_queue_panel();
// Bottom-right panel, placed at (512, 432): the score box is filled at
// (6, 23)-(59, 37) of it and the score written at (10, 27).
BITMAP *make_score_panel();

// The corner cells under the panels are no ground: these pictures cover
// them and the screen's edge around each panel, which is drawn over them.
// Top: at (0, 0), the queue panel in its top-left corner.
// Bottom: at (480, 404), the score panel in its bottom-right corner.
const int CORNER_TOP_W = 160, CORNER_TOP_H = 84;
const int CORNER_BOTTOM_W = 160, CORNER_BOTTOM_H = 76;
BITMAP *make_top_corner();
BITMAP *make_bottom_corner();
