// The level tilesets: backdrop tiles that join seamlessly in the
// hexagonal layout, chutes (set 1, a brewery yard by day) or rails (set 2,
// a harbour by night) for the nine path kinds and six broken pieces,
// bridges, tunnels and scenery, barrels, arrows, outlines, pointers, the
// score panel, the clock face, the palette and the set's font.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "art.h"
#include "fontgen.h"
#include "glyphs.h"
#include "kart.h"

namespace {

// ---- palette layout (within the ranges the game scales) ----
const Ramp STONE{1, 15}, GRASS{16, 16}, EARTH{32, 16}, BRICK{48, 16}, WATER{64, 16},
    WOOD{80, 16}, LEAF{96, 16}, ACC_A{112, 8}, ACC_B{120, 8};
// Ramps are first index and length, and they abut: 128 + 16 = 144, 144 + 8 = 152, 152 + 8 = 160,
// and so on up to GREY, which ends at 255. Lengthening one makes its colours overwrite the start
// of the next.
const Ramp PATH_MAIN{128, 16}, PATH_METAL{144, 8}, PATH_DARK{152, 8};
const Ramp BAR_WOOD{160, 8}, BAR_IRON{168, 4}, BAR_FOAM{172, 4};
const Ramp TEXT{176, 7};
// The edge colours are single entries squeezed between ramps: TEXT fills 176 to 182, so 183 is
// free, and 184 sits just before PTR.
const int TEXT_EDGE = 183;
const int PTR_EDGE = 184;
const Ramp PTR{185, 4}, PTR_RED{189, 3};
const Ramp PANEL{192, 16}, TRIM{208, 8}, SLOT{216, 8}, RED{224, 8}, GREEN{232, 8}, BLUE{240, 8},
    GREY{248, 8};

// One colour on a ramp. The tables below use components from 0 to 63.
struct Stop {
    int r, g, b;
};

// Spreads the stops evenly over the ramp and blends linearly between neighbours. With TEXT's seven
// entries and three stops, entry 3 gives t = 1 and lands exactly on the middle stop. At least two
// stops are needed, because the blend reads s[k] and s[k + 1].
void ramp_stops(PALETTE pal, Ramp r, std::initializer_list<Stop> stops)
{
    std::vector<Stop> s(stops);
    for (int i = 0; i < r.count; i++) {
        float t = r.count > 1 ? (float)i / (r.count - 1) * (s.size() - 1) : 0;
        // The cap lets the last entry work: with 16 entries and 5 stops, i = 15 gives t = 4, k is
        // held at 3 and f becomes 1, which yields the last stop without reading past it.
        int k = std::min((int)t, (int)s.size() - 2);
        float f = t - k;
        pal_set(pal, r.first + i, (int)std::lround(s[k].r + (s[k + 1].r - s[k].r) * f),
                (int)std::lround(s[k].g + (s[k + 1].g - s[k].g) * f),
                (int)std::lround(s[k].b + (s[k + 1].b - s[k].b) * f));
    }
}

// Fills the same index ranges as night_palette, so the drawing code can name a ramp without caring
// which look is active. The ranges for SLOT, RED, GREEN, BLUE and GREY are left to ui_palette.
void day_palette(PALETTE pal)
{
    ramp_stops(pal, STONE, {{7, 6, 5}, {22, 20, 17}, {35, 32, 27}, {46, 43, 37}, {58, 56, 50}});
    ramp_stops(pal, GRASS, {{3, 8, 1}, {12, 24, 4}, {24, 40, 8}, {38, 52, 14}, {52, 60, 28}});
    ramp_stops(pal, EARTH, {{8, 5, 2}, {22, 14, 7}, {34, 24, 13}, {46, 35, 21}, {56, 47, 33}});
    ramp_stops(pal, BRICK, {{10, 3, 2}, {28, 10, 6}, {42, 19, 11}, {52, 30, 19}, {60, 44, 32}});
    ramp_stops(pal, WATER, {{2, 6, 14}, {5, 15, 28}, {10, 28, 42}, {22, 42, 54}, {50, 60, 63}});
    ramp_stops(pal, WOOD, {{10, 5, 2}, {26, 15, 6}, {40, 26, 12}, {52, 38, 20}, {61, 52, 34}});
    ramp_stops(pal, LEAF, {{2, 7, 2}, {8, 20, 5}, {16, 33, 8}, {30, 46, 12}, {46, 58, 22}});
    ramp_stops(pal, ACC_A, {{22, 3, 3}, {48, 8, 8}, {63, 30, 26}, {63, 52, 48}});
    ramp_stops(pal, ACC_B, {{34, 24, 2}, {56, 46, 6}, {63, 60, 24}, {63, 63, 52}});
    ramp_stops(pal, PATH_MAIN, {{12, 6, 2}, {30, 18, 7}, {46, 31, 14}, {57, 44, 24}, {63, 56, 38}});
    ramp_stops(pal, PATH_METAL, {{4, 4, 5}, {16, 16, 19}, {34, 34, 38}, {56, 56, 60}});
    ramp_stops(pal, PATH_DARK, {{4, 2, 1}, {12, 7, 3}, {22, 13, 6}});
    ramp_stops(pal, BAR_WOOD, {{5, 2, 1}, {18, 7, 3}, {34, 15, 6}, {50, 26, 11}});
    ramp_stops(pal, BAR_IRON, {{3, 3, 4}, {14, 14, 17}, {34, 34, 38}, {58, 58, 62}});
    ramp_stops(pal, BAR_FOAM, {{44, 26, 4}, {58, 44, 12}, {62, 58, 40}, {63, 63, 60}});
    ramp_stops(pal, TEXT, {{63, 63, 56}, {63, 56, 32}, {58, 42, 12}});
    pal_set(pal, TEXT_EDGE, 12, 5, 1);
    pal_set(pal, PTR_EDGE, 2, 1, 0);
    ramp_stops(pal, PTR, {{40, 30, 14}, {58, 50, 32}, {63, 63, 56}});
    ramp_stops(pal, PTR_RED, {{36, 4, 2}, {56, 14, 8}, {63, 40, 30}});
    ramp_stops(pal, PANEL, {{8, 4, 1}, {22, 12, 4}, {36, 22, 9}, {48, 32, 15}, {58, 44, 24}});
    ramp_stops(pal, TRIM, {{18, 10, 1}, {44, 32, 6}, {60, 52, 16}, {63, 63, 40}});
}

void night_palette(PALETTE pal)
{
    ramp_stops(pal, STONE, {{1, 1, 3}, {6, 7, 11}, {12, 14, 20}, {20, 23, 30}, {38, 42, 50}});
    ramp_stops(pal, GRASS, {{1, 4, 4}, {4, 11, 10}, {8, 19, 16}, {14, 28, 22}, {26, 40, 32}});
    ramp_stops(pal, EARTH, {{3, 3, 4}, {10, 10, 11}, {18, 17, 17}, {27, 25, 24}, {38, 36, 34}});
    ramp_stops(pal, BRICK, {{3, 2, 3}, {9, 7, 9}, {16, 13, 15}, {24, 20, 22}, {36, 32, 32}});
    ramp_stops(pal, WATER, {{0, 1, 4}, {1, 4, 11}, {3, 9, 20}, {8, 18, 32}, {34, 46, 60}});
    ramp_stops(pal, WOOD, {{3, 2, 2}, {10, 8, 7}, {18, 14, 11}, {27, 21, 16}, {40, 33, 25}});
    ramp_stops(pal, LEAF, {{4, 3, 2}, {14, 11, 6}, {26, 21, 12}, {38, 32, 19}, {50, 44, 30}});
    ramp_stops(pal, ACC_A, {{24, 10, 2}, {46, 26, 6}, {62, 46, 16}, {63, 60, 40}});
    ramp_stops(pal, ACC_B, {{12, 18, 30}, {28, 36, 50}, {48, 54, 62}, {63, 63, 63}});
    // A dark ballast bed under lamp-lit rails, so the track stands off the
    // blue-grey cobbles.
    ramp_stops(pal, PATH_MAIN, {{1, 1, 2}, {4, 4, 6}, {8, 8, 10}, {13, 13, 15}, {19, 19, 22}});
    // The first stop is nearly black and the second already mid grey, because draw_track uses
    // PATH_METAL.first as the dark line beside each rail and the rest of the ramp for the shine.
    ramp_stops(pal, PATH_METAL, {{3, 3, 5}, {34, 34, 34}, {52, 50, 44}, {63, 62, 54}});
    ramp_stops(pal, PATH_DARK, {{4, 3, 2}, {12, 9, 6}, {22, 17, 11}});
    ramp_stops(pal, BAR_WOOD, {{7, 4, 1}, {24, 13, 5}, {42, 26, 11}, {58, 42, 20}});
    ramp_stops(pal, BAR_IRON, {{6, 4, 2}, {26, 16, 6}, {48, 34, 14}, {63, 56, 36}});
    ramp_stops(pal, BAR_FOAM, {{44, 26, 4}, {58, 44, 12}, {62, 58, 40}, {63, 63, 60}});
    // Lamp light, warm against the cold night, as the counts must show.
    ramp_stops(pal, TEXT, {{63, 63, 54}, {63, 56, 30}, {60, 44, 12}});
    pal_set(pal, TEXT_EDGE, 2, 2, 6);
    pal_set(pal, PTR_EDGE, 1, 2, 6);
    ramp_stops(pal, PTR, {{24, 34, 44}, {44, 54, 60}, {63, 63, 63}});
    ramp_stops(pal, PTR_RED, {{40, 6, 4}, {58, 18, 10}, {63, 44, 34}});
    ramp_stops(pal, PANEL, {{2, 2, 4}, {8, 9, 14}, {14, 16, 24}, {22, 25, 34}, {34, 38, 48}});
    ramp_stops(pal, TRIM, {{16, 9, 2}, {40, 28, 8}, {58, 48, 20}, {63, 62, 44}});
}

// Shared by both looks: the cursor colours, the score slot and the greys
// of clock faces and idle arrows.
void ui_palette(PALETTE pal)
{
    // Index 0 doubles as "nothing drawn here": burst, pointer and clock_face test pixels or
    // colours against zero, so no ramp may include it. That is why STONE starts at 1.
    pal_set(pal, 0, 0, 0, 0);
    ramp_stops(pal, SLOT, {{1, 1, 1}, {6, 5, 4}, {12, 10, 8}});
    ramp_stops(pal, RED, {{16, 1, 1}, {44, 3, 3}, {63, 6, 6}, {63, 40, 36}});
    ramp_stops(pal, GREEN, {{1, 14, 2}, {4, 40, 6}, {8, 63, 8}, {44, 63, 40}});
    ramp_stops(pal, BLUE, {{2, 10, 24}, {6, 30, 56}, {20, 50, 63}, {50, 62, 63}});
    ramp_stops(pal, GREY, {{8, 8, 8}, {24, 24, 24}, {44, 44, 44}, {63, 63, 63}});
}

// ---- small helpers ----

float clamp01(float v)
{
    // A NaN fails both comparisons and comes back unchanged, so callers must keep their divisors
    // away from zero.
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

// The edges may be given in falling order, which reverses the curve: smoothstep(28, 8, r) is 1 at
// r = 8, 0.5 at r = 18 and 0 at r = 28. The two edges must differ, or the division is by zero.
float smoothstep(float a, float b, float v)
{
    float t = clamp01((v - a) / (b - a));
    return t * t * (3 - 2 * t);
}

// Stateless scrambling: the same pair gives the same value in any order of calls, so pixels can be
// computed independently. The arithmetic is unsigned, so overflow wraps and negative inputs are
// fine. The pair (0, 0) hashes to 0.
uint32_t hash2(int a, int b)
{
    uint32_t h = (uint32_t)a * 2654435761u ^ (uint32_t)b * 2246822519u;
    h ^= h >> 15;
    h *= 2246822519u;
    return h ^ (h >> 13);
}

// Keeps the low 16 bits, so the result covers 0 to 1 with both ends included. Code comparing it
// with "<" against 1 can therefore still fail once in a while.
float hashf(int a, int b)
{
    return (hash2(a, b) & 0xffff) / 65535.0f;
}

// A tile: `colour` decides every pixel inside the hexagon.
BITMAP *hex_tile(const std::function<int(int, int)> &colour)
{
    // Pixels outside the hexagon are never passed to the callback and keep the value blank() gave
    // them. The new bitmap belongs to the caller.
    BITMAP *b = blank(CELL, CELL);
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++)
            if (hex_inside(x, y))
                b->line[y][x] = colour(x, y);
    return b;
}

// Distance from p to the segment a-b, and where along it (0..1).
float seg_dist(float px, float py, float ax, float ay, float bx, float by, float *along = nullptr)
{
    float dx = bx - ax, dy = by - ay;
    float l2 = dx * dx + dy * dy;
    // A segment of zero length would divide by zero, so it is treated as the point a, with t = 0.
    float t = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0;
    // Clamping makes the distance beyond either end a distance to the end point, so anything drawn
    // from it gets round ends.
    t = clamp01(t);
    if (along)
        *along = t;
    float qx = ax + t * dx - px, qy = ay + t * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}

// Direction from the centre towards the centre of the neighbour across a side.
void side_dir(int side, float &dx, float &dy)
{
    // Sides run clockwise from the top, with y growing downwards: 0 north, 1 north-east, 2
    // south-east, 3 south, 4 south-west, 5 north-west. The offsets 49 and 32 are also what the
    // plank and brick patterns are fitted to.
    static const float d[6][2] = {{0, -64}, {49, -32}, {49, 32}, {0, 64}, {-49, 32}, {-49, -32}};
    float l = std::hypot(d[side][0], d[side][1]);
    dx = d[side][0] / l;
    dy = d[side][1] / l;
}

// Length from the centre to a side's edge along that direction.
float side_len(int side)
{
    // Half the distance between neighbouring centres: 64 / 2 for north and south, and hypot(49,
    // 32) / 2, about 29.3, for the slanted sides.
    return side % 3 == 0 ? 32.0f : std::hypot(24.5f, 16.0f);
}

// ---- backdrops ----

int cobble(int x, int y, uint32_t seed, Ramp stone, Ramp gap, float wet)
{
    const int STONES = 30;  // per cell: fist-sized setts
    // Height for the lighting: it rises from 0 at the joint to full height once e reaches 3.5,
    // then varies between 0.9 and 1.1 of that from stone to stone. The cell lookup must use the
    // same count and seed as the one below, or the shading would not follow the stones.
    auto h = [&](float fx, float fy) {
        Voronoi v = hex_voronoi(fx, fy, STONES, seed);
        float e = v.d2 - v.d1;
        return smoothstep(0.0f, 3.5f, e) * (0.9f + 0.2f * hashf(v.id, (int)seed));
    };
    Voronoi v = hex_voronoi((float)x, (float)y, STONES, seed);
    float e = v.d2 - v.d1;
    // Joints are decided before any lighting, so the gap ramp can differ from the stone ramp. BACK
    // tile 1 relies on this to swap earth for moss in the joints without moving a stone.
    if (e < 1.1f) {
        float n = hex_fbm(x, y, 10, 2, seed + 5);
        return ramp_at(gap, 0.1f + 0.3f * n, x, y);
    }
    float l = light_at(h, (float)x, (float)y, 3.0f);
    float tone = (hashf(v.id, (int)seed + 1) - 0.5f) * 0.22f;
    float grain = (hex_fbm(x, y, 5, 2, seed + 9) - 0.5f) * 0.2f;
    float t = 0.18f + 0.55f * l + tone + grain;
    // Only well-lit pixels can glint, and the hash then takes about half of them, so the shine
    // breaks up into dots instead of a flat patch.
    if (wet > 0 && l > 0.8f && hashf(x, y) < 0.5f)
        t += wet;  // glints on wet stone
    return ramp_at(stone, t, x, y);
}

int slabs(int x, int y, uint32_t seed, Ramp stone, Ramp gap)
{
    // Works as in cobble but with only 4 cells to the tile, hence large slabs, and with no height
    // difference between them.
    auto h = [&](float fx, float fy) {
        Voronoi v = hex_voronoi(fx, fy, 4, seed);
        return smoothstep(0.0f, 2.5f, v.d2 - v.d1);
    };
    Voronoi v = hex_voronoi((float)x, (float)y, 4, seed);
    if (v.d2 - v.d1 < 1.2f)
        return ramp_at(gap, 0.15f, x, y);
    float l = light_at(h, (float)x, (float)y, 3.0f);
    float tone = (hashf(v.id, 3) - 0.5f) * 0.2f;
    float n = (hex_fbm(x, y, 16, 3, seed + 2) - 0.5f) * 0.4f;
    float speck = hashf(x * 7 + y, y * 13) > 0.93f ? -0.12f : 0.0f;
    return ramp_at(stone, 0.2f + 0.55f * l + tone + n + speck, x, y);
}

// Two layers of noise set the tone: the first darkens or lightens broad patches, the second is a
// height field lit for relief. Pebbles are laid on top and replace the tone completely.
int earth(int x, int y, uint32_t seed, Ramp r, float pebbles)
{
    float n = hex_fbm(x, y, 24, 4, seed);
    auto h = [&](float fx, float fy) { return hex_fbm(fx, fy, 12, 3, seed + 1); };
    float l = light_at(h, (float)x, (float)y, 6.0f);
    float t = 0.15f + 0.45f * n + 0.35f * l;
    if (pebbles > 0) {
        Voronoi v = hex_voronoi((float)x, (float)y, 24, seed + 4);
        // `pebbles` is the share of the 24 candidate cells that show a stone: 0.5 keeps about half
        // of them. The decision hashes the cell's id, so a pebble is present or absent as a whole.
        if (v.d1 < 2.3f && hashf(v.id, 9) < pebbles)
            t = 0.55f + 0.35f * (v.d1 < 1.2f ? 1 : 0) - (x + y) % 2 * 0.1f;
    }
    return ramp_at(r, t, x, y);
}

// The streaks come from skewed noise: following x + 0.35 y = constant moves a third of a pixel
// left per row, which gives the lean, and scaling y by 0.25 stretches the blades to four times
// their width.
int grass(int x, int y, uint32_t seed, Ramp r)
{
    float base = hex_fbm(x, y, 28, 3, seed);
    // Blades: short streaks leaning the same way.
    float blade = hex_noise(x * 1.0f + y * 0.35f, y * 0.25f, 3.2f, seed + 3);
    float t = 0.2f + 0.5f * base + 0.45f * (blade - 0.5f) * 1.6f;
    return ramp_at(r, t, x, y);
}

int planks(int x, int y, uint32_t seed, Ramp r, float worn)
{
    // Boards 8 rows wide, 24.5 long, so they repeat with the layout.
    int row = (int)std::floor(y / 8.0f);
    // Four shifts repeat every 4 rows, or 32 pixels, and 49 pixels is two board lengths. A
    // neighbour lying 49 across and 32 down therefore continues the same joints. Changing the row
    // height, the length or the number of shifts breaks that match.
    static const float offs[4] = {0, 12.25f, 6.1f, 18.4f};
    float o = offs[((row % 4) + 4) % 4];
    float L = 24.5f;
    // Adding 392, which is exactly 16 boards, keeps the argument of fmod positive without moving
    // the pattern. For x = 0 in row 1 the sum is 379.75, giving board 15 and u = 12.25.
    float u = std::fmod(x - o + 98.0f * 4, L);
    int board = (int)std::floor((x - o + 98.0f * 4) / L);
    int yy = ((y % 8) + 8) % 8;
    float grain = hex_noise(x * 0.25f, y * 3.0f, 4.0f, seed + row) - 0.5f;
    float tone = (hashf(board * 5 + (row & 3), (int)seed) - 0.5f) * 0.25f;
    float t = 0.5f + grain * 0.5f + tone;
    if (yy == 0)
        t = 0.05f;        // gap between boards
    else if (yy == 1)
        t += 0.2f;        // lit edge
    else if (yy == 7)
        t -= 0.2f;
    // Comes after the row shading so that the butt joint between two boards stays dark right
    // across the lit and shaded edges.
    if (u < 1.0f)
        t = 0.1f;
    if ((u > 2.5f && u < 3.5f) && (yy == 2 || yy == 5))
        t = 0.95f;        // nail heads
    // Wear is added last and so also touches gaps and nail heads. The noise is centred on zero and
    // scaled by `worn`, so a larger value gives blotchier boards without changing their average
    // tone much.
    t += (hex_fbm(x, y, 20, 2, seed + 40) - 0.5f) * worn;
    return ramp_at(r, t, x, y);
}

// Scaling y by 1.6 and 2 in the height field squashes the waves, so they read as wider than they
// are tall. Light on those waves sets most of the tone, and a slow noise adds darker and paler
// areas.
int water(int x, int y, uint32_t seed, Ramp r, float sparkle)
{
    auto h = [&](float fx, float fy) {
        return hex_fbm(fx, fy * 1.6f, 22, 3, seed) + 0.4f * hex_noise(fx, fy * 2.0f, 7, seed + 8);
    };
    float l = light_at(h, (float)x, (float)y, 8.0f);
    float depth = hex_fbm(x, y, 40, 2, seed + 3);
    float t = 0.15f + 0.35f * depth + 0.45f * (l - 0.4f);
    if (l > 0.86f && sparkle > 0)
        t += sparkle;
    return ramp_at(r, t, x, y);
}

int bricks(int x, int y, uint32_t seed, Ramp r, Ramp mortar)
{
    // Three bricks make 49 pixels and four rows make 32, an even number, so both the joints and
    // the half-brick shift of odd rows carry on into a neighbouring tile.
    const float L = 98.0f / 6.0f;
    int row = (int)std::floor(y / 8.0f);
    float o = (row & 1) ? L / 2 : 0;
    // The 40 extra bricks keep fmod positive, since odd rows subtract half a brick from x. They
    // shift `id` by a constant, which is harmless because it is only hashed.
    float u = std::fmod(x - o + L * 40, L);
    int id = (int)std::floor((x - o + L * 40) / L);
    int yy = ((y % 8) + 8) % 8;
    if (yy == 0 || u < 1.2f)
        return ramp_at(mortar, 0.45f, x, y);
    float tone = (hashf(id, row & 3) - 0.5f) * 0.35f;
    float t = 0.45f + tone + (hex_fbm(x, y, 8, 2, seed) - 0.5f) * 0.3f;
    // Light comes from the upper left: the row under the mortar and the pixel column beside it are
    // raised, and the bottom row is lowered.
    if (yy == 1 || u < 2.2f)
        t += 0.2f;
    if (yy == 7)
        t -= 0.2f;
    return ramp_at(r, t, x, y);
}

int hedge(int x, int y, uint32_t seed, Ramp r)
{
    auto h = [&](float fx, float fy) {
        Voronoi v = hex_voronoi(fx, fy, 20, seed);
        // A dome for each clump of leaves. The max is needed because the expression under the root
        // turns negative once d1 passes about 7.7, and the root would then be NaN.
        return std::sqrt(std::max(0.0f, 1 - v.d1 * v.d1 / 60.0f)) + 0.2f * hex_noise(fx, fy, 4, seed + 2);
    };
    float l = light_at(h, (float)x, (float)y, 5.0f);
    Voronoi v = hex_voronoi((float)x, (float)y, 20, seed);
    float t = 0.1f + 0.75f * l - v.d1 * 0.03f + (hex_noise(x, y, 3, seed + 5) - 0.5f) * 0.35f;
    return ramp_at(r, t, x, y);
}

// Decorations are painted over a backdrop inside the hexagon.
void disc_object(BITMAP *b, float cx, float cy, float rad,
                 const std::function<int(float, float, float)> &colour)
{
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            // The callback receives offsets from the centre, not pixel positions. Callbacks that
            // need positions for ramp_at add the centre back, which is exact here because the
            // centres used are whole numbers.
            float r = std::hypot(x - cx, y - cy);
            if (r <= rad && hex_inside(x, y))
                b->line[y][x] = colour(x - cx, y - cy, r);
        }
}

