/*
 * Moves the sparks of burst blocks and gathers them into a dust pile, all held in one global
 * state. spawn_burst adds particles, particles_step moves them, and dust_land settles those that
 * reach the pile or the floor. particles_open makes the empty pile and comes first; it replaces
 * the whole state, the random generator included, so seeding has to follow it.
 */
#include "tiltpile/draw_particles.h"

#include <cstdlib>

#include "tiltpile/rules.h"
#include "tiltpile/sound.h"
#include "tiltpile/data.h"

namespace tiltpile {

Particles particles;

void particles_reset()
{
    particles_close();
    particles = Particles{};
}

int particles_open()
{
    particles_reset();
    particles.dust = create_bitmap_ex(8, DUST_W, DUST_H);
    if (!particles.dust)
        return -1;
    clear_bitmap(particles.dust);
    particles.dust_top = DUST_H;
    return 0;
}

void particles_close()
{
    if (particles.dust)
        destroy_bitmap(particles.dust);
    particles.dust = nullptr;
    particles.dust_top = DUST_H;
    particles.count = 0;
}

void spawn_burst(int column, int row, int colour)
{
    int px = cell_screen_x(row, column) + 6;
    int py = cell_screen_y(row) + 6;
    if (!particles.burst_sounded) {
        particles.burst_sounded = 1;
        play_item(ITEM_SND_BURST, 1000);
    }
    for (int i = 0; i < BURST_SIZE; i++) {
        if (particles.count > PARTICLE_CAP - 1)
            continue;
        Particle &p = particles.particle[particles.count++];
        // Picks from the 16 palette entries of the block's own ramp: colour 2 gives 64 to 79.
        p.colour = 32 + 16 * colour + random_below(particles.rng, 16);
        p.x = (px + random_below(particles.rng, 52)) * 65536;
        p.y = (py + random_below(particles.rng, 52)) * 65536;
        // 65536 is one pixel, so the sideways speed runs from -0.15 to 0.14 pixels a step.
        p.vx = ((random_below(particles.rng, 30) - 15) * 65536) / 100;
        p.vy = ((random_below(particles.rng, 30) - 22) * 65536) / 100;
    }
}

namespace {

// The pile pixel, with everything outside the bitmap counting as occupied.
int dust_at(int x, int y)
{
    const BITMAP *d = particles.dust;
    if (!d || x < 0 || y < 0 || x >= d->w || y >= d->h)
        return 255;
    return d->line[y][x];
}

}  // namespace

int dust_land(int x, int y, int colour)
{
    int ly = y - DUST_Y;
    if (ly < 0)
        return 0;
    if (ly >= DUST_H)
        ly = DUST_H - 1;
    if (dust_at(x, ly + 1) == 0 && ly != DUST_H - 1)
        return 0;
    while (ly < DUST_H && dust_at(x, ly) > 0)
        ly++;
    // Off the sides, or with no pile, dust_at reports every row as occupied and ly runs on to
    // DUST_H. Nothing is written then, but the particle still ends.
    if (ly < DUST_H && particles.dust) {
        particles.dust->line[ly][x] = (unsigned char)colour;
        if (ly < particles.dust_top)
            particles.dust_top = ly;
    }
    return 1;
}

void particles_step()
{
    for (int i = 0; i < particles.count; i++) {
        Particle &p = particles.particle[i];
        p.x += p.vx;
        p.y += p.vy;
        p.vy += PULL;
        // The side test comes first, so a particle already out at the side never reaches
        // dust_land.
        bool gone = p.x < 0 || p.x > DUST_W * 65536 ||
                    dust_land(fix_to_pixel(p.x), fix_to_pixel(p.y), p.colour);
        if (gone)
            p = particles.particle[--particles.count];
    }
}

}  // namespace tiltpile
