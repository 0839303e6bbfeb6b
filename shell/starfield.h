// A star field streaming toward the viewer, behind kegway's title, menu and
// options and tunnelix's menus: groups of stars, each group a short trail,
// seen from STAR_EYE units before the screen's centre.
#pragma once

#include <allegro.h>

#include "shell/random.h"

enum {
    STAR_DEPTH = 2048,    // a star passing the eye comes back this far away
    STAR_SPEED = 16,      // depth travelled per tick
    STAR_EYE = 512,
    STAR_TRAIL_GAP = 10,  // depth between the stars of a group
    STAR_PLANE_DROP = 60, // the flat field lies this far below the eye
    SQUASH_FLAT = 0,      // every star on a plane below the eye
    SQUASH_OPEN = 100     // the field opened out in full
};

// How a game's field looks: its size and its colour ramps in the palette.
struct StarLook {
    int groups;
    int trail;            // stars per group
    int ramps;            // groups take the ramps in turn
    int first_ramp;       // palette entry of the first ramp; the others follow
    int ramp_length;      // entries per ramp, darkest first
    int depth_per_shade;  // depth per step along a ramp
};

struct Star {
    float x, y, z;
    int cur_x, cur_y;    // drawn by the latest frame
    int prev_x, prev_y;  // drawn by the frame before, on the other page
    int base;            // first entry of the star's colour ramp
};

struct Starfield {
    Star *stars = nullptr;      // look.groups * look.trail of them, or none
    int count = 0;
    StarLook look{};
    int squash = SQUASH_OPEN;   // 0..100: how far the field has opened
    Random rng;                 // where the groups start
};

// Frees the stars and value-initialises the field.
void starfield_free(Starfield &field);

// New random positions from the session's seeds, the field open; false when
// the memory cannot be had.
bool starfield_make(Starfield &field, const StarLook &look);

// The screen position and colour of one star for a squash value.
void star_project(const Star &s, const StarLook &look, int squash, int *sx, int *sy,
                  int *colour);

// Moves every star `ticks` steps nearer and draws the field on `page`,
// first erasing what it drew there two frames ago.
void starfield_draw_on(Starfield &field, BITMAP *page, int ticks);