void manhole(BITMAP *b, float cx, float cy, Ramp metal)
{
    disc_object(b, cx, cy, 11.5f, [&](float dx, float dy, float r) {
        int x = (int)(cx + dx), y = (int)(cy + dy);
        if (r > 10.5f)
            return metal.first;
        if (r > 9.0f)
            return ramp_at(metal, 0.55f - (dx + dy) * 0.03f, x, y);
        // Raised cross-hatch of a cast cover.
        bool rib = ((int)std::floor((dx + dy + 40) / 3.0f) % 2 == 0) ^ ((int)std::floor((dx - dy + 40) / 3.0f) % 2 == 0);
        // `rib` is the exclusive or of two sets of diagonal stripes 3 units wide, which makes a
        // pattern of diamonds. The 40 added in each keeps the sums positive, so the remainder test
        // does not flip sign across the centre.
        float t = rib ? 0.55f - (dx + dy) * 0.02f : 0.25f;
        if (r < 2.5f)
            t = 0.7f;
        return ramp_at(metal, t, x, y);
    });
}

void grate(BITMAP *b, float cx, float cy, Ramp metal)
{
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            float dx = x - cx, dy = y - cy;
            if (std::fabs(dx) > 10 || std::fabs(dy) > 7 || !hex_inside(x, y))
                continue;
            bool frame = std::fabs(dx) > 8.5f || std::fabs(dy) > 5.5f;
            // dx lies between -10 and 10 here, so the added 20 keeps the remainder positive and
            // puts a bar on every third column.
            bool bar = ((int)(dx + 20) % 3) == 0;
            int c;
            if (frame)
                c = ramp_at(metal, (dx < 0 || dy < 0) ? 0.7f : 0.35f, x, y);
            else if (bar)
                c = ramp_at(metal, 0.6f, x, y);
            else
                c = metal.first;
            b->line[y][x] = c;
        }
}

