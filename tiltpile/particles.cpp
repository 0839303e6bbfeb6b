/*
 * Scatters up to 500 grains per burst, moves them every tick and freezes those that reach the pile
 * as pixels of an 8-bit bitmap. particles_step asks dust_land whether a grain has settled and then
 * drops it from the array; particles_open must come first for dust to be kept.
 */
#include "tiltpile/particles.h"

namespace tiltpile {

int particles_open(Particles &p)
{
    particles_close(p);
    p.dust = create_bitmap_ex(8, DUST_W, DUST_H);
    if (!p.dust)
        return -1;
    clear_bitmap(p.dust);
    return 0;
}

void particles_close(Particles &p)
{
    if (p.dust)
        destroy_bitmap(p.dust);
    p.dust = nullptr;
    p.dust_top = DUST_H;
    p.count = 0;
}

void spawn_burst(Particles &p, int x, int y, int colour)
{
    // Grains start anywhere in the 52-pixel square 6 pixels inside the picture.
    const int px = x + 6, py = y + 6;
    for (int i = 0; i < BURST_SIZE; i++) {
        if (p.count > PARTICLE_CAP - 1)
            continue;
        Particle &g = p.particle[p.count++];
        // Each colour owns 16 palette entries from 32 up: colour 3 gives 80 to 95.
        g.colour = 32 + 16 * colour + random_below(p.rng, 16);
        g.x = (px + random_below(p.rng, 52)) * 65536;
        g.y = (py + random_below(p.rng, 52)) * 65536;
        // Speeds run from -0.15 to 0.14 pixels a tick across and -0.22 to 0.07 down, so most
        // grains start upward.
        g.vx = ((random_below(p.rng, 30) - 15) * 65536) / 100;
        g.vy = ((random_below(p.rng, 30) - 22) * 65536) / 100;
    }
}

namespace {

// The pile pixel, with everything outside the bitmap counting as occupied.
int dust_at(const Particles &p, int x, int y)
{
    const BITMAP *d = p.dust;
    if (!d || x < 0 || y < 0 || x >= d->w || y >= d->h)
        return 255;
    return d->line[y][x];
}

}  // namespace

int dust_land(Particles &p, int x, int y, int colour)
{
    int ly = y - DUST_Y;
    if (ly < 0)
        return 0;
    if (ly >= DUST_H)
        ly = DUST_H - 1;
    if (dust_at(p, x, ly + 1) == 0 && ly != DUST_H - 1)
        return 0;
    while (ly < DUST_H && dust_at(p, x, ly) > 0)
        ly++;
    // With no free pixel from here down, the grain ends without leaving dust.
    if (ly < DUST_H && p.dust) {
        p.dust->line[ly][x] = (unsigned char)colour;
        if (ly < p.dust_top)
            p.dust_top = ly;
    }
    return 1;
}

void particles_step(Particles &p)
{
    for (int i = 0; i < p.count; i++) {
        Particle &g = p.particle[i];
        g.x += g.vx;
        g.y += g.vy;
        g.vy += PULL;
        bool gone = g.x < 0 || g.x > DUST_W * 65536 ||
                    dust_land(p, fix_to_pixel(g.x), fix_to_pixel(g.y), g.colour);
        // The last grain fills the gap, keeping 0 to count - 1 in use.
        if (gone)
            g = p.particle[--p.count];
    }
}

}  // namespace tiltpile
