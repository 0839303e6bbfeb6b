#include "soils.h"

#include <cmath>

#include "molepal.h"

namespace {

const float PI = 3.14159265f;

// Adds a rounded bump of radius r around (cx, cy), wrapping at the edges.
void bump(Field &h, float cx, float cy, float r, float height)
{
    int r0 = (int)std::ceil(r);
    for (int dy = -r0; dy <= r0; dy++)
        for (int dx = -r0; dx <= r0; dx++) {
            float d2 = (dx * dx + dy * dy) / (r * r);
            if (d2 >= 1)
                continue;
            int x = ((int)std::floor(cx) + dx + CELL * 4) % CELL;
            int y = ((int)std::floor(cy) + dy + CELL * 4) % CELL;
            field_at(h, x, y) += height * std::sqrt(1 - d2);
        }
}

void put_wrapped(BITMAP *b, int x, int y, int c)
{
    putpixel(b, (x % CELL + CELL) % CELL, (y % CELL + CELL) % CELL, c);
}

// A pebble: a small lit ellipse in the stone ramp.
void pebble(BITMAP *b, float cx, float cy, float rx, float ry, float light)
{
    int ix = (int)std::ceil(rx), iy = (int)std::ceil(ry);
    for (int dy = -iy; dy <= iy; dy++)
        for (int dx = -ix; dx <= ix; dx++) {
            float u = dx / rx, v = dy / ry;
            float d2 = u * u + v * v;
            if (d2 > 1)
                continue;
            float z = std::sqrt(1 - d2);
            float t = 0.5f * (-u * 0.55f - v * 0.65f + z * 0.55f) + 0.35f;
            put_wrapped(b, (int)cx + dx, (int)cy + dy,
                        ramp_at(gp::STONE, t * light, (int)cx + dx, (int)cy + dy));
        }
}

// Shades a height field through a ramp between `lo` and `hi` of it.
void shade(BITMAP *b, const Field &h, Ramp r, float lo, float hi, float relief,
           const Field *tone = nullptr)
{
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            float t = lit(h, x, y, relief, true);
            if (tone)
                t = t * 0.6f + tone->v[y * CELL + x] * 0.4f;
            putpixel(b, x, y, ramp_at(r, lo + (hi - lo) * t, x, y));
        }
}

Field noise_field(int cells, int octaves, uint32_t seed)
{
    Field f = field_make(CELL, CELL);
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++)
            field_at(f, x, y) = fbm_tile(x, y, CELL, cells, octaves, seed);
    return f;
}

// 1: garden loam with pebbles, a few roots and seedlings.
void garden(BITMAP *b)
{
    Rng rng{11};
    Field h = noise_field(4, 4, 7);
    for (int i = 0; i < 70; i++)
        bump(h, rng_float(rng) * CELL, rng_float(rng) * CELL, 1.5f + rng_float(rng) * 2.5f,
             0.25f + rng_float(rng) * 0.2f);
    Field tone = noise_field(2, 3, 8);
    // Soft relief: on odd levels a laid piece is only a quarter darker than
    // the soil around it, and strong bumps would hide that edge.
    shade(b, h, gp::EARTH, 0.42f, 0.85f, 3.2f, &tone);
    // Root threads: short wandering lines of bark.
    for (int i = 0; i < 3; i++) {
        float x = rng_float(rng) * CELL, y = rng_float(rng) * CELL;
        float a = rng_float(rng) * 2 * PI;
        for (int s = 0; s < 14; s++) {
            put_wrapped(b, (int)x, (int)y, gp::BARK.first + 2 + (s % 3 == 0));
            a += (rng_float(rng) - 0.5f) * 0.8f;
            x += std::cos(a);
            y += std::sin(a);
        }
    }
    for (int i = 0; i < 6; i++) {
        float rx = 1.0f + rng_float(rng) * 1.3f;
        pebble(b, rng_float(rng) * CELL, rng_float(rng) * CELL, rx, rx * (0.6f + rng_float(rng) * 0.4f),
               0.8f);
    }
    // Seedlings: two leaves each.
    for (int i = 0; i < 3; i++) {
        int x = rng_int(rng, 0, CELL - 1), y = rng_int(rng, 0, CELL - 1);
        put_wrapped(b, x, y, gp::GREEN.first + 3);
        put_wrapped(b, x - 1, y - 1, gp::GREEN.first + 7);
        put_wrapped(b, x - 2, y - 1, gp::GREEN.first + 6);
        put_wrapped(b, x + 1, y - 1, gp::GREEN.first + 8);
        put_wrapped(b, x + 2, y - 2, gp::GREEN.first + 9);
        put_wrapped(b, x, y - 1, gp::GREEN.first + 5);
    }
}