void flowers(BITMAP *b, uint32_t seed, int count, Ramp petal_a, Ramp petal_b)
{
    // The generator is seeded afresh, so a tile always gets the same flowers. Adding or removing a
    // draw in the loop would move the flowers that follow.
    Rng rng{seed};
    for (int i = 0; i < count; i++) {
        int x = rng_int(rng, 4, 59), y = rng_int(rng, 4, 59);
        Ramp p = (i % 3 == 0) ? petal_b : petal_a;
        const int pts[5][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}, {0, 0}};
        for (int k = 0; k < 5; k++) {
            int px = x + pts[k][0], py = y + pts[k][1];
            if (!hex_inside(px, py))
                continue;
            // Index 4 is the yellow centre. Indices 0 and 1, the top and left petals, take the
            // second brightest entry and the other two the middle one, which suggests light from
            // the upper left.
            b->line[py][px] = k == 4 ? ACC_B.first + 6 : p.first + (k < 2 ? p.count - 2 : p.count / 2);
        }
    }
}

void lilies(BITMAP *b, uint32_t seed, Ramp leaf)
{
    Rng rng{seed};
    for (int i = 0; i < 4; i++) {
        float cx = rng_int(rng, 12, 52), cy = rng_int(rng, 12, 52), rad = rng_int(rng, 4, 6);
        float notch = rng_float(rng) * 6.28f;
        disc_object(b, cx, cy, rad, [&](float dx, float dy, float r) {
            float a = std::atan2(dy, dx);
            // The remainder folds the difference of two angles into half a turn either way. With a
            // = -3 and notch = 3 the raw difference is -6, but the result is about 0.28, so the
            // notch is still cut where atan2 jumps.
            float da = std::fabs(std::remainder(a - notch, 6.2832f));
            int x = (int)(cx + dx), y = (int)(cy + dy);
            // Returning the pixel already there lets the water show through the notch. The cast
            // matters: a lambda with a deduced return type needs the same type, int, from each
            // return.
            if (da < 0.35f && r > 1)
                return (int)b->line[y][x];
            if (r > rad - 1)
                return leaf.first + 2;
            return ramp_at(leaf, 0.5f - (dx + dy) * 0.04f + r * 0.02f, x, y);
        });
    }
}

// Builds backdrop k, 0 to 15, for a set. Set 1 is the day look and any other value gets the night
// one. Colours are ramp positions, so the same case can look quite different under the two
// palettes.
BITMAP *make_back(int set, int k)
{
    // The seed depends on set and k, so a tile comes out the same on each run. Set 1, k = 3 gives
    // 1121. Tiles that call make_back for their ground reuse that tile's seed and so match it
    // pixel for pixel.
    uint32_t s = 100 + set * 1000 + k * 7;
    bool day = set == 1;
    Ramp gapr = day ? EARTH : STONE;
    switch (k) {
    case 0:  // the yard's main ground
        return hex_tile([&](int x, int y) { return cobble(x, y, s, STONE, gapr, day ? 0 : 0.3f); });
    case 1:  // moss (day) or puddles (night) between the stones
        if (day)
            return hex_tile([&](int x, int y) {
                // Moss in the joints where the yard stays damp.
                float damp = hex_fbm(x, y, 40, 2, s + 11);
                return cobble(x, y, s, STONE, damp > 0.5f ? GRASS : EARTH, 0);
            });
        return hex_tile([&](int x, int y) {
            // Puddles: still, dark water mirroring a little sky, a wet rim.
            float p = hex_fbm(x, y, 48, 2, s + 70);
            if (p > 0.6f) {
                float sky = hex_noise(x * 0.4f, y * 2.0f, 6, s + 5);
                return ramp_at(WATER, 0.2f + 0.25f * sky + (p < 0.62f ? 0.3f : 0), x, y);
            }
            return cobble(x, y, s, STONE, gapr, 0.3f);
        });
    case 2:
        return hex_tile([&](int x, int y) { return slabs(x, y, s, day ? STONE : BRICK, gapr); });
    case 3:
        return hex_tile([&](int x, int y) { return earth(x, y, s, EARTH, 0.5f); });
    case 4:  // gravel: small stones of mixed colours on earth
        return hex_tile([&](int x, int y) {
            Voronoi v = hex_voronoi((float)x, (float)y, 90, s);
            float e = v.d2 - v.d1;
            if (e < 0.8f)
                return ramp_at(EARTH, 0.15f, x, y);
            // Each small stone gets its own brightness from one hash and its ramp from another, so
            // pale and dark stones occur in both materials, about 60 in 100 of them in STONE.
            float t = 0.35f + 0.3f * smoothstep(0, 2.5f, e) - v.d1 * 0.04f + (hashf(v.id, 1) - 0.5f) * 0.4f;
            return ramp_at(hashf(v.id, 2) < 0.6f ? STONE : EARTH, t, x, y);
        });
    case 5:
        return hex_tile([&](int x, int y) { return grass(x, y, s, GRASS); });
    case 6: {
        BITMAP *b = hex_tile([&](int x, int y) { return grass(x, y, s, GRASS); });
        flowers(b, s, day ? 26 : 10, day ? ACC_A : ACC_B, ACC_B);
        return b;
    }
    case 7:
        return hex_tile([&](int x, int y) { return planks(x, y, s, WOOD, day ? 0.1f : 0.35f); });
    case 8:
        return hex_tile([&](int x, int y) { return water(x, y, s, WATER, day ? 0.2f : 0.1f); });
    case 9: {
        if (!day)  // moonlight on the water
            return hex_tile([&](int x, int y) {
                int c = water(x, y, s, WATER, 0.1f);
                float glitter = hex_noise(x * 0.5f, y * 3.0f, 3, s + 50);
                // A bell curve round the middle column: 1 at x = 32 and about 0.37 at 14 pixels
                // away. With noise of at most 1, the test against 0.55 can pass only within about
                // 10 pixels of the centre, so the glitter forms a vertical streak.
                float band = std::exp(-std::pow((x - 32) / 14.0f, 2.0f));
                if (glitter * band > 0.55f)
                    return ramp_at(ACC_B, (glitter * band - 0.55f) * 4.0f, x, y);
                return c;
            });
        BITMAP *b = hex_tile([&](int x, int y) { return water(x, y, s, WATER, 0.2f); });
        lilies(b, s, GRASS);
        return b;
    }
    case 10:
        return hex_tile([&](int x, int y) { return bricks(x, y, s, BRICK, day ? STONE : EARTH); });
    case 11:
        if (day)
            return hex_tile([&](int x, int y) { return hedge(x, y, s, LEAF); });
        return hex_tile([&](int x, int y) { return hedge(x, y, s, GRASS); });  // weed on stones
    case 12: {
        // Starts from the finished tile 0 and draws on it, so the cover sits in the very same
        // ground as the plain tile.
        BITMAP *b = make_back(set, 0);
        manhole(b, 32, 32, STONE);
        return b;
    }
    case 13: {
        BITMAP *b = make_back(set, day ? 2 : 7);
        grate(b, 32, 32, day ? STONE : EARTH);
        return b;
    }
    case 14:  // straw spilt on the ground (day) or wet sand (night)
        if (day) {
            BITMAP *b = make_back(set, 3);
            Rng rng{s};
            for (int i = 0; i < 150; i++) {
                float x = rng_float(rng) * 64, y = rng_float(rng) * 64;
                float a = 0.5f + rng_float(rng) * 1.2f, len = 6 + rng_float(rng) * 9;
                float shade = 0.2f + 0.45f * rng_float(rng);
                for (int k = 0; k < (int)len; k++) {
                    int px = (int)(x + std::cos(a) * k), py = (int)(y + std::sin(a) * k);
                    // Straws start anywhere in the box and run up to 14 pixels further, so they
                    // can leave it. This test is the only guard before the write.
                    if (hex_inside(px, py))
                        b->line[py][px] = ramp_at(ACC_B, shade - 0.25f * (k == 0), px, py);
                }
            }
            return b;
        }
        return hex_tile([&](int x, int y) { return earth(x, y, s, EARTH, 0.3f); });
    default:  // lamp light pooled on the ground (night) or a worn path (day)
        return hex_tile([&](int x, int y) {
            float r = std::hypot(x - 32.0f, y - 32.0f);
            // Ordered dither at the pool's edge so it fades out, not speckles.
            static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
            // Full light within 8 pixels of the centre, none from 28. At r = 18 glow is 0.5 and
            // 1.3 times that is 0.65, which beats ten of the sixteen dither thresholds, so ten
            // pixels in sixteen are lit.
            float glow = smoothstep(28, 8, r);
            if (!day && glow * 1.3f > (bayer[y & 3][x & 3] + 0.5f) / 16.0f) {
                int base = slabs(x, y, s, BRICK, STONE) - BRICK.first;
                return ramp_at(ACC_A, (base / 16.0f) * (0.35f + 0.45f * glow), x, y);
            }
            if (!day)
                return slabs(x, y, s, BRICK, STONE);
            return earth(x, y, s, EARTH, 0.15f);
        });
    }
}

