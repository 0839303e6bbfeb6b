// Bursts of removed blocks: particles that fly, fall and settle into the
// dust pile along the bottom of the screen. Positions and speeds are 16.16
// fixed point.
#pragma once

#include <allegro.h>

#include "shell/pages.h"
#include "shell/random.h"

namespace tiltpile {

enum { PARTICLE_ROOM = 6001, PARTICLE_CAP = 6000, BURST_SIZE = 500 };
enum { DUST_W = SCREEN_WIDTH, DUST_H = 72, DUST_Y = SCREEN_HEIGHT - DUST_H };
enum { PULL = 6553 };  // added to vy every tick: about 0.1 pixel per tick per tick

struct Particle {
    int colour;  // palette index in the ramp of the burst block's colour
    int x, y;
    int vx, vy;  // pixels per tick
};

struct Particles {
    Particle particle[PARTICLE_ROOM];
    int count;
    BITMAP *dust;        // 640x72, 0 free, else settled dust of that colour
    int burst_sounded;   // the burst sound has played this tick
    int dust_top = DUST_H;  // the pile's highest row holding dust; DUST_H while empty
    Random rng;          // where each grain of a burst starts and flies
};

extern Particles particles;

// No particles, no pile, no sound played (the pile bitmap is released).
void particles_reset();
// A clear pile and no particles for a new game; -1 when the pile cannot be made.
int particles_open();
void particles_close();

// 16.16 to the nearest pixel, halves rounded up.
inline int fix_to_pixel(int v)
{
    return (v >> 16) + ((v >> 15) & 1);
}

// Burst of a block of `colour` in cell (row, column); the first burst of a
// tick also plays the burst sound.
void spawn_burst(int column, int row, int colour);
void particles_step();
// Settles a particle at pixel (x, y) once it has reached the pile: non-zero
// when it settled, 0 while it flies on.
int dust_land(int x, int y, int colour);

}  // namespace tiltpile