// 2: ploughed furrows running across, with straw stubble on the ridges.
void field(BITMAP *b)
{
    Rng rng{22};
    Field h = field_make(CELL, CELL);
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            float wobble = (noise_tile(x / 16.0f, 0, 4, 31) - 0.5f) * 3.0f;
            float ridge = std::sin(2 * PI * (y + wobble) / 16.0f);
            float n = fbm_tile(x, y, CELL, 8, 3, 32);
            field_at(h, x, y) = ridge * 2.2f + n * 1.6f;
        }
    Field tone = noise_field(4, 3, 33);
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            float t = lit(h, x, y, 1.0f, true);
            t = t * 0.7f + tone.v[y * CELL + x] * 0.3f;
            putpixel(b, x, y, ramp_at(gp::EARTH, 0.37f + 0.52f * t, x, y));
        }
    // Stubble: short pale strokes leaning the same way, on the ridge tops.
    for (int i = 0; i < 150; i++) {
        int x = rng_int(rng, 0, CELL - 1);
        int row = rng_int(rng, 0, 3);
        int y = row * 16 + 2 + rng_int(rng, 0, 5);
        int len = rng_int(rng, 2, 4);
        for (int s = 0; s < len; s++)
            put_wrapped(b, x + (s > 1), y - s, gp::SAND.first + 1 + (s + (i & 1)) % 3);
    }
}

// 3: mown lawn in broad, gentle light and dark stripes (gentle, so a piece
// laid on it, a quarter darker, still stands out).
void lawn(BITMAP *b)
{
    Rng rng{33};
    Field tone = noise_field(4, 4, 41);
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            float stripe = 0.5f + 0.5f * std::cos(2 * PI * x / CELL);
            float t = 0.38f + 0.07f * stripe + 0.14f * tone.v[y * CELL + x];
            putpixel(b, x, y, ramp_at(gp::GREEN, t, x, y));
        }
    // Blades: short strokes, lighter at the tip, leaning with the stripe.
    for (int i = 0; i < 900; i++) {
        float x = rng_float(rng) * CELL, y = rng_float(rng) * CELL;
        float stripe = 0.5f + 0.5f * std::cos(2 * PI * x / CELL);
        float lean = stripe > 0.5f ? 0.35f : -0.35f;
        int len = rng_int(rng, 2, 4);
        float base = 0.38f + 0.12f * stripe + rng_float(rng) * 0.12f;
        for (int s = 0; s < len; s++) {
            float t = base + 0.12f * s;
            put_wrapped(b, (int)(x + lean * s), (int)(y - s), ramp_at(gp::GREEN, t, (int)x, (int)y - s));
        }
    }
}

