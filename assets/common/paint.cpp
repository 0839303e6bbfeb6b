/*
 * Supplies the numeric side of picture drawing: repeatable random numbers, hashed lattice noise,
 * float fields and their shading, and the step from a brightness to a palette index. A typical
 * path builds a Field of heights, asks lit for a brightness at each pixel, adds some fbm_tile
 * grain and hands the sum to ramp_at, which clamps it. The noise depends on nothing but its
 * arguments, whereas the random functions advance the caller's Rng.
 */
#include "paint.h"

#include <cmath>

// A state of 0 would stay 0 through all the shifts, so a fixed nonzero value takes its place.
uint32_t rng_next(Rng &r)
{
    // xorshift32: plenty for scattering pebbles.
    uint32_t x = r.state ? r.state : 0x9e3779b9u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    r.state = x;
    return x;
}

float rng_float(Rng &r)
{
    // Keeps the upper 24 bits, which a float holds exactly, so the result stays below 1.
    return (rng_next(r) >> 8) / 16777216.0f;
}

int rng_int(Rng &r, int lo, int hi)
{
    // Needs hi >= lo; with hi = lo - 1 the divisor would be 0.
    return lo + (int)(rng_next(r) % (uint32_t)(hi - lo + 1));
}

// Hashes a lattice point to 0..1. The unsigned arithmetic wraps on overflow, so the same point and
// seed give the same value.
static float lattice(int x, int y, uint32_t seed)
{
    uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / 16777215.0f;
}

static float smooth(float t)
{
    // The slope is 0 at both ends, so neighbouring cells join without a visible crease.
    return t * t * (3.0f - 2.0f * t);
}

float noise_tile(float x, float y, int period, uint32_t seed)
{
    float fx = std::floor(x), fy = std::floor(y);
    int ix = (int)fx, iy = (int)fy;
    float tx = smooth(x - fx), ty = smooth(y - fy);
    // Wraps lattice coordinates, negative ones too: with period 8, 8 becomes 0 and -1 becomes 7,
    // which makes opposite edges match.
    auto at = [&](int a, int b) {
        a %= period;
        b %= period;
        if (a < 0)
            a += period;
        if (b < 0)
            b += period;
        return lattice(a, b, seed);
    };
    float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

float fbm_tile(float x, float y, int size, int cells, int octaves, uint32_t seed)
{
    float sum = 0, weight = 0, amp = 1;
    for (int o = 0; o < octaves; o++) {
        // Recomputed because cells doubles each round: `size` pixels always span exactly `cells`
        // lattice cells, so every octave tiles.
        float scale = (float)cells / size;
        sum += amp * noise_tile(x * scale, y * scale, cells, seed + 101 * o);
        weight += amp;
        amp *= 0.5f;
        cells *= 2;
    }
    return sum / weight;
}

int ramp_at(Ramp r, float t, int x, int y)
{
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    if (t < 0)
        t = 0;
    if (t > 1)
        t = 1;
    // The matrix shifts the position by -0.47 to +0.47 before rounding. With 5 entries and t = 0.3
    // the position is 1.2, so 3 pixels in 16 take entry 2 and the rest entry 1.
    float pos = t * (r.count - 1) + (bayer[y & 3][x & 3] + 0.5f) / 16.0f - 0.5f;
    int i = (int)std::lround(pos);
    if (i < 0)
        i = 0;
    if (i >= r.count)
        i = r.count - 1;
    return r.first + i;
}

Field field_make(int w, int h, float value)
{
    Field f;
    f.w = w;
    f.h = h;
    f.v.assign((size_t)w * h, value);
    return f;
}

float &field_at(Field &f, int x, int y)
{
    return f.v[(size_t)y * f.w + x];
}

float field_wrap(const Field &f, int x, int y)
{
    x %= f.w;
    y %= f.h;
    if (x < 0)
        x += f.w;
    if (y < 0)
        y += f.h;
    return f.v[(size_t)y * f.w + x];
}

float field_clamp(const Field &f, int x, int y)
{
    x = x < 0 ? 0 : x >= f.w ? f.w - 1 : x;
    y = y < 0 ? 0 : y >= f.h ? f.h - 1 : y;
    return f.v[(size_t)y * f.w + x];
}

float lit(const Field &height, int x, int y, float relief, bool wrap)
{
    auto h = [&](int a, int b) { return wrap ? field_wrap(height, a, b) : field_clamp(height, a, b); };
    // Central differences: the slope is half the change between the two neighbours, scaled by
    // relief.
    float dx = (h(x + 1, y) - h(x - 1, y)) * 0.5f * relief;
    float dy = (h(x, y + 1) - h(x, y - 1)) * 0.5f * relief;
    // Normal (-dx, -dy, 1) against a light from the upper left, a little above.
    const float lx = -0.5f, ly = -0.6f, lz = 0.62f;
    // Dividing by the normal's length keeps steep slopes comparable; level ground gives 0.62.
    float len = std::sqrt(dx * dx + dy * dy + 1.0f);
    float d = (-dx * lx - dy * ly + lz) / len;
    return d < 0 ? 0 : d > 1 ? 1 : d;
}

float wrap_delta(float a, float b, int size)
{
    // fmod leaves the offset within one ring length, so a single correction is enough: from 60 to
    // 4 on a ring of 64, -56 becomes 8.
    float d = std::fmod(b - a, (float)size);
    if (d > size / 2.0f)
        d -= size;
    if (d < -size / 2.0f)
        d += size;
    return d;
}

void outline(BITMAP *bmp, int colour)
{
    // Neighbours are read from a copy; testing bmp itself would count freshly drawn outline pixels
    // and let the outline spread.
    BITMAP *copy = create_bitmap_ex(8, bmp->w, bmp->h);
    blit(bmp, copy, 0, 0, 0, 0, bmp->w, bmp->h);
    for (int y = 0; y < bmp->h; y++)
        for (int x = 0; x < bmp->w; x++) {
            if (getpixel(copy, x, y) != 0)
                continue;
            auto on = [&](int a, int b) {
                return a >= 0 && b >= 0 && a < bmp->w && b < bmp->h && getpixel(copy, a, b) != 0;
            };
            if (on(x - 1, y) || on(x + 1, y) || on(x, y - 1) || on(x, y + 1))
                putpixel(bmp, x, y, colour);
        }
    destroy_bitmap(copy);
}
