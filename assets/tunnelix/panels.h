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
