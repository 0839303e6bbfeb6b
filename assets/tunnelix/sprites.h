// The mole, the obstacle and the two mouse pointers.
#pragma once

#include <allegro.h>

#include <vector>

#include "paint.h"

// Walking mole facing up, 28x44: the program puts the picture's point
// (14, 22) on the path and turns it about its centre, which is that point.
const int MOLE_W = 28, MOLE_H = 44;
// Every drawn pixel lies within this distance of the centre, so the turned
// picture stays inside the 48x48 area the game saves under it (that area
// reaches 20 pixels left of the centre and 22 above it).
const float MOLE_RADIUS = 19.5f;

// stride 0: paws level; -1: left front paw forward; +1: right front paw forward.
BITMAP *make_mole(int stride);
// A boulder with its shadow, 64x64, drawn over any soil.
BITMAP *make_obstacle();
// Pointers, hot spot at the top-left corner: the game's fits 12x22, the
// menu's 16x22 (the area the menu and options screens erase under it).
BITMAP *make_game_pointer();
BITMAP *make_menu_pointer();

// Rounded shapes rendered as one lit height field: each pixel shows the
// highest shape over it, shaded in that shape's ramp.
struct Blob {
    float cx, cy;    // centre in picture pixels
    float rx, ry;    // half axes
    float angle;     // radians, turns the half axes
    float base, top; // height at the rim and the rise to the middle
    Ramp ramp;
    float lo, hi;    // part of the ramp used, dark .. light
};
// Draws the blobs into `bmp` (0 stays where none covers) with `grain`
// adding fine noise (fur, rock) per ramp.
void draw_blobs(BITMAP *bmp, const std::vector<Blob> &blobs, float relief, float grain, uint32_t seed);