// ---- paths ----

// One straight piece of chute or track, between two points of the box.
struct Run {
    // From a to b in pixels of the cell. Direction matters: draw_track measures joints and
    // sleepers back from b, so b must be the outer end.
    float ax, ay, bx, by;
};

// Runs of the path joining two sides: each from the centre out past the edge.
std::vector<Run> joining(int a, int b)
{
    std::vector<Run> r;
    for (int side : {a, b}) {
        float dx, dy;
        side_dir(side, dx, dy);
        // Ten pixels past the edge, so that clipping cuts through the full width of the track and
        // the rounded end of the run never shows. Both runs start at the centre, where their round
        // ends merge into the bend.
        float l = side_len(side) + 10;
        r.push_back({32.0f, 32.0f, 32.0f + dx * l, 32.0f + dy * l});
    }
    return r;
}

// Distance to the nearest run, with where along it and which.
float runs_dist(const std::vector<Run> &runs, float x, float y, float *along, int *which)
{
    // With no runs the result stays at this huge value and neither `along` nor `which` is written,
    // so callers set them beforehand.
    float best = 1e9f;
    for (size_t i = 0; i < runs.size(); i++) {
        float t;
        float d = seg_dist(x, y, runs[i].ax, runs[i].ay, runs[i].bx, runs[i].by, &t);
        // Strictly less, so on a tie the earlier run wins. At the centre of a joined path both
        // runs are at equal distance and the first one supplies `along`.
        if (d < best) {
            best = d;
            if (along)
                *along = t * std::hypot(runs[i].bx - runs[i].ax, runs[i].by - runs[i].ay);
            if (which)
                *which = (int)i;
        }
    }
    return best;
}

// Day: a wooden trough with raised sides and iron bands where sections join.
const float CHUTE_HALF = 11.5f;
// Night: two rails on sleepers in a ballast bed.
const float BED_HALF = 12.0f, RAIL_GAUGE = 6.5f, RAIL_HALF = 1.5f;

BITMAP *draw_track(int set, const std::vector<Run> &runs, bool clip)
{
    BITMAP *b = blank(CELL, CELL);
    bool day = set == 1;
    // Cross-section of the track for the lighting. By day the floor rises from 0.25 in the middle
    // to 0.6 at 8 pixels, and the sides peak at 1.0 at 9.5, dropping to 0.4 at the outer edge of
    // 11.5.
    auto depth = [&](float x, float y) {
        float d = runs_dist(runs, x, y, nullptr, nullptr);
        if (day) {
            if (d > CHUTE_HALF)
                return 0.0f;
            if (d > 8.0f)  // the sides
                return 1.0f - std::pow((d - 9.5f) / 2.0f, 2.0f) * 0.6f;
            return 0.25f + 0.35f * (d / 8.0f) * (d / 8.0f);
        }
        if (d > BED_HALF)
            return 0.0f;
        // The distance from the centre line has no sign, so a single test at 6.5 pixels yields
        // both rails, and they follow bends without further work.
        float rail = std::fabs(d - RAIL_GAUGE);
        if (rail < RAIL_HALF)
            return 1.0f;
        return 0.35f - 0.15f * smoothstep(8, BED_HALF, d);
    };
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            // With `clip` off the track would fill the whole box. The calls in make_path pass
            // true.
            if (clip && !hex_inside(x, y))
                continue;
            float along = 0;
            int which = 0;
            float d = runs_dist(runs, (float)x, (float)y, &along, &which);
            float l = light_at(depth, (float)x, (float)y, 5.0f);
            // Along the run from its outer end: joints sit at the cell edge.
            float from_end = std::hypot(runs[which].bx - runs[which].ax, runs[which].by - runs[which].ay) - along;
            int c = 0;
            if (day) {
                if (d > CHUTE_HALF)
                    continue;
                // The outer end lies 10 pixels beyond the cell edge, so these bands sit 3 and 22
                // pixels inside it. Measuring from that end keeps them at the same distance from
                // the edge on each side, so neighbouring tiles line up alike.
                bool band = std::fabs(from_end - 13.0f) < 1.6f || std::fabs(from_end - 10.0f - 22.0f) < 1.4f;
                if (d > CHUTE_HALF - 1.0f)
                    c = PATH_DARK.first;
                else if (band && d > 7.0f)
                    c = ramp_at(PATH_METAL, 0.2f + 0.8f * l, x, y);
                else if (d > 8.0f)
                    c = ramp_at(PATH_MAIN, 0.15f + 0.85f * l, x, y);
                else {
                    // The floor: boards along the run, worn pale in the middle.
                    float grain = hex_noise(x * 0.6f + y * 0.6f, y * 0.6f - x * 0.6f, 3.0f, 7) - 0.5f;
                    // Lighting gives the hollow its shape, the noise adds grain and the last term
                    // pales the middle. The next test darkens a thin seam about 4 pixels either
                    // side of the centre line; d > 1.5 stops it from drawing one down the middle.
                    float t = 0.2f + 0.6f * l + grain * 0.3f + 0.15f * (1 - d / 8.0f);
                    if (std::fabs(std::fmod(d + 100.0f, 4.0f) - 0.0f) < 0.6f && d > 1.5f)
                        t -= 0.25f;
                    c = band ? ramp_at(PATH_METAL, 0.1f + 0.5f * l, x, y) : ramp_at(PATH_MAIN, t, x, y);
                }
            } else {
                if (d > BED_HALF)
                    continue;
                float rail = std::fabs(d - RAIL_GAUGE);
                // Sleepers repeat every 8 pixels. Adding 800, a hundred spacings, keeps the
                // remainder positive. The two tests for `sleeper` join across the wrap, 1.4 + 2.6
                // = 4 pixels, so half of each spacing is wood.
                float sl = std::fmod(from_end - 4.0f + 800.0f, 8.0f);
                bool sleeper = (sl < 2.6f || sl > 6.6f) && d < 10.5f;
                // The order decides what lies on top: rail, then its dark border, then sleeper,
                // then ballast. Testing sleepers first would draw them over the rails.
                if (rail < RAIL_HALF)
                    c = ramp_at(PATH_METAL, 0.35f + 0.7f * l, x, y);
                else if (rail < RAIL_HALF + 0.7f)
                    c = PATH_METAL.first;
                else if (sleeper)
                    c = ramp_at(PATH_DARK, 0.3f + 0.5f * l - (sl > 6.6f ? 0.3f : 0), x, y);
                else {
                    // Count and seed are fixed, so the ballast stones sit in the same places in
                    // each track tile and only the visible part changes.
                    Voronoi v = hex_voronoi((float)x, (float)y, 70, 3);
                    float t = 0.6f - v.d1 * 0.2f + (hashf(v.id, 2) - 0.5f) * 0.4f - 0.2f * smoothstep(9, 12, d);
                    c = ramp_at(PATH_MAIN, t, x, y);
                }
            }
            b->line[y][x] = c;
        }
    return b;
}

// A buffer stop across a run's inner end, or loose boards/sleepers.
void buffer(BITMAP *b, int set, float cx, float cy, float ang)
{
    bool day = set == 1;
    float ux = std::cos(ang), uy = std::sin(ang);
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            float dx = x - cx, dy = y - cy;
            // Turns the pixel into the bar's own axes: `a` runs along `ang` through its thickness
            // and `p` along its length. The limits of 3 and 13 make a bar about 6 by 26 pixels.
            float a = dx * ux + dy * uy, p = -dx * uy + dy * ux;
            if (std::fabs(a) > 3.0f || std::fabs(p) > 13.0f || !hex_inside(x, y))
                continue;
            float t = 0.3f + (a < 0 ? 0.4f : 0.0f) + (std::fabs(p) > 11 ? -0.2f : 0);
            int c = day ? ramp_at(PATH_MAIN, t, x, y) : ramp_at(PATH_DARK, t + 0.2f, x, y);
            if (std::fabs(p) > 8.0f && std::fabs(p) < 10.5f && a < 0)
                c = ramp_at(PATH_METAL, 0.9f, x, y);  // bumpers or bolts
            // Tested last so that the dark border also covers the bolts where they reach the long
            // edge.
            if (std::fabs(a) > 2.3f || std::fabs(p) > 12.3f)
                c = PATH_METAL.first;
            b->line[y][x] = c;
        }
}

