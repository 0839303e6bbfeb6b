// The picture shown after the last level of a set: a yard under the sky,
// stacks of barrels at both sides and the middle left calm for the ending
// text, which the game writes over it in white with a black shadow.
//
//   kegway_ending OUT.bmp day|night
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "art.h"

namespace {

enum {
    W = 640,
    H = 480,
    HORIZON = 330,
    // Palette ranges.
    SKY = 1, SKY_N = 64,        // top to horizon
    WOOD = 65, WOOD_N = 24,     // dark to light staves
    HOOP = 89, HOOP_N = 8,
    GROUND = 97, GROUND_N = 24, // far to near
    WALL = 121, WALL_N = 16,
    GLOW = 137, GLOW_N = 16,    // sun, moon, lamps
    WHITE = 255
};

uint32_t hash(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352d;
    x ^= x >> 15;
    x *= 0x846ca68b;
    x ^= x >> 16;
    return x;
}

RGB rgb(int r, int g, int b)
{
    RGB c;
    c.r = r;
    c.g = g;
    c.b = b;
    c.filler = 0;
    return c;
}

int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

void make_palette(PALETTE pal, bool day)
{
    for (int i = 0; i < PAL_SIZE; i++)
        pal_set(pal, i, 0, 0, 0);
    if (day) {
        pal_ramp(pal, SKY, SKY_N / 2, rgb(10, 14, 34), rgb(34, 22, 40));
        pal_ramp(pal, SKY + SKY_N / 2, SKY_N / 2, rgb(36, 22, 38), rgb(63, 40, 16));
        pal_ramp(pal, GROUND, GROUND_N, rgb(14, 10, 8), rgb(34, 26, 18));
        pal_ramp(pal, WALL, WALL_N, rgb(20, 10, 8), rgb(40, 22, 14));
        pal_ramp(pal, GLOW, GLOW_N, rgb(56, 30, 10), rgb(63, 60, 40));
    } else {
        pal_ramp(pal, SKY, SKY_N, rgb(1, 2, 8), rgb(10, 14, 30));
        pal_ramp(pal, GROUND, GROUND_N, rgb(4, 5, 8), rgb(16, 16, 20));
        pal_ramp(pal, WALL, WALL_N, rgb(8, 7, 10), rgb(22, 18, 20));
        pal_ramp(pal, GLOW, GLOW_N, rgb(40, 40, 30), rgb(63, 63, 56));
    }
    pal_ramp(pal, WOOD, WOOD_N, rgb(16, 8, 3), rgb(50, 32, 14));
    pal_ramp(pal, HOOP, HOOP_N, rgb(10, 10, 12), rgb(44, 44, 48));
    pal_set(pal, WHITE, 63, 63, 63);
}

// A barrel seen end-on: a disc of staves lit from the upper left, two hoops
// and the bung.
void barrel_end(BITMAP *b, int cx, int cy, int r)
{
    for (int y = -r; y <= r; y++) {
        for (int x = -r; x <= r; x++) {
            const float d = std::sqrt(float(x * x + y * y));
            if (d > r)
                continue;
            int c;
            if (d > r - 3 || (d > r * 0.62f && d < r * 0.62f + 2.5f)) {
                c = HOOP + clampi(int(HOOP_N * (0.7f - (x + y) / (4.0f * r))), 0, HOOP_N - 1);
            } else {
                // Rings of the wood grain with a little noise.
                const float light = 0.55f - (x + y) / (3.5f * r) + 0.12f * std::sin(d * 0.9f);
                const int noise = int(hash(uint32_t((cx + x) * 7919 + (cy + y) * 104729)) % 3) - 1;
                c = WOOD + clampi(int(light * WOOD_N) + noise, 0, WOOD_N - 1);
            }
            putpixel(b, cx + x, cy + y, c);
        }
    }
    circlefill(b, cx, cy, r / 8 + 1, HOOP + 1);
}

// Barrels stacked in a pyramid, `rows` at the bottom.
void stack(BITMAP *b, int cx, int bottom, int rows, int r)
{
    const int step_y = int(r * 1.75f);
    for (int row = 0; row < rows; row++) {
        const int n = rows - row;
        const int y = bottom - r - row * step_y;
        for (int i = 0; i < n; i++)
            barrel_end(b, cx + (2 * i - (n - 1)) * r, y, r);
    }
}

void draw(BITMAP *b, bool day)
{
    // Sky, darker upward.
    for (int y = 0; y < HORIZON; y++)
        hline(b, 0, y, W - 1, SKY + y * (SKY_N - 1) / HORIZON);
    if (day) {
        // The low sun behind the yard wall.
        for (int k = GLOW_N - 1; k >= 0; k--)
            circlefill(b, 320, HORIZON - 10, 30 + (GLOW_N - 1 - k) * 3, GLOW + k / 3);
    } else {
        for (int i = 0; i < 140; i++) {
            const uint32_t h = hash(uint32_t(i) * 2654435761u);
            const int x = int(h % W), y = int((h >> 12) % (HORIZON - 40));
            putpixel(b, x, y, GLOW + int((h >> 24) % GLOW_N));
        }
        circlefill(b, 470, 80, 26, GLOW + GLOW_N - 2);
        circlefill(b, 482, 72, 24, SKY + 72 * (SKY_N - 1) / HORIZON);  // the sky's shadow leaves a crescent
    }
    // The yard wall along the horizon, brick courses.
    for (int y = HORIZON - 40; y < HORIZON; y++) {
        for (int x = 0; x < W; x++) {
            const int course = (y - (HORIZON - 40)) / 8;
            const bool joint = (y % 8 == 0) || ((x + course * 12) % 24 == 0);
            putpixel(b, x, y, joint ? WALL : WALL + 4 + int(hash(uint32_t(x / 24 + course * 97)) % 8));
        }
    }
    // Cobbled ground, lighter toward the viewer.
    for (int y = HORIZON; y < H; y++) {
        const int base = (y - HORIZON) * (GROUND_N - 6) / (H - HORIZON);
        for (int x = 0; x < W; x++) {
            const int row = (y - HORIZON) / 10;
            const int cx = (x + (row % 2) * 9) / 18;
            const bool gap = ((y - HORIZON) % 10 == 0) || ((x + (row % 2) * 9) % 18 == 0);
            const int c = gap ? base : base + 2 + int(hash(uint32_t(cx * 131 + row * 7)) % 4);
            putpixel(b, x, y, GROUND + clampi(c, 0, GROUND_N - 1));
        }
    }
    if (!day) {
        // Lamps on posts at both ends of the wall.
        for (int x : {36, 604}) {
            rectfill(b, x - 2, HORIZON - 62, x + 2, HORIZON - 1, HOOP + 2);
            for (int k = 0; k < GLOW_N; k++)
                circlefill(b, x, HORIZON - 70, 12 - k * 12 / GLOW_N, GLOW + k);
        }
    }
    stack(b, 110, H - 12, 4, 26);
    stack(b, 530, H - 12, 4, 26);
    barrel_end(b, 250, H - 40, 22);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3 || (std::strcmp(argv[2], "day") != 0 && std::strcmp(argv[2], "night") != 0)) {
        std::fprintf(stderr, "usage: %s OUT.bmp day|night\n", argv[0]);
        return 2;
    }
    art_start();
    const bool day = std::strcmp(argv[2], "day") == 0;
    PALETTE pal;
    make_palette(pal, day);
    BITMAP *b = create_bitmap_ex(8, W, H);
    clear_to_color(b, 0);
    draw(b, day);
    art_save(b, pal, argv[1]);
    destroy_bitmap(b);
    return 0;
}
