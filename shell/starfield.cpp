#include "shell/starfield.h"

#include <cmath>
#include <new>

#include "shell/input.h"
#include "shell/pages.h"

enum { CENTRE_X = SCREEN_WIDTH / 2, CENTRE_Y = SCREEN_HEIGHT / 2 };

void starfield_free(Starfield &field)
{
    delete[] field.stars;
    field = Starfield{};
}

bool starfield_make(Starfield &field, const StarLook &look)
{
    starfield_free(field);
    const int count = look.groups * look.trail;
    field.stars = new (std::nothrow) Star[count];
    if (!field.stars)
        return false;
    field.count = count;
    field.look = look;
    random_seed(field.rng, session_seed_next());
    for (int g = 0; g < look.groups; g++) {
        const float x = (float)(random_below(field.rng, 2 * SCREEN_WIDTH) - SCREEN_WIDTH);
        const float y = (float)(random_below(field.rng, 2 * SCREEN_HEIGHT) - SCREEN_HEIGHT);
        const int z0 = random_below(field.rng, STAR_DEPTH - 2) + 2;
        const int base = (g % look.ramps) * look.ramp_length + look.first_ramp;
        for (int k = 0; k < look.trail; k++) {
            Star &s = field.stars[g * look.trail + k];
            s.x = x;
            s.y = y;
            s.z = (float)(z0 + STAR_TRAIL_GAP * k);
            // Nothing drawn yet: the first erases touch (0, 0), which is black.
            s.cur_x = s.cur_y = s.prev_x = s.prev_y = 0;
            s.base = base;
        }
    }
    return true;
}

void star_project(const Star &s, const StarLook &look, int squash, int *sx, int *sy,
                  int *colour)
{
    *sx = (int)(s.x * STAR_EYE / s.z + CENTRE_X);
    if (squash > 99) {
        *sy = (int)(s.y * STAR_EYE / s.z + CENTRE_Y);
    } else {
        const fixed ratio = fixdiv(itofix(squash), itofix(100));
        // Multiplied rather than shifted: the offset is often negative.
        const fixed offset = (fixed)((int)(s.y - STAR_PLANE_DROP) * 0x10000);
        const int squashed = fixtoi(fixmul(offset, ratio));
        *sy = (int)((squashed + STAR_PLANE_DROP) * STAR_EYE / s.z + CENTRE_Y);
    }
    // Far stars dark, near ones bright; the nearest step past the ramp is black.
    *colour = s.base + look.ramp_length - (int)(s.z / look.depth_per_shade);
}

void starfield_draw_on(Starfield &field, BITMAP *page, int ticks)
{
    if (!field.stars)
        return;
    acquire_bitmap(page);
    for (int i = 0; i < field.count; i++) {
        Star &s = field.stars[i];
        putpixel(page, s.prev_x, s.prev_y, 0);
        // As many single steps, each wrapping the far end round once it
        // passes the eye, in one go (a long pause brings many ticks).
        double z = (double)s.z - (double)STAR_SPEED * ticks;
        if (z <= 0)
            z = std::fmod(z, (double)STAR_DEPTH) + STAR_DEPTH;
        s.z = (float)z;
        int sx, sy, colour;
        star_project(s, field.look, field.squash, &sx, &sy, &colour);
        putpixel(page, sx, sy, colour);
        s.prev_x = s.cur_x;
        s.prev_y = s.cur_y;
        s.cur_x = sx;
        s.cur_y = sy;
    }
    release_bitmap(page);
}