BITMAP *make_path(int set, int k)
{
    // path_sides is indexed from 1 here: k = 0 to 8 reads entries 1 to 9.
    if (k < 9)
        return draw_track(set, joining(path_sides[k + 1][0], path_sides[k + 1][1]), true);
    // Pieces that connect nothing.
    auto stub = [&](int side, float from) {
        // `from` is how far from the centre the stub begins. Its outer end is the one used in
        // joining(), so bands and sleepers fall in the same places as on a whole path.
        float dx, dy;
        side_dir(side, dx, dy);
        float l = side_len(side) + 10;
        return Run{32 + dx * from, 32 + dy * from, 32 + dx * l, 32 + dy * l};
    };
    // Both ends lie inside the cell, so nothing reaches an edge. The ends are rounded by the
    // track's half width, which makes the piece longer than `len`.
    auto loose = [&](float cx, float cy, float ang, float len) {
        float dx = std::cos(ang) * len / 2, dy = std::sin(ang) * len / 2;
        return Run{cx - dx, cy - dy, cx + dx, cy + dy};
    };
    BITMAP *b = nullptr;
    float dx, dy;
    switch (k) {
    case 9:  // a stub from the north ending at a buffer
        b = draw_track(set, {stub(0, 6)}, true);
        buffer(b, set, 32, 34, -1.5708f);
        break;
    case 10:  // a stub from the south-east, broken off
        b = draw_track(set, {stub(2, 10)}, true);
        break;
    case 11: {  // two stubs that do not meet
        // The stubs start 28 pixels apart in opposite directions. Their round ends take 11.5 or 12
        // pixels each, so a gap of only 4 to 5 pixels remains between them.
        b = draw_track(set, {stub(1, 14), stub(4, 14)}, true);
        break;
    }
    case 12:  // a loose section lying askew
        b = draw_track(set, {loose(30, 33, 0.35f, 30)}, true);
        break;
    case 13:  // a stub from the south-west ending at a buffer
        b = draw_track(set, {stub(4, 6)}, true);
        side_dir(4, dx, dy);
        buffer(b, set, 32 + dx * 4, 32 + dy * 4, std::atan2(-dy, -dx));
        break;
    default:  // a junction whose middle is missing
        // At 16 pixels out, the starts of any two of the three stubs are at least 26 pixels apart,
        // more than two half widths, so the pieces do not touch.
        b = draw_track(set, {stub(0, 16), stub(2, 16), stub(4, 16)}, true);
        break;
    }
    // Keep decoys inside the hexagon and away from its very edge ends.
    clip_to_hex(b);
    return b;
}

// ---- overlays ----

// A lit object from a height field over the box; `mat` picks the ramp and
// tone per pixel (return false for empty).
struct Shade {
    // `tone` is added to the lit brightness, so 0 leaves the shading alone and negative values
    // darken it.
    Ramp ramp;
    float tone;
};

// Shape and material are separate: `mat` says whether a pixel exists and what it is made of,
// `height` only feeds the light. Both must agree on the outline. `mat` has to fill in the Shade
// before returning true, since it starts out unset.
BITMAP *lit_object(const std::function<float(float, float)> &height,
                   const std::function<bool(int, int, Shade &)> &mat, float relief, int edge)
{
    BITMAP *b = blank(CELL, CELL);
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            Shade s;
            if (!hex_inside(x, y) || !mat(x, y, s))
                continue;
            float l = light_at(height, (float)x, (float)y, relief);
            b->line[y][x] = ramp_at(s.ramp, 0.1f + 0.8f * l + s.tone, x, y);
        }
    // Done after the fill, because the border follows the finished silhouette. A negative `edge`
    // skips it.
    if (edge >= 0)
        rim(b, edge, -1);
    return b;
}

// A footbridge across the cell along angle `ang`, hiding what runs under it.
BITMAP *bridge(int set, float ang)
{
    bool day = set == 1;
    float ux = std::cos(ang), uy = std::sin(ang);
    const float LEN = 27.0f, HALF = 10.0f;
    // Rotates a pixel about the cell's centre into distance along the bridge, `a`, and across it,
    // `p`. The height and material functions share it, so they cannot drift apart.
    auto coords = [&](float x, float y, float &a, float &p) {
        a = (x - 32) * ux + (y - 32) * uy;
        p = -(x - 32) * uy + (y - 32) * ux;
    };
    auto height = [&](float x, float y) {
        float a, p;
        coords(x, y, a, p);
        if (std::fabs(a) > LEN + 5 || std::fabs(p) > HALF)
            return 0.0f;
        float h = 1.0f;
        if (std::fabs(a) > LEN)  // stone abutments step down
            h = 0.7f;
        if (std::fabs(p) > HALF - 2.5f)
            h += 0.5f;  // railings
        // A slight arch.
        return h + 0.3f * (1 - (a / LEN) * (a / LEN));
    };
    return lit_object(
        height,
        [&](int x, int y, Shade &s) {
            float a, p;
            coords((float)x, (float)y, a, p);
            if (std::fabs(a) > LEN + 5 || std::fabs(p) > HALF)
                return false;
            if (std::fabs(a) > LEN) {
                s = {day ? STONE : BRICK, (hashf(x / 3, y / 3) - 0.5f) * 0.2f};
                return true;
            }
            if (std::fabs(p) > HALF - 2.5f) {
                // Posts are 2 pixels wide and 9 apart. Using the absolute value mirrors them about
                // the middle: since 100 leaves 1 when divided by 9, there is a post over the
                // centre and the next ones at 8 to 10 pixels on either side.
                bool post = std::fmod(std::fabs(a) + 100, 9.0f) < 2.0f;
                s = {WOOD, post ? 0.2f : 0.05f};
                return true;
            }
            // Deck boards across the bridge.
            float u = std::fmod(a + 100.0f, 4.0f);
            // Boards are 4 pixels wide with a dark gap of 0.8. The 100 is a multiple of 4 larger
            // than any |a| here, so the remainder stays positive and the boards keep their width
            // across the centre.
            s = {WOOD, u < 0.8f ? -0.35f : (hashf((int)((a + 100) / 4), 1) - 0.5f) * 0.2f};
            return true;
        },
        4.0f, day ? WOOD.first : WOOD.first);
}

// A shed over the track along angle `ang`: a pitched roof whose ridge runs
// with the path, open gable ends showing the dark inside.
BITMAP *tunnel(int set, float ang, uint32_t seed)
{
    bool day = set == 1;
    float ux = std::cos(ang), uy = std::sin(ang);
    // The half width of 15 exceeds the track's 11.5 or 12, so the roof hides the track's full
    // width along its length.
    const float LEN = 21.0f, HALF = 15.0f;
    auto coords = [&](float x, float y, float &a, float &p) {
        a = (x - 32) * ux + (y - 32) * uy;
        p = -(x - 32) * uy + (y - 32) * ux;
    };
    auto height = [&](float x, float y) {
        float a, p;
        coords(x, y, a, p);
        if (std::fabs(a) > LEN || std::fabs(p) > HALF)
            return 0.0f;
        return 1.5f * (1 - std::fabs(p) / HALF) + 0.3f;
    };
    Ramp roof = day ? BRICK : STONE;
    return lit_object(
        height,
        [&](int x, int y, Shade &s) {
            float a, p;
            coords((float)x, (float)y, a, p);
            if (std::fabs(a) > LEN || std::fabs(p) > HALF)
                return false;
            // Rows of tiles across the slope, staggered.
            float row = (HALF - std::fabs(p)) / 3.0f;
            // Rows count upwards from the eaves, 3 pixels each, so a half width of 15 gives five
            // rows on each slope. Odd rows are shifted by half a tile in the two lines that
            // follow, which must use the same shift.
            int ri = (int)row;
            float col = std::fmod(a + 60 + (ri & 1) * 2.5f, 5.0f);
            float tone = (hashf(ri, (int)((a + 60 + (ri & 1) * 2.5f) / 5)) - 0.5f) * 0.25f;
            if (row - ri < 0.3f)
                tone -= 0.3f;  // the lower edge of each row casts a line
            if (col < 0.7f)
                tone -= 0.15f;
            if (std::fabs(p) < 1.2f)
                tone += 0.15f;  // ridge tiles
            // The eaves at both ends: a dark band where the gable opens.
            if (std::fabs(a) > LEN - 2.5f) {
                // Replaces the tile shading at both ends. The strong negative tone makes the
                // opening almost black, while the outermost 3 pixels stay lighter and read as the
                // wall's edge.
                s = {WOOD, std::fabs(p) < HALF - 3 ? -0.45f : -0.1f};
                return true;
            }
            s = {roof, tone + (hex_noise(x, y, 5, seed) - 0.5f) * 0.2f};
            return true;
        },
        3.0f, day ? BRICK.first : STONE.first);
}

// Scenery seen from above: a rounded object over the cell's middle.
BITMAP *tree(int set, uint32_t seed, float rad)
{
    bool day = set == 1;
    auto height = [&](float x, float y) {
        float v = 0;
        // The generator is created anew in each call, so each sample sees the same seven clumps.
        // Moving it outside the function would give each pixel a different tree.
        Rng rng{seed};
        for (int i = 0; i < 7; i++) {
            float cx = 32 + (rng_float(rng) - 0.5f) * rad, cy = 32 + (rng_float(rng) - 0.5f) * rad;
            float rr = rad * (0.45f + 0.2f * rng_float(rng));
            float d = std::hypot(x - cx, y - cy);
            if (d < rr)
                v = std::max(v, std::sqrt(1 - d * d / (rr * rr)));
        }
        return v + 0.15f * hex_noise(x, y, 3.5f, seed);
    };
    return lit_object(
        height,
        [&](int x, int y, Shade &s) {
            // The noise added in height() is subtracted again here, so the outline depends only on
            // the clumps: a pixel stays when their dome exceeds about 0.17. Scale and seed must
            // match those in height().
            if (height((float)x, (float)y) <= 0.16f + 0.15f * hex_noise(x, y, 3.5f, seed) + 0.01f)
                return false;
            s = {day ? LEAF : GRASS, (hex_noise(x, y, 2.5f, seed + 1) - 0.5f) * 0.3f};
            return true;
        },
        7.0f, day ? LEAF.first : GRASS.first);
}