// 4: sun-baked clay broken into curled plates with dark cracks.
void badlands(BITMAP *b)
{
    Rng rng{44};
    const int N = 11;
    float px[N], py[N];
    for (int i = 0; i < N; i++) {
        px[i] = rng_float(rng) * CELL;
        py[i] = rng_float(rng) * CELL;
    }
    Field h = field_make(CELL, CELL);
    Field crack = field_make(CELL, CELL);
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            float jx = x + (noise_tile(x / 8.0f, y / 8.0f, 8, 45) - 0.5f) * 5;
            float jy = y + (noise_tile(x / 8.0f, y / 8.0f, 8, 46) - 0.5f) * 5;
            float d1 = 1e9f, d2 = 1e9f;
            for (int i = 0; i < N; i++) {
                float dx = wrap_delta(jx, px[i], CELL), dy = wrap_delta(jy, py[i], CELL);
                float d = std::sqrt(dx * dx + dy * dy);
                if (d < d1) {
                    d2 = d1;
                    d1 = d;
                } else if (d < d2) {
                    d2 = d;
                }
            }
            float edge = d2 - d1;  // 0 on the crack
            field_at(crack, x, y) = edge;
            // Plates curl up toward their edges.
            float plate = edge < 6 ? 0.6f + (6 - edge) * 0.12f : 0.6f;
            field_at(h, x, y) = plate + fbm_tile(x, y, CELL, 8, 2, 47) * 0.4f;
        }
    Field tone = noise_field(4, 3, 48);
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            float e = field_at(crack, x, y);
            int c;
            if (e < 1.1f)
                c = gp::CLAY.first + (e < 0.55f ? 0 : 1);
            else {
                float t = lit(h, x, y, 2.5f, true) * 0.65f + tone.v[y * CELL + x] * 0.35f;
                c = ramp_at(gp::CLAY, 0.33f + 0.45f * t, x, y);
            }
            putpixel(b, x, y, c);
        }
}

// A five-petalled blossom with a bright heart.
void blossom(BITMAP *b, int cx, int cy, int colour, float turn)
{
    for (int p = 0; p < 5; p++) {
        float a = turn + p * 2 * PI / 5;
        float ex = std::cos(a), ey = std::sin(a);
        for (int r = 1; r <= 3; r++) {
            put_wrapped(b, cx + (int)std::lround(ex * r), cy + (int)std::lround(ey * r), colour);
            if (r == 2) {
                put_wrapped(b, cx + (int)std::lround(ex * r - ey), cy + (int)std::lround(ey * r + ex), colour);
                put_wrapped(b, cx + (int)std::lround(ex * r + ey), cy + (int)std::lround(ey * r - ex), colour);
            }
        }
    }
    put_wrapped(b, cx, cy, gp::FLOWER_YELLOW);
    put_wrapped(b, cx + 1, cy, gp::FLOWER_ORANGE);
}

// A leaf: a lit spindle from (x, y) along angle a.
void leaf(BITMAP *b, float x, float y, float a, int len)
{
    float ex = std::cos(a), ey = std::sin(a);
    for (int s = 0; s < len; s++) {
        float w = std::sin(PI * (s + 0.5f) / len) * 1.6f;
        for (float o = -w; o <= w; o += 0.5f) {
            float t = 0.45f + 0.25f * (o < 0) + 0.1f * s / len;
            put_wrapped(b, (int)std::lround(x + ex * s - ey * o), (int)std::lround(y + ey * s + ex * o),
                        ramp_at(gp::GREEN, t, s, (int)o));
        }
    }
}

// 5: dark raked bed soil with flowers among their leaves.
void flowerbed(BITMAP *b)
{
    Rng rng{55};
    Field h = noise_field(8, 3, 51);
    for (int i = 0; i < 60; i++)
        bump(h, rng_float(rng) * CELL, rng_float(rng) * CELL, 1.5f + rng_float(rng) * 1.5f, 0.3f);
    Field tone = noise_field(2, 2, 52);
    shade(b, h, gp::EARTH, 0.46f, 0.82f, 3.0f, &tone);
    // Low foliage between the flowers.
    for (int i = 0; i < 10; i++)
        leaf(b, rng_float(rng) * CELL, rng_float(rng) * CELL, rng_float(rng) * 2 * PI, rng_int(rng, 4, 6));
    static const int colours[] = {gp::FLOWER_PINK, gp::FLOWER_WHITE, gp::FLOWER_VIOLET,
                                  gp::FLOWER_DEEP, gp::FLOWER_PINK, gp::RED.first + 4};
    // Flowers on a jittered grid so they spread evenly over the tile; few
    // enough that the outline of a laid piece is not broken up by them.
    int k = 0;
    for (int gy = 0; gy < 2; gy++)
        for (int gx = 0; gx < 2; gx++, k++) {
            int cx = (int)(gx * CELL / 2.0f + 6 + rng_float(rng) * 18 + (gy % 2) * 14);
            int cy = (int)(gy * CELL / 2.0f + 6 + rng_float(rng) * 18);
            for (int l = 0; l < 4; l++)
                leaf(b, cx, cy, rng_float(rng) * 2 * PI, rng_int(rng, 5, 7));
            blossom(b, cx, cy, colours[k % 6], rng_float(rng) * PI);
        }
}

