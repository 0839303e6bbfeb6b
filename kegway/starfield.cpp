#include "kegway/starfield.h"

#include <cmath>
#include <new>

#include "shell/input.h"
#include "shell/pages.h"

namespace kegway {

Starfield starfield;

// The field is centred on the screen and seen from 512 units away.
enum { FIELD_W = 640, FIELD_H = 480, CENTRE_X = FIELD_W / 2, CENTRE_Y = FIELD_H / 2 };
enum { EYE = 512, PLANE_DROP = 60 };
// Depth units per step of the colour ramp; a ramp has 16 entries.
enum { DEPTH_PER_SHADE = 128, RAMP_LENGTH = 16, FIRST_RAMP = 96 };

void starfield_reset()
{
    delete[] starfield.particles;
    starfield = Starfield{};
}

bool starfield_make()
{
    starfield_reset();
    starfield.particles = new (std::nothrow) Particle[STAR_COUNT];
    if (!starfield.particles)
        return false;
    random_seed(starfield.rng, session_seed_next());
    for (int g = 0; g < STAR_GROUPS; g++) {
        const float x = (float)(random_below(starfield.rng, 2 * FIELD_W) - FIELD_W);
        const float y = (float)(random_below(starfield.rng, 2 * FIELD_H) - FIELD_H);
        const int z0 = random_below(starfield.rng, STAR_DEPTH - 2) + 2;
        const int base = (g % 3) * RAMP_LENGTH + FIRST_RAMP;
        for (int k = 0; k < STAR_TRAIL; k++) {
            Particle &p = starfield.particles[g * STAR_TRAIL + k];
            p.x = x;
            p.y = y;
            p.z = (float)(z0 + 10 * k);
            // Nothing drawn yet: the first erases touch (0, 0), which is black.
            p.cur_x = p.cur_y = p.prev_x = p.prev_y = 0;
            p.base = base;
        }
    }
    return true;
}

void particle_project(const Particle &p, int squash, int *sx, int *sy, int *colour)
{
    *sx = (int)(p.x * EYE / p.z + CENTRE_X);
    if (squash > 99) {
        *sy = (int)(p.y * EYE / p.z + CENTRE_Y);
    } else {
        const fixed ratio = fixdiv(itofix(squash), itofix(100));
        // Multiplied rather than shifted: the offset is often negative.
        const fixed offset = (fixed)((int)(p.y - PLANE_DROP) * 0x10000);
        const int squashed = fixtoi(fixmul(offset, ratio));
        *sy = (int)((squashed + PLANE_DROP) * EYE / p.z + CENTRE_Y);
    }
    // Far particles dark, near ones bright; the nearest step past the ramp is black.
    *colour = p.base + RAMP_LENGTH - (int)(p.z / DEPTH_PER_SHADE);
}

void starfield_draw_on(BITMAP *page, int ticks)
{
    if (!starfield.particles)
        return;
    acquire_bitmap(page);
    for (int i = 0; i < STAR_COUNT; i++) {
        Particle &p = starfield.particles[i];
        putpixel(page, p.prev_x, p.prev_y, 0);
        // As many single steps, each wrapping the far end round once it
        // passes the eye, in one go (a long pause brings many ticks).
        double z = (double)p.z - (double)STAR_SPEED * ticks;
        if (z <= 0)
            z = std::fmod(z, (double)STAR_DEPTH) + STAR_DEPTH;
        p.z = (float)z;
        int sx, sy, colour;
        particle_project(p, starfield.squash, &sx, &sy, &colour);
        putpixel(page, sx, sy, colour);
        p.prev_x = p.cur_x;
        p.prev_y = p.cur_y;
        p.cur_x = sx;
        p.cur_y = sy;
    }
    release_bitmap(page);
}

void starfield_draw(int ticks)
{
    starfield_draw_on(pages.draw_page, ticks);
}

}  // namespace kegway