// Boxes seen from above with a face towards the viewer: crates, a kiosk.
BITMAP *crates(uint32_t seed)
{
    BITMAP *b = blank(CELL, CELL);
    // `x` and `w` give the columns. `up` lifts the lid and lengthens the front face by the same
    // amount. The first box has its lid on rows 16 to 27 and its front on rows 28 to 37.
    struct Box {
        int x, y, w, h, up;
    };
    // Painted in this order, later boxes over earlier ones. The last has the largest lift and ends
    // up on top of the pile.
    std::vector<Box> boxes = {{12, 18, 18, 16, 6}, {32, 14, 18, 16, 6}, {20, 32, 20, 16, 6}, {22, 10, 16, 14, 12}};
    for (const Box &bx : boxes) {
        // Front face.
        for (int y = bx.y + bx.h - bx.up; y < bx.y + bx.h + 4; y++)
            for (int x = bx.x; x < bx.x + bx.w; x++)
                if (hex_inside(x, y))
                    b->line[y][x] = ramp_at(WOOD, 0.3f + ((x - bx.x) % 6 == 0 ? -0.2f : 0), x, y);
        // Lid: boards with a cross brace.
        for (int y = bx.y - bx.up + 4; y < bx.y + bx.h - bx.up; y++)
            for (int x = bx.x; x < bx.x + bx.w; x++) {
                if (!hex_inside(x, y))
                    continue;
                int lx = x - bx.x, ly = y - (bx.y - bx.up + 4);
                int lh = bx.h - 4;
                bool edge = lx < 2 || ly < 2 || lx >= bx.w - 2 || ly >= lh - 2;
                // A diagonal from corner to corner, tested without division: lx * lh equals ly *
                // bx.w exactly on the line. The bound makes it about 3 pixels thick, measured
                // vertically.
                bool brace = std::abs(lx * lh - ly * bx.w) < bx.w + lh;
                float t = 0.6f + (hashf(lx / 5, (int)seed) - 0.5f) * 0.2f;
                if (lx % 5 == 0)
                    t -= 0.25f;
                if (edge || brace)
                    t = 0.85f;
                b->line[y][x] = ramp_at(WOOD, t, x, y);
            }
    }
    rim(b, WOOD.first, -1);
    return b;
}

// A pyramid of barrels lying side by side.
BITMAP *barrel_stack()
{
    BITMAP *b = blank(CELL, CELL);
    // Draws one barrel standing on end in the picture, with u and v running from -1 to 1 over its
    // width and height. Full width is reached at the middle, and the ends are 15 percent narrower.
    auto one = [&](int cx, int cy, int w, int h) {
        for (int y = cy - h / 2; y <= cy + h / 2; y++)
            for (int x = cx - w / 2; x <= cx + w / 2; x++) {
                if (!hex_inside(x, y))
                    continue;
                float u = (float)(x - cx) / (w / 2.0f), v = (float)(y - cy) / (h / 2.0f);
                float bul = 1 - 0.15f * v * v;
                if (std::fabs(u) > bul)
                    continue;
                float t = 0.75f - 0.45f * u - 0.15f * std::fabs(v);
                Ramp r = WOOD;
                // Hoops lie at 0.6 of the half height and at both ends. The comma joins the two
                // assignments into a single statement, so both depend on this test.
                if (std::fabs(std::fabs(v) - 0.6f) < 0.1f || std::fabs(v) > 0.93f)
                    r = STONE, t -= 0.1f;
                b->line[y][x] = ramp_at(r, t, x, y);
            }
    };
    one(20, 38, 14, 22);
    one(34, 38, 14, 22);
    one(48, 38, 14, 22);
    // The upper pair comes after the lower three because their rows overlap from 27 to 35, and the
    // upper barrels must cover the lower ones there.
    one(27, 24, 14, 22);
    one(41, 24, 14, 22);
    rim(b, WOOD.first, -1);
    return b;
}

// A post with a lamp (night) or a sign (day), drawn with a little height.
BITMAP *post(int set)
{
    bool day = set == 1;
    BITMAP *b = blank(CELL, CELL);
    if (!day) {
        // A pool of light round the lamp, dithered so the ground shows.
        for (int y = 0; y < CELL; y++)
            for (int x = 0; x < CELL; x++) {
                // Stretching y by 1.3 before taking the distance flattens the pool to an ellipse
                // centred near the foot of the post. The checkerboard test below leaves at most
                // half of the pixels lit, and the hash thins them further out.
                float r = std::hypot(x - 32.0f, (y - 40.0f) * 1.3f);
                if (r < 22 && hex_inside(x, y) && ((x + y) & 1) == 0 && hashf(x, y) < smoothstep(22, 6, r))
                    b->line[y][x] = ramp_at(ACC_A, 0.5f - r / 50.0f, x, y);
            }
    }
    // Post shaft.
    for (int y = 14; y < 44; y++)
        for (int x = 30; x < 34; x++)
            b->line[y][x] = ramp_at(day ? WOOD : STONE, x < 32 ? 0.8f : 0.3f, x, y);
    if (day) {
        // A sign board.
        for (int y = 12; y < 24; y++)
            for (int x = 18; x < 46; x++) {
                bool edge = y == 12 || y == 23 || x == 18 || x == 45;
                float t = edge ? 0.15f : 0.6f + ((y - 12) % 4 == 0 ? -0.15f : 0);
                b->line[y][x] = ramp_at(WOOD, t, x, y);
            }
        // A painted barrel on it.
        for (int y = 14; y < 22; y++)
            for (int x = 28; x < 36; x++)
                b->line[y][x] = ramp_at(ACC_A, 0.7f - (x - 28) * 0.05f, x, y);
    } else {
        // Lantern.
        disc_object(b, 32, 14, 6.0f, [&](float dx, float dy, float r) {
            int x = (int)(32 + dx), y = (int)(14 + dy);
            if (r > 5)
                return STONE.first + 1;
            return ramp_at(ACC_A, 1.0f - r / 8.0f - (dx + dy) * 0.02f, x, y);
        });
    }
    // Base.
    for (int y = 42; y < 47; y++)
        for (int x = 27; x < 37; x++)
            b->line[y][x] = ramp_at(STONE, y == 42 ? 0.8f : 0.4f, x, y);
    rim(b, day ? WOOD.first : STONE.first, -1);
    return b;
}

// A mooring bollard (night) or a well (day).
BITMAP *round_thing(int set)
{
    bool day = set == 1;
    auto height = [&](float x, float y) {
        float r = std::hypot(x - 32, y - 32);
        if (day)
            return r > 14 ? 0.0f : r > 10 ? 1.0f : 0.2f;
        // A dome of radius 10. The radius test comes first, so the root never sees a negative
        // number. The rope ring outside it has height 0 and gets its look from the tone alone.
        return r > 10 ? 0.0f : 0.6f + 0.4f * std::sqrt(1 - r * r / 100.0f);
    };
    return lit_object(
        height,
        [&](int x, int y, Shade &s) {
            float r = std::hypot(x - 32.0f, y - 32.0f);
            if (day) {
                if (r > 14)
                    return false;
                if (r > 10) {
                    s = {STONE, (hashf((int)(std::atan2(y - 32.0f, x - 32.0f) * 5), 1) - 0.5f) * 0.3f};
                    return true;
                }
                s = {WATER, -0.3f};
                return true;
            }
            if (r > 12)
                return false;
            if (r > 10) {  // rope round the bollard
                // Ten light and dark cycles round the ring. A whole number is needed, or the
                // pattern would show a seam where atan2 jumps from pi to -pi.
                s = {LEAF, (std::sin(std::atan2(y - 32.0f, x - 32.0f) * 10) * 0.2f)};
                return true;
            }
            s = {PATH_METAL, -0.4f};
            return true;
        },
        5.0f, STONE.first);
}

// A round bale of straw (day) or a coil of rope (night): a spiral.
BITMAP *coil(int set)
{
    bool day = set == 1;
    const float R = 15.0f;
    auto height = [&](float x, float y) {
        float r = std::hypot(x - 32, y - 32);
        if (r > R)
            return 0.0f;
        float a = std::atan2(y - 32, x - 32);
        // Each 3 pixels of radius is one strand, and subtracting the angle shifts it by one strand
        // per revolution, which makes a spiral instead of rings. Where atan2 jumps, the value
        // changes by a whole 1, which the remainder hides. The 20 keeps it positive.
        float turn = std::fmod(r / 3.0f - a / 6.2832f + 20.0f, 1.0f);
        return 0.8f + 0.4f * std::sin(turn * 3.1416f) + 0.3f * std::sqrt(1 - r * r / (R * R));
    };
    return lit_object(
        height,
        [&](int x, int y, Shade &s) {
            float r = std::hypot(x - 32.0f, y - 32.0f);
            if (r > R)
                return false;
            float strand = day ? (hex_noise(x, y, 2.5f, 17) - 0.5f) * 0.4f : 0.0f;
            s = {day ? ACC_B : LEAF, strand - (day ? 0.3f : 0.0f)};
            return true;
        },
        6.0f, day ? EARTH.first : LEAF.first);
}

// Sacks of malt (day) or lobster pots (night) piled together.
BITMAP *sacks(int set)
{
    bool day = set == 1;
    struct Blob {
        float x, y, rx, ry;
    };
    // Centre and half axes of four ellipses. Their order is also their stacking order.
    static const Blob blobs[] = {{22, 28, 10, 8}, {40, 26, 10, 8}, {30, 40, 11, 8}, {31, 22, 9, 7}};
    auto height = [&](float x, float y) {
        float h = 0;
        for (int i = 0; i < 4; i++) {
            const Blob &b = blobs[i];
            float u = (x - b.x) / b.rx, v = (y - b.y) / b.ry;
            float d = u * u + v * v;
            // Each later blob is raised by another 0.3, so where two overlap the maximum usually
            // picks the later one: blob 0 peaks at 1.0 and blob 3 at 1.9.
            if (d < 1)
                h = std::max(h, std::sqrt(1 - d) + i * 0.3f);
        }
        return h;
    };
    return lit_object(
        height,
        [&](int x, int y, Shade &s) {
            if (height((float)x, (float)y) <= 0)
                return false;
            if (day) {
                float weave = ((x + y) % 3 == 0) ? -0.08f : 0.0f;
                s = {EARTH, 0.2f + weave};
            } else {
                bool slat = (x % 4 == 0) || (y % 5 == 0);
                s = {WOOD, slat ? 0.1f : -0.5f};
            }
            return true;
        },
        4.0f, day ? EARTH.first : WOOD.first);
}