// 6: violet dust with small craters and clusters of glowing crystals.
void alien(BITMAP *b)
{
    Rng rng{66};
    Field h = noise_field(4, 4, 61);
    // Craters: a raised rim around a hollow.
    const float craters[3][3] = {{18, 20, 9}, {48, 46, 6}, {44, 12, 4}};
    for (const auto &c : craters)
        for (int y = 0; y < CELL; y++)
            for (int x = 0; x < CELL; x++) {
                float dx = wrap_delta(c[0], x, CELL), dy = wrap_delta(c[1], y, CELL);
                float d = std::sqrt(dx * dx + dy * dy) / c[2];
                if (d < 1.4f)
                    field_at(h, x, y) += d < 1 ? (d * d - 1) * 0.5f : (1.4f - d) * 1.0f;
            }
    Field tone = noise_field(2, 2, 62);
    shade(b, h, gp::PURPLE, 0.25f, 0.85f, 6.0f, &tone);
    // Crystals: small lit diamonds, the lit faces bright teal.
    for (int i = 0; i < 6; i++) {
        int cx = rng_int(rng, 0, CELL - 1), cy = rng_int(rng, 0, CELL - 1);
        int n = rng_int(rng, 2, 3);
        for (int j = 0; j < n; j++) {
            int x = cx + rng_int(rng, -3, 3), y = cy + rng_int(rng, -3, 3);
            int r = rng_int(rng, 1, 2);
            for (int dy = -r - 1; dy <= r + 1; dy++)
                for (int dx = -r; dx <= r; dx++) {
                    if (std::abs(dx) * (r + 1) + std::abs(dy) * r > r * (r + 1))
                        continue;
                    int c = dx + dy < 0 ? 4 : dx + dy == 0 ? 3 : 1;
                    put_wrapped(b, x + dx, y + dy, gp::TEAL.first + c);
                }
            put_wrapped(b, x - 1, y - 1, gp::TEAL.first + 5);
        }
    }
    for (int i = 0; i < 12; i++)
        put_wrapped(b, rng_int(rng, 0, CELL - 1), rng_int(rng, 0, CELL - 1), gp::TEAL.first + 3);
}

}  // namespace

BITMAP *make_soil(int kind)
{
    BITMAP *b = create_bitmap_ex(8, CELL, CELL);
    clear_to_color(b, gp::EARTH.first + 4);
    switch (kind) {
    case 1: garden(b); break;
    case 2: field(b); break;
    case 3: lawn(b); break;
    case 4: badlands(b); break;
    case 5: flowerbed(b); break;
    default: alien(b); break;
    }
    return b;
}

BITMAP *make_dug_texture()
{
    BITMAP *b = create_bitmap_ex(8, CELL, CELL);
    Rng rng{77};
    Field h = noise_field(8, 3, 71);
    // Crumbs and clods of turned earth.
    for (int i = 0; i < 160; i++)
        bump(h, rng_float(rng) * CELL, rng_float(rng) * CELL, 1.2f + rng_float(rng) * 2.8f,
             0.5f + rng_float(rng) * 0.4f);
    Field tone = noise_field(4, 2, 72);
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            float t = lit(h, x, y, 3.0f, true) * 0.75f + tone.v[y * CELL + x] * 0.25f;
            putpixel(b, x, y, ramp_at(gp::DUG, 0.05f + 0.85f * t, x, y));
        }
    for (int i = 0; i < 6; i++) {
        float r = 0.8f + rng_float(rng) * 1.0f;
        pebble(b, rng_float(rng) * CELL, rng_float(rng) * CELL, r, r * 0.8f, 0.55f);
    }
    return b;
}
