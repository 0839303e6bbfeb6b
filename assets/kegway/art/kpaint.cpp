/*
 * Supplies the geometry, repeating patterns and shading from which the tile pictures are built.
 * The noise and the stones both repeat along the layout steps (98, 0) and (49, 32), which is what
 * lets a tile meet its copies without a seam. Noise is a sum of cosines whose wave sets are built
 * on first use and then kept in a cache, and the octave version adds several such sums. Height
 * functions are turned into brightness by sampling their slope, while the bitmap helpers work in
 * place on 8-bit pictures where 0 means empty.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "kart.h"

const int path_sides[10][2] = {{-1, -1}, {0, 4}, {1, 5}, {0, 2}, {1, 3},
                               {2, 4},   {3, 5}, {0, 3}, {1, 4}, {2, 5}};

bool hex_inside(int x, int y)
{
    if (x < 0 || y < 0 || x >= CELL || y >= CELL)
        return false;
    // The four corner tests pair up across cells. A pixel dropped by y - 32 > 2 * (63 - x) is the
    // neighbour's pixel (x - 49, y - 32), which this first test keeps there, so the mix of <=
    // above and > below leaves neither gap nor overlap. Columns 0 and 63 keep rows 29 to 32.
    if (x <= 14 && y <= 31 && y <= 2 * (14 - x))
        return false;
    if (x >= 49 && y <= 31 && y <= 2 * x - 98)
        return false;
    if (x <= 14 && y >= 32 && y - 32 > 2 * x)
        return false;
    if (x >= 49 && y >= 32 && y - 32 > 2 * (63 - x))
        return false;
    return true;
}

void barrel_offset(int side, int d, int &x, int &y)
{
    // Integer division makes the sides end within a pixel of each other: at d = 31, side 1 gives
    // (32, 31) and side 4 gives (31, 32). At d = 0, side 1 gives (55, 16).
    switch (side) {
    case 0: x = 0; y = d - 32; break;
    case 1: x = 23 - 3 * d / 4; y = d / 2 - 16; break;
    case 2: x = 23 - 3 * d / 4; y = 15 - d / 2; break;
    case 3: x = 0; y = 31 - d; break;
    case 4: x = 3 * d / 4 - 24; y = 15 - d / 2; break;
    default: x = 3 * d / 4 - 24; y = d / 2 - 16; break;
    }
    x += CENTRE;
    y += CENTRE;
}

float light_at(const std::function<float(float, float)> &h, float x, float y, float relief)
{
    float dx = (h(x + 1, y) - h(x - 1, y)) * 0.5f * relief;
    float dy = (h(x, y + 1) - h(x, y - 1)) * 0.5f * relief;
    const float lx = -0.5f, ly = -0.6f, lz = 0.62f;
    float len = std::sqrt(dx * dx + dy * dy + 1.0f);
    // This is the dot product of the surface normal and the light direction. Level ground gives
    // 0.62, and slopes facing up or left come out brighter.
    float d = (-dx * lx - dy * ly + lz) / len;
    return d < 0 ? 0 : d > 1 ? 1 : d;
}

namespace {

uint32_t hash3(int a, int b, uint32_t seed)
{
    uint32_t h = (uint32_t)a * 374761393u + (uint32_t)b * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float unit(uint32_t h)
{
    return (h & 0xffffff) / 16777215.0f;
}

struct Wave {
    float kx, ky, phase, amp;
};

// Wave vectors of the hexagonal layout's reciprocal lattice near 1/wavelength.
const std::vector<Wave> &waves_for(float wavelength, uint32_t seed)
{
    static std::map<std::pair<int, uint32_t>, std::vector<Wave>> cache;
    // The wavelength is keyed in sixteenths of a pixel, so 20.00 and 20.05 share one wave set.
    // References into a std::map stay valid when other keys are added, so returning one is sound.
    auto key = std::make_pair((int)(wavelength * 16), seed);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    std::vector<Wave> &w = cache[key];
    float want = 1.0f / wavelength;
    float sum2 = 0;
    for (int m = -40; m <= 40; m++)
        for (int n = -40; n <= 40; n++) {
            // (m, n) and (-m, -n) describe the same cosine, so half of the plane is enough. The
            // constant wave (0, 0) is dropped too.
            if (m < 0 || (m == 0 && n <= 0))
                continue;
            // Reciprocal of the layout's steps (CELL_DX, 0) and (ODD_SHIFT, ROW_DY).
            float fx = (float)m / CELL_DX, fy = -(float)m * ODD_SHIFT / (CELL_DX * ROW_DY) + (float)n / ROW_DY;
            float f = std::sqrt(fx * fx + fy * fy);
            if (f < want * 0.7f || f > want * 1.45f)
                continue;
            uint32_t h = hash3(m, n, seed);
            // About a quarter of the waves are left out to vary the pattern by seed, but the first
            // one in the band is kept so that the set isn't emptied here.
            if (unit(h) > 0.75f && !w.empty())
                continue;
            float amp = 0.5f + unit(hash3(n, m, seed + 7));
            w.push_back({fx * 6.2831853f, fy * 6.2831853f, unit(hash3(m + 99, n, seed)) * 6.2831853f, amp});
            sum2 += amp * amp;
        }
    // Scaling the squared amplitudes to a sum of 2 gives the noise a mean square of 1 for any
    // number of waves. With no wave in the band the set stays empty and hex_noise returns 0.5.
    float norm = std::sqrt(sum2 / 2.0f);
    for (Wave &v : w)
        v.amp /= norm > 0 ? norm : 1;
    return w;
}

}  // namespace

float hex_noise(float x, float y, float wavelength, uint32_t seed)
{
    float v = 0;
    for (const Wave &w : waves_for(wavelength, seed))
        v += w.amp * std::cos(w.kx * x + w.ky * y + w.phase);
    v = 0.5f + 0.2f * v;
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

float hex_fbm(float x, float y, float wavelength, int octaves, uint32_t seed)
{
    float sum = 0, weight = 0, amp = 1;
    for (int o = 0; o < octaves; o++) {
        sum += amp * hex_noise(x, y, wavelength, seed + 31 * o);
        weight += amp;
        amp *= 0.5f;
        wavelength *= 0.5f;
        // The test follows the weight update, so the average stays right on an early stop:
        // wavelength 8 with 4 octaves uses 8 and 4, then divides by 1.5. At least one octave is
        // needed, or the division is 0 / 0.
        if (wavelength < 2.5f)
            break;
    }
    return sum / weight;
}

Voronoi hex_voronoi(float x, float y, int seeds_per_cell, uint32_t seed)
{
    // Lattice coordinates: p = s * (CELL_DX, 0) + t * (ODD_SHIFT, ROW_DY).
    float t = y / ROW_DY;
    float s = (x - (float)ODD_SHIFT * t) / CELL_DX;
    int is = (int)std::floor(s), it = (int)std::floor(t);
    // Seeds on a jittered grid of the fundamental parallelogram.
    // As near square as the parallelogram allows: rows across t, columns across s.
    float side = std::sqrt((float)CELL_DX * ROW_DY / seeds_per_cell);
    // For 12 seeds the ideal spacing is about 16.2 pixels, giving 2 rows of 6. Rounding can make
    // the real count differ from the one asked for.
    int gt = std::max(1, (int)std::lround(ROW_DY / side));
    int gs = std::max(1, (int)std::lround((float)seeds_per_cell / gt));
    Voronoi best{1e9f, 1e9f, 0};
    for (int j = it - 1; j <= it + 1; j++)
        for (int i = is - 1; i <= is + 1; i++)
            for (int b = 0; b < gt; b++)
                for (int a = 0; a < gs; a++) {
                    // The hash takes the slot (a, b) but not the copy (i, j), so each copy has the
                    // same stones and ids. The surrounding copies are searched because the nearest
                    // seed may lie over the border.
                    uint32_t h = hash3(a, b, seed);
                    float ss = i + (a + 0.15f + 0.7f * unit(h)) / gs;
                    float tt = j + (b + 0.15f + 0.7f * unit(hash3(b, a, seed + 3))) / gt;
                    float px = ss * CELL_DX + tt * ODD_SHIFT, py = tt * ROW_DY;
                    float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
                    if (d < best.d1) {
                        best.d2 = best.d1;
                        best.d1 = d;
                        best.id = b * gs + a;
                    } else if (d < best.d2) {
                        best.d2 = d;
                    }
                }
    return best;
}

BITMAP *blank(int w, int h)
{
    // The depth is fixed at 8 whatever Allegro's current colour depth is, since the code addresses
    // pixels as single bytes. The caller owns the bitmap.
    BITMAP *b = create_bitmap_ex(8, w, h);
    clear_to_color(b, 0);
    return b;
}

void clip_to_hex(BITMAP *bmp)
{
    for (int y = 0; y < bmp->h; y++)
        for (int x = 0; x < bmp->w; x++)
            if (!hex_inside(x, y))
                bmp->line[y][x] = 0;
}

void rim(BITMAP *bmp, int dark, int light)
{
    // Neighbours are read from an untouched copy, so a colour of 0 written to one pixel can't make
    // the next one look like an edge. Places outside the bitmap count as empty, and dark wins
    // where a pixel is open on both sides.
    BITMAP *copy = create_bitmap_ex(8, bmp->w, bmp->h);
    blit(bmp, copy, 0, 0, 0, 0, bmp->w, bmp->h);
    auto on = [&](int a, int b) {
        return a >= 0 && b >= 0 && a < bmp->w && b < bmp->h && copy->line[b][a] != 0;
    };
    for (int y = 0; y < bmp->h; y++)
        for (int x = 0; x < bmp->w; x++) {
            if (!on(x, y))
                continue;
            bool open_lr = !on(x + 1, y) || !on(x, y + 1) || !on(x + 1, y + 1);
            bool open_ul = !on(x - 1, y) || !on(x, y - 1) || !on(x - 1, y - 1);
            if (open_lr)
                bmp->line[y][x] = dark;
            else if (open_ul && light >= 0)
                bmp->line[y][x] = light;
        }
    destroy_bitmap(copy);
}