BITMAP *make_overlay(int set, int k)
{
    // Axes of the three path directions, as screen angles.
    const float AX_B = std::atan2(32.0f, 49.0f);      // north-west to south-east
    const float AX_C = std::atan2(-32.0f, 49.0f);     // south-west to north-east
    // The path axes point from the centre towards a neighbour, and adding 1.5708, a quarter turn,
    // puts a bridge across one. Angles grow clockwise on screen because y points down, so the
    // south-east axis is positive, about 0.58.
    switch (k) {
    // Bridges lie across a path direction.
    case 0: return bridge(set, 0.0f);
    case 1: return bridge(set, AX_B + 1.5708f);
    case 2: return bridge(set, AX_C + 1.5708f);
    // Tunnels open along a path direction.
    case 3: return tunnel(set, 1.5708f, 11);  // north-south
    case 4: return tunnel(set, AX_B, 12);
    case 5: return tunnel(set, AX_C, 13);
    case 6: return tree(set, 21, 26);
    case 7: return tree(set, 22, 18);
    case 8: return crates(5);
    case 9: return barrel_stack();
    case 10: return post(set);
    case 11: return round_thing(set);
    case 12: return tree(set, 23, 12);
    case 13: return coil(set);
    default: return sacks(set);
    }
}

// ---- barrels ----

const int BAR_SIZE = 20;

// A barrel lying with its axis across the direction of travel `ang`.
BITMAP *barrel(float ang)
{
    BITMAP *b = blank(BAR_SIZE, BAR_SIZE);
    // Gives 9.5, between the two middle pixels, so the barrel is symmetrical in a box of even
    // size.
    float c = (BAR_SIZE - 1) / 2.0f;
    float tx = std::cos(ang), ty = std::sin(ang);  // travel
    float ax = -ty, ay = tx;                         // axis
    for (int y = 0; y < BAR_SIZE; y++)
        for (int x = 0; x < BAR_SIZE; x++) {
            float dx = x - c, dy = y - c;
            float u = dx * ax + dy * ay;      // along the axis, -8..8
            float v = dx * tx + dy * ty;      // across: the round, -7..7
            // Half thickness of the barrel at this point of its axis: 7.4 in the middle, 6.6 at
            // the ends.
            float bul = 6.6f + 0.8f * (1 - (u / 8) * (u / 8));
            if (std::fabs(u) > 8.0f || std::fabs(v) > bul)
                continue;
            float vn = v / bul;
            float nz = std::sqrt(std::max(0.0f, 1 - vn * vn));
            // Light from the upper left, on the round only.
            float lx = -0.5f, ly = -0.6f, lz = 0.62f;
            // The surface normal is turned into screen directions before it meets the light. The
            // highlight therefore stays at the upper left for each travel direction, which
            // rotating one finished picture would not achieve.
            float d = (vn * tx) * lx + (vn * ty) * ly + nz * lz;
            float t = 0.15f + 0.85f * clamp01(d);
            float au = std::fabs(u);
            int col;
            // Gives a hoop on each side of the middle and one at each end, both by the distance
            // along the axis.
            if ((au > 4.2f && au < 5.6f) || au > 7.2f)
                col = ramp_at(BAR_IRON, t, x, y);
            else {
                // Staves along the axis.
                float st = std::fmod(vn * 3.5f + 10.0f, 1.0f);
                // `st` is the position within a stave: vn covers 2 units, times 3.5 makes seven
                // staves across the visible round, each starting with a dark seam.
                col = ramp_at(BAR_WOOD, t - (st < 0.15f ? 0.3f : 0.0f), x, y);
            }
            b->line[y][x] = col;
        }
    outline(b, BAR_WOOD.first);
    return b;
}

// Frame f (0..7) of a barrel bursting: staves fly apart, beer sprays out
// and the foam fades.
BITMAP *burst(int f)
{
    BITMAP *b = blank(BAR_SIZE, BAR_SIZE);
    float c = (BAR_SIZE - 1) / 2.0f;
    // A fixed seed makes frames 0 to 4 draw the same numbers, so each blob keeps its direction and
    // only moves outwards. From frame 5 the fading test takes one more number per blob, so the
    // positions are drawn differently.
    Rng rng{777};
    float spread = 3.0f + f * 1.0f;
    // Clips to the box, because foam, staves and hoops can all be thrown past its border in the
    // later frames.
    auto put = [&](int x, int y, int colour) {
        if (x >= 0 && y >= 0 && x < BAR_SIZE && y < BAR_SIZE)
            b->line[y][x] = colour;
    };
    // Foam: blobs that swell, then thin out.
    for (int i = 0; i < 26; i++) {
        float a = rng_float(rng) * 6.2832f, d = rng_float(rng);
        float rr = spread * (0.2f + 0.8f * d);
        int x = (int)std::lround(c + std::cos(a) * rr), y = (int)std::lround(c + std::sin(a) * rr);
        // The share of blobs dropped grows by 0.3 a frame: about 30, 60 and 90 percent in frames
        // 5, 6 and 7.
        if (f >= 5 && rng_float(rng) < (f - 4) * 0.3f)
            continue;
        // Stays within 0 to 3 because BAR_FOAM has only four entries. A higher sum would spill
        // into the text colours that follow.
        int shade = std::min(3, (i % 3) + (f > 3));
        put(x, y, BAR_FOAM.first + shade);
        if (f < 6) {
            put(x + 1, y, BAR_FOAM.first + std::max(0, shade - 1));
            put(x, y + 1, BAR_FOAM.first + std::max(0, shade - 2));
        }
    }
    // Staves flung outwards, turning as they go.
    for (int s = 0; s < 6; s++) {
        float a = s * 1.047f + 0.3f;
        float rr = 1.5f + f * 1.0f;
        float cx = c + std::cos(a) * rr, cy = c + std::sin(a) * rr;
        // Starts at right angles to the direction of flight and turns by 0.35 radians, about 20
        // degrees, per frame.
        float sa = a + 1.5708f + f * 0.35f;
        float len = f < 6 ? 3.5f : 2.0f;
        // Half-pixel steps, so that rounding leaves no holes in a slanting stave.
        for (float k = -len; k <= len; k += 0.5f) {
            int x = (int)std::lround(cx + std::cos(sa) * k), y = (int)std::lround(cy + std::sin(sa) * k);
            put(x, y, BAR_WOOD.first + (k < 0 ? 6 : 3));
        }
    }
    // The radius shrinks from 6.5 to 4.5, and only pixels still at 0 are filled, so the foam and
    // staves already drawn stay in front.
    if (f <= 1)  // the first frames still show the cracked barrel
        for (int y = 0; y < BAR_SIZE; y++)
            for (int x = 0; x < BAR_SIZE; x++)
                if (std::hypot(x - c, y - c) < 6.5f - 2 * f && !b->line[y][x])
                    b->line[y][x] = BAR_WOOD.first + ((x + y) % 3 ? 4 : 1);
    // Iron hoops, bent, roll off.
    for (int k = 0; k < 2; k++) {
        float r = 3.0f + f * 0.9f;
        for (int i = 0; i < 10; i++) {
            // Ten points cover 1.44 radians, so each hoop is an open arc. The two start half a
            // turn apart and rotate a little with each frame.
            float a = k * 3.1416f + i * 0.16f + f * 0.2f;
            put((int)std::lround(c + std::cos(a) * r), (int)std::lround(c + std::sin(a) * r), BAR_IRON.first + 2);
        }
    }
    return b;
}

// ---- interface pieces ----

// An arrow on side `side`, pointing in or out, bright or dim.
BITMAP *arrow(int side, bool in, bool yes)
{
    BITMAP *b = blank(CELL, CELL);
    float dx, dy;
    side_dir(side, dx, dy);
    // Centre of the arrow two thirds of the way to the edge.
    float len = side_len(side);
    float mx = 32 + dx * len * 0.7f, my = 32 + dy * len * 0.7f;
    float px = -dy, py = dx;
    // Flipping the sign of the long axis reverses the arrow without moving its base point (mx,
    // my), so the inward and outward arrows share one shape test.
    float dir = in ? -1.0f : 1.0f;  // along (dx, dy)
    Ramp r = yes ? TRIM : GREY;
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            float a = ((x - mx) * dx + (y - my) * dy) * dir;  // towards the tip
            float p = (x - mx) * px + (y - my) * py;
            // Head: a triangle from a = 0 (base) to a = 8 (tip); shaft behind.
            float half = (8 - a) * 0.85f;
            bool head = a >= 0 && a <= 8 && std::fabs(p) <= half;
            bool shaft = a >= -6 && a < 0 && std::fabs(p) <= 2.5f;
            if (!(head || shaft) || !hex_inside(x, y))
                continue;
            // Bevelled: the half facing the light bright, a ridge down the middle.
            float lx = px * -0.5f + py * -0.6f;  // light along +p
            // True for the half whose sideways direction faces the light. For side 0, px = 1 and
            // lx = -0.5, so negative p, the left half, is bright. From here to the end of the loop
            // body this name hides the parameter `side`.
            float side = (p * lx > 0) ? 1.0f : 0.0f;
            float ridge = std::fabs(p) < 0.8f ? 0.15f : 0.0f;
            float t = yes ? 0.55f + 0.35f * side + ridge : 0.2f + 0.2f * side + ridge * 0.5f;
            b->line[y][x] = ramp_at(r, t, x, y);
        }
    outline(b, yes ? SLOT.first : SLOT.first + 1);
    return b;
}

BITMAP *hex_outline(Ramp r)
{
    BITMAP *b = blank(CELL, CELL);
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            if (!hex_inside(x, y))
                continue;
            // Distance in pixels to the outside, up to 3.
            int d = 3;
            for (int k = 1; k <= 3 && d == 3; k++)
                for (int j = -k; j <= k; j++)
                    for (int i = -k; i <= k; i++)
                        if (std::abs(i) + std::abs(j) <= k && !hex_inside(x + i, y + j)) {
                            // The rings are searched from k = 1 outwards and the outer loop stops
                            // after the first hit, so d is the number of steps to the outside less
                            // one: 0 on the border, 1 and 2 behind it. hex_inside is asked about
                            // points up to 3 pixels outside the box here.
                            d = std::min(d, k - 1);
                        }
            if (d >= 3)
                continue;
            static const float shade[3] = {0.95f, 0.7f, 0.35f};
            b->line[y][x] = ramp_at(r, shade[d], x, y);
        }
    return b;
}

