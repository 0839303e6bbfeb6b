// Bursts of removed blocks: particles that fly, fall and settle into the
// dust pile along the bottom of the screen. Positions and speeds are 16.16
// fixed point, in screen pixels.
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
    BITMAP *dust;           // 640x72, 0 free, else settled dust of that colour
    int dust_top = DUST_H;  // the pile's highest row holding dust; DUST_H while empty
    Random rng;             // where each grain of a burst starts and flies
};

// A clear pile and no particles for a new game; -1 when the pile cannot be made.
int particles_open(Particles &p);
// Releases the pile.
void particles_close(Particles &p);

// 16.16 to the nearest pixel, halves rounded up.
inline int fix_to_pixel(int v)
{
    return (v >> 16) + ((v >> 15) & 1);
}

// Burst of a block of `colour` whose picture has its corner at screen
// point (x, y).
void spawn_burst(Particles &p, int x, int y, int colour);
void particles_step(Particles &p);
// Settles a particle at pixel (x, y) once it has reached the pile: non-zero
// when it settled, 0 while it flies on.
int dust_land(Particles &p, int x, int y, int colour);

}  // namespace tiltpile
