// The star field streaming toward the viewer behind the title, the menu and
// the options screen: groups of particles that leave a short trail.
#pragma once

#include <allegro.h>

#include "shell/random.h"

namespace kegway {

enum {
    STAR_GROUPS = 200,
    STAR_TRAIL = 6,  // particles per group, 10 apart in depth
    STAR_COUNT = STAR_GROUPS * STAR_TRAIL,
    STAR_DEPTH = 2048,
    STAR_SPEED = 16,  // depth travelled per tick
    SQUASH_FLAT = 0,  // every particle on a plane below the eye
    SQUASH_OPEN = 100 // the field opened out in full
};

struct Particle {
    float x, y, z;
    int cur_x, cur_y;    // drawn by the latest frame
    int prev_x, prev_y;  // drawn by the frame before, on the other page
    int base;            // first entry of the particle's colour ramp
};

struct Starfield {
    Particle *particles = nullptr;  // STAR_COUNT of them, or none
    int squash = SQUASH_FLAT;       // 0..100: how far the field has opened
    Random rng;                     // where the groups start
};

extern Starfield starfield;

void starfield_reset();

// New random positions; false when the memory cannot be had.
bool starfield_make();

// The screen position and colour of one particle for a squash value.
void particle_project(const Particle &p, int squash, int *sx, int *sy, int *colour);

// Moves every particle `ticks` steps nearer and draws the field on `page`,
// first erasing what it drew there two frames ago.
void starfield_draw_on(BITMAP *page, int ticks);
// The same on the draw page.
void starfield_draw(int ticks);

}  // namespace kegway