BITMAP *pointer(bool locked)
{
    BITMAP *b = blank(22, 26);
    // Seven corner points as x, y pairs, starting at the tip (3, 3). The polygon is filled with
    // colour 1 merely as a marker, and the loop below repaints whatever is not zero.
    int pts[] = {3, 3, 3, 19, 7, 15, 10, 22, 13, 21, 10, 14, 15, 14};
    polygon(b, 7, pts, 1);
    for (int y = 0; y < 26; y++)
        for (int x = 0; x < 22; x++)
            if (b->line[y][x]) {
                float t = 0.95f - (x + y) * 0.03f;
                b->line[y][x] = ramp_at(locked ? PTR_RED : PTR, t, x, y);
            }
    // Drawn over the shaded arrow but before the outline, so that arrow and lock get one common
    // border.
    if (locked) {
        // A padlock beside the arrow.
        for (int y = 13; y < 21; y++)
            for (int x = 12; x < 21; x++)
                b->line[y][x] = ramp_at(PTR, y == 13 ? 1.0f : 0.6f - (x - 12) * 0.04f, x, y);
        for (int x = 14; x < 19; x++)
            b->line[9][x] = PTR.first + 2;
        for (int y = 9; y < 13; y++) {
            // The left leg of the shackle is a shade brighter than the right one. Both start at
            // row 9 and so overwrite the ends of the bar drawn just before.
            b->line[y][14] = PTR.first + 2;
            b->line[y][18] = PTR.first + 1;
        }
        b->line[16][16] = PTR_EDGE;
        b->line[17][16] = PTR_EDGE;
    }
    outline(b, PTR_EDGE);
    return b;
}

const int PANEL_W = 168, PANEL_H = 56;

BITMAP *panel(int set, const char *caption)
{
    bool day = set == 1;
    BITMAP *b = blank(PANEL_W, PANEL_H);
    // Folding x and y to the nearer edge lets one corner test serve all four. Only the 5 by 5
    // corner squares are rounded: (0, 0) is 7.07 from the arc's centre and is cut, (1, 2) is
    // exactly 5 away and stays.
    auto inside = [&](int x, int y) {
        // Rounded corners.
        int cx = std::min(x, PANEL_W - 1 - x), cy = std::min(y, PANEL_H - 1 - y);
        if (cx < 5 && cy < 5)
            return std::hypot(5 - cx, 5 - cy) <= 5.2f;
        return true;
    };
    for (int y = 0; y < PANEL_H; y++)
        for (int x = 0; x < PANEL_W; x++) {
            if (!inside(x, y))
                continue;
            int e = std::min({x, y, PANEL_W - 1 - x, PANEL_H - 1 - y});
            int c;
            if (e < 4) {
                // Brass frame, bevelled: light top-left, dark bottom-right.
                bool ul = (x < PANEL_W - 1 - x && x == e) || (y < PANEL_H - 1 - y && y == e);
                // The lit edges fade inwards from 0.9 to 0.54 while the shaded ones rise from 0.2
                // to 0.5, so the two nearly meet at the inner side of the frame.
                float t = ul ? 0.9f - e * 0.12f : 0.2f + e * 0.1f;
                c = ramp_at(TRIM, t, x, y);
            } else {
                // By day the noise is stretched along x into wood grain, with a dark groove every
                // 9 rows from row 4. At night it is even in both directions, like plain metal.
                float g = day ? hex_noise(x * 0.3f, y * 3.0f, 4, 90) : hex_noise(x, y, 6, 91);
                float t = 0.45f + (g - 0.5f) * 0.4f + (day && (y - 4) % 9 == 0 ? -0.3f : 0);
                c = ramp_at(PANEL, t, x, y);
            }
            b->line[y][x] = c;
        }
    // Rivets.
    for (int x : {8, PANEL_W - 9})
        for (int y : {8, PANEL_H - 9}) {
            b->line[y][x] = TRIM.first + 7;
            b->line[y + 1][x + 1] = TRIM.first;
            b->line[y][x + 1] = TRIM.first + 3;
            b->line[y + 1][x] = TRIM.first + 3;
        }
    // The slot the score is written into (rows 26-50), sunk.
    for (int y = 26; y < 51; y++)
        for (int x = 14; x < PANEL_W - 14; x++) {
            bool top = y == 26 || x == 14, bottom = y == 50 || x == PANEL_W - 15;
            // `top` is tested first, so the corners shared by both edges go dark. A dark upper
            // left and a bright lower right are the reverse of the frame, which makes the slot
            // look sunk.
            int c = top ? SLOT.first : bottom ? TRIM.first + 5 : ramp_at(SLOT, 0.3f + (y - 27) * 0.02f, x, y);
            b->line[y][x] = c;
        }
    // Caption, engraved.
    Coverage cv = text_coverage(day ? DEJAVU_SERIF_BOLD : DEJAVU_SANS_BOLD, 15, caption);
    // Centred by the inked width. The writes below are not clipped, so a caption must fit the
    // panel and end above the slot at row 26.
    int tx = (PANEL_W - cv.ink.w) / 2, ty = 6;
    for (int y = 0; y < cv.ink.h; y++)
        for (int x = 0; x < cv.ink.w; x++)
            if (cv.ink.v[y * cv.ink.w + x] >= 0.5f) {
                // The shadow goes one pixel right and down, onto a place the scan visits later. If
                // that place belongs to a letter, its own bright colour then replaces the shadow,
                // so one pass is enough.
                b->line[ty + y + 1][tx + x + 1] = PANEL.first;
                b->line[ty + y][tx + x] = ramp_at(TRIM, 0.9f - y * 0.03f, tx + x, ty + y);
            }
    return b;
}

BITMAP *clock_face(int set)
{
    (void)set;
    BITMAP *b = blank(CELL, CELL);
    // Recorded area of the clock: (12, 10) to (51, 53); stay well inside it.
    for (int y = 10; y < 54; y++)
        for (int x = 12; x < 52; x++) {
            float r = std::hypot(x - 32.0f, y - 32.0f);
            // Zero means nothing is drawn here. The crown may replace it further down, and the
            // final test then skips what is still empty.
            int c = 0;
            if (r <= 9.5f)
                c = ramp_at(SLOT, 0.4f, x, y);                 // dark dial under the sector
            else if (r <= 10.5f)
                c = ramp_at(GREY, 0.75f, x, y);                // bright ring
            else if (r <= 13.5f) {
                float a = std::atan2(y - 32.0f, x - 32.0f);
                float l = 0.5f - 0.45f * std::cos(a + 2.3f);   // brass bezel lit from the upper left
                c = ramp_at(TRIM, l, x, y);
            } else if (r <= 14.5f)
                c = SLOT.first;
            // The crown on top.
            if (y >= 14 && y < 18 && x >= 30 && x <= 33)
                c = ramp_at(TRIM, x < 32 ? 0.9f : 0.4f, x, y);
            if (y >= 12 && y < 14 && x >= 29 && x <= 34)
                c = ramp_at(TRIM, 0.6f, x, y);
            if (c)
                b->line[y][x] = c;
        }
    // Hour ticks on the ring.
    for (int h = 0; h < 12; h++) {
        float a = h * 3.14159f / 6;
        // Radius 12 puts the marks in the middle of the brass bezel, between 10.5 and 13.5. Hour 0
        // lands on (32, 20) at the top and hour 3 on (44, 32) at the right.
        int x = (int)std::lround(32 + std::sin(a) * 12), y = (int)std::lround(32 - std::cos(a) * 12);
        b->line[y][x] = SLOT.first;
    }
    return b;
}

// The typefaces are paired the other way round from the panel caption: sans figures go with the
// serif caption by day, and serif figures with the sans caption at night.
BITMAP *set_font(int set)
{
    FontStyle day{DEJAVU_SANS_BOLD, 16, TEXT.first, TEXT.count, TEXT_EDGE, -1};
    FontStyle night{DEJAVU_SERIF_BOLD, 16, TEXT.first, TEXT.count, TEXT_EDGE, -1};
    return font_grid(set == 1 ? day : night);
}

// Returns the buffer it was given, so the text lasts only until the next call with it. The callers
// hand it straight to `add`, whose std::string parameter makes a copy. The longest name, such as
// ARROUTN000, needs 11 of the 32 bytes.
const char *name3(char *buf, const char *prefix, int n)
{
    std::sprintf(buf, "%s%03d", prefix, n);
    return buf;
}

}  // namespace

// Fills `pal` and returns the objects in a fixed order. The bitmaps are created here and not
// freed, so they pass to the caller. The colours themselves travel only through `pal`.
std::vector<TileObject> make_tileset(int set, PALETTE pal)
{
    // Clears the whole palette first, so entries that no ramp covers do not keep colours from an
    // earlier set.
    for (int i = 0; i < 256; i++)
        pal_set(pal, i, 0, 0, 0);
    if (set == 1)
        day_palette(pal);
    else
        night_palette(pal);
    ui_palette(pal);

    std::vector<TileObject> out;
    char buf[32];
    auto add = [&](const char *type, const std::string &name, BITMAP *b) { out.push_back({type, name, b}); };
    // The three loop limits must match the switches in make_back, make_path and make_overlay.
    // Their last picture is the default case, so a larger limit would repeat that picture instead
    // of failing.
    for (int k = 0; k < 16; k++)
        add("RLE", name3(buf, "BACK", k), make_back(set, k));
    for (int k = 0; k < 15; k++)
        add("RLE", name3(buf, "PATH", k), make_path(set, k));
    for (int k = 0; k < 15; k++)
        add("RLE", name3(buf, "OVER", k), make_overlay(set, k));
    // Travel directions on screen: north-south, south-east, north-east.
    add("RLE", "BARA000", barrel(1.5708f));
    add("RLE", "BARB000", barrel(std::atan2(32.0f, 49.0f)));
    add("RLE", "BARC000", barrel(std::atan2(-32.0f, 49.0f)));
    for (int f = 0; f < 8; f++)
        add("RLE", name3(buf, "BARX", f), burst(f));
    for (int s = 0; s < 6; s++) {
        // Four arrows per side: the N names get the dim grey version and the Y names the bright
        // one, for each of the two directions.
        add("RLE", name3(buf, "ARRINN", s), arrow(s, true, false));
        add("RLE", name3(buf, "ARRINY", s), arrow(s, true, true));
        add("RLE", name3(buf, "ARROUTN", s), arrow(s, false, false));
        add("RLE", name3(buf, "ARROUTY", s), arrow(s, false, true));
    }
    add("RLE", "OUTLNO", hex_outline(RED));
    add("RLE", "OUTLYES", hex_outline(GREEN));
    add("RLE", "OUTLSWAP", hex_outline(BLUE));
    add("RLE", "MOUSEPTR1", pointer(false));
    add("RLE", "MOUSEPTR2", pointer(true));
    add("RLE", "PANEL1", panel(set, "SCORE"));
    add("RLE", "TIMER", clock_face(set));
    add("FONT", set == 1 ? "YARD_FONT" : "HARBOUR_FONT", set_font(set));
    // A swatch for the palette object.
    BITMAP *sw = blank(16, 16);
    // Puts each index in its own pixel, 16 to a row: index 200 is at row 12, column 8.
    for (int i = 0; i < 256; i++)
        sw->line[i / 16][i % 16] = i;
    add("PAL", set == 1 ? "YARD_PALETTE" : "HARBOUR_PALETTE", sw);
    return out;
}
