// The background and the four block shapes.
#include <cmath>
#include <functional>

#include "tiltpile/draw.h"
#include "tilt_gen.h"

using namespace tiltpile;

int clampi(int v, int lo, int hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

float hash01(int x, int y, int seed)
{
    unsigned h = (unsigned)x * 374761393u + (unsigned)y * 668265263u + (unsigned)seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / (float)0x1000000;
}

namespace {

// 4x4 ordered dither threshold in 0..1, so ramps blend without banding.
float bayer(int x, int y)
{
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (m[y & 3][x & 3] + 0.5f) / 16.0f;
}

// A value 0..1 on a ramp of n entries from `first`, dithered at (x, y).
int on_ramp(int first, int n, float v, int x, int y)
{
    float f = v * (n - 1);
    int i = (int)std::floor(f);
    if (f - i > bayer(x, y))
        i++;
    return first + clampi(i, 0, n - 1);
}

// Signed distance to a rounded rectangle (negative inside).
float rounded_rect(float px, float py, float x0, float y0, float x1, float y1, float r)
{
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
    float ox = std::fmax(qx, 0.0f), oy = std::fmax(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::fmin(std::fmax(qx, qy), 0.0f) - r;
}

struct PlayCell {
    int row, column;
};

const PlayCell play_cells[] = {
    {1, 3}, {2, 2}, {2, 3}, {2, 4}, {3, 2}, {3, 3}, {3, 4},
    {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5},
};

int cell_left(const PlayCell &c)
{
    return BOARD_X + CELL * c.column + (CELL / 2) * (c.row % 2);
}

int cell_top(const PlayCell &c)
{
    return BOARD_Y + CELL * c.row;
}

// Distance from (x, y) to the tray under the rows from `first_row` down:
// the union of those cells grown by `grow`.
float tray_distance(float x, float y, float grow, int first_row)
{
    float d = 1e9f;
    for (const PlayCell &c : play_cells) {
        if (c.row < first_row)
            continue;
        float l = cell_left(c), t = cell_top(c);
        d = std::fmin(d, rounded_rect(x, y, l - grow, t - grow, l + CELL + grow, t + CELL + grow,
                                      grow + 4));
    }
    return d;
}

// The rows of cells that lie on the sign; the rows below sit in the tray.
const int SIGN_ROWS_END = 4;

// Union of two distances with a rounded fillet of size k where they meet.
float smooth_union(float a, float b, float k)
{
    float h = std::fmax(k - std::fabs(a - b), 0.0f) / k;
    return std::fmin(a, b) - h * h * k / 4;
}

// The sign hanging from the top edge: a narrow head carrying the title and
// credit lines and a wide body carrying the rules, standing on the tray.
// Negative inside.
float sign_distance(float x, float y)
{
    float head = rounded_rect(x, y, 178, -30, 462, 126, 14);
    float body = rounded_rect(x, y, 112, 98, 528, 266, 14);
    return smooth_union(head, body, 14);
}

void draw_backdrop(BITMAP *b)
{
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            float dx = (x - 320) / 420.0f, dy = (y - 200) / 330.0f;
            float v = 0.62f - 0.55f * (dx * dx + dy * dy);
            // Faint diagonal weave, barely above the dither.
            v += 0.03f * std::sin((x + y) * 0.11f) * std::sin((x - y) * 0.07f);
            v += (hash01(x, y, 7) - 0.5f) * 0.05f;
            // The sign's shadow falls down and to the right.
            float shadow = sign_distance(x - 5 + 0.5f, y - 6 + 0.5f);
            if (shadow < 0)
                v *= 0.45f;
            else if (shadow < 6)
                v *= 0.45f + 0.55f * shadow / 6;
            putpixel(b, x, y, on_ramp(BACKDROP, BACKDROP_N, clampi((int)(v * 1000), 0, 1000) / 1000.0f,
                                      x, y));
        }
}

void bolt(BITMAP *b, int cx, int cy)
{
    for (int y = cy - 3; y <= cy + 3; y++)
        for (int x = cx - 3; x <= cx + 3; x++) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (d > 3.2f)
                continue;
            float lit = 0.75f - 0.25f * ((x - cx) + (y - cy));
            putpixel(b, x, y, on_ramp(BRASS, BRASS_N, d > 2.4f ? 0.1f : lit, x, y));
        }
}

void draw_sign(BITMAP *b)
{
    for (int y = 0; y < 272; y++)
        for (int x = 100; x < 540; x++) {
            float px = x + 0.5f, py = y + 0.5f;
            float d = sign_distance(px, py);
            if (d > 0)
                continue;
            if (d > -4) {
                // Brass rim, lit along its upper-left side.
                float toward = sign_distance(px - 1.5f, py - 1.5f) - d;
                float v = d > -1 ? 0.15f : 0.55f + 0.45f * toward;
                putpixel(b, x, y, on_ramp(BRASS, BRASS_N, v, x, y));
                continue;
            }
            if (d > -9 && d <= -8) {
                putpixel(b, x, y, on_ramp(BRASS, BRASS_N, 0.45f, x, y));  // inlaid line
                continue;
            }
            // Dark walnut: a slow grain along the boards, darker toward the foot.
            float grain = std::sin(py * 0.9f + 3 * std::sin(px * 0.013f + py * 0.05f)) * 0.5f + 0.5f;
            float v = 0.62f - 0.22f * (py / 266) + 0.08f * grain + (hash01(x, y, 17) - 0.5f) * 0.06f;
            // Warm light behind the title, where the next block waits in play.
            float gx = (px - 320) / 96, gy = (py - 22) / 50;
            float glow = 1 - (gx * gx + gy * gy);
            if (glow > 0) {
                float g = glow * glow;
                if (g * 1.4f > bayer(x, y) * 0.9f + 0.1f) {
                    putpixel(b, x, y, on_ramp(GLOW, GLOW_N, 0.35f + 0.65f * g, x, y));
                    continue;
                }
            }
            putpixel(b, x, y, on_ramp(SIGN, SIGN_N, v, x, y));
        }
    bolt(b, 126, 112);
    bolt(b, 513, 112);
    bolt(b, 126, 252);
    bolt(b, 513, 252);
    bolt(b, 192, 12);
    bolt(b, 447, 12);
}

// The cells on the sign are shallow engraved squares, so the rules written
// across them stay readable.
void draw_engraved_cells(BITMAP *b)
{
    for (const PlayCell &c : play_cells) {
        if (c.row >= SIGN_ROWS_END)
            continue;
        int l = cell_left(c), t = cell_top(c);
        for (int y = t; y < t + CELL; y++)
            for (int x = l; x < l + CELL; x++) {
                float px = x + 0.5f, py = y + 0.5f;
                float d = rounded_rect(px, py, l + 3, t + 3, l + CELL - 3, t + CELL - 3, 8);
                if (d > 0 || d < -2)
                    continue;
                float below = rounded_rect(px - 1, py - 1, l + 3, t + 3, l + CELL - 3, t + CELL - 3, 8);
                float v = below > 0 ? 0.95f : 0.05f;  // lit lower-right lip, dark cut
                if (d < -1)
                    v = below > 0 ? 0.8f : 0.2f;
                putpixel(b, x, y, on_ramp(SIGN, SIGN_N, v, x, y));
            }
    }
}

// The tray under the lower rows, bevelled: lit along its upper-left edges.
void draw_tray(BITMAP *b)
{
    const float grow = 9;
    for (int y = 250; y < 420; y++)
        for (int x = 90; x < 510; x++) {
            float d = tray_distance(x + 0.5f, y + 0.5f, grow, SIGN_ROWS_END);
            if (d > 0)
                continue;
            float lit = tray_distance(x + 0.5f - 2, y + 0.5f - 2, grow, SIGN_ROWS_END);
            float shade = tray_distance(x + 0.5f + 2, y + 0.5f + 2, grow, SIGN_ROWS_END);
            float v = 0.42f + 0.08f * (hash01(x, y, 11) - 0.5f);
            if (d > -2)
                v = 0.2f;  // dark rim line
            else if (lit > 0)
                v = 0.95f;
            else if (shade > 0)
                v = 0.12f;
            putpixel(b, x, y, on_ramp(FRAME, FRAME_N, v, x, y));
        }
}

// A recessed socket for each cell in the tray: shadowed at the top-left,
// catching light at the bottom-right rim.
void draw_sockets(BITMAP *b)
{
    for (const PlayCell &c : play_cells) {
        if (c.row < SIGN_ROWS_END)
            continue;
        int l = cell_left(c), t = cell_top(c);
        for (int y = t; y < t + CELL; y++)
            for (int x = l; x < l + CELL; x++) {
                float px = x + 0.5f, py = y + 0.5f;
                float d = rounded_rect(px, py, l + 2, t + 2, l + CELL - 2, t + CELL - 2, 8);
                if (d > 0)
                    continue;
                float v = 0.3f + 0.1f * ((py - t) / CELL);
                float in_tl = rounded_rect(px - 3, py - 3, l + 2, t + 2, l + CELL - 2, t + CELL - 2, 8);
                float in_br = rounded_rect(px + 2, py + 2, l + 2, t + 2, l + CELL - 2, t + CELL - 2, 8);
                if (d > -1.5f)
                    v = 0.05f;
                else if (in_br > 0)
                    v = 0.85f;
                else if (in_tl > 0)
                    v = 0.1f;
                putpixel(b, x, y, on_ramp(SOCKET, SOCKET_N, v, x, y));
            }
    }
}

// The quiet panel under the score texts at the top-left.
void draw_hud_panel(BITMAP *b)
{
    for (int y = 0; y < 112; y++)
        for (int x = 0; x < 168; x++) {
            float d = rounded_rect(x + 0.5f, y + 0.5f, -20, -20, 162, 106, 12);
            if (d > 0)
                continue;
            if (d > -3) {
                float toward = rounded_rect(x - 1.0f, y - 1.0f, -20, -20, 162, 106, 12) - d;
                putpixel(b, x, y, on_ramp(BRASS, BRASS_N, d > -1 ? 0.15f : 0.5f + 0.4f * toward, x, y));
                continue;
            }
            // The same walnut as the sign, a little darker: a nameplate beside it.
            float grain = std::sin(y * 0.9f + 3 * std::sin(x * 0.013f + y * 0.05f)) * 0.5f + 0.5f;
            float v = 0.42f - 0.1f * (y / 106.0f) + 0.06f * grain + (hash01(x, y, 19) - 0.5f) * 0.05f;
            putpixel(b, x, y, on_ramp(SIGN, SIGN_N, v, x, y));
        }
}

// The trough along the bottom where the dust settles: lighter than the
// backdrop, so dust of every colour shows on it.
void draw_floor(BITMAP *b)
{
    for (int y = 404; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            float v;
            int ramp = FLOOR;
            if (y < 406) {
                v = 0.9f;
                ramp = FRAME;
            } else if (y < 408) {
                v = 0.1f;
                ramp = FRAME;
            } else {
                v = 0.8f - 0.45f * (y - 408) / 72.0f + 0.08f * (hash01(x, y, 5) - 0.5f);
            }
            putpixel(b, x, y, on_ramp(ramp, 16, v, x, y));
        }
}

}  // namespace

BITMAP *make_background()
{
    BITMAP *b = create_bitmap_ex(8, 640, 480);
    draw_backdrop(b);
    draw_floor(b);
    draw_tray(b);
    draw_sockets(b);
    draw_sign(b);
    draw_engraved_cells(b);
    draw_hud_panel(b);
    return b;
}

namespace {

struct Vec {
    float x, y, z;
};

Vec normalized(Vec v)
{
    float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}

float dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Shade 1-15 of a surface facing `n`, lit from the upper left; shade 0 is
// kept for the outline.
int lit_shade(Vec n, float gloss)
{
    const Vec light = normalized({-0.55f, -0.7f, 0.75f});
    const Vec half = normalized({light.x, light.y, light.z + 1});
    n = normalized(n);
    float diffuse = std::fmax(0.0f, dot(n, light));
    float shine = std::pow(std::fmax(0.0f, dot(n, half)), 24.0f) * gloss;
    float v = 0.12f + 0.78f * diffuse + 0.5f * shine;
    return clampi((int)std::lround(1 + v * 14), 1, 15);
}

// Inside test and surface normal of a shape at a point of the 64x64 picture.
struct ShapeModel {
    std::function<float(float, float)> distance;  // negative inside
    std::function<Vec(float, float)> normal;
    float gloss;
};

const float MID = 32.0f;

ShapeModel ball()
{
    const float r = 28.5f;
    return {[=](float x, float y) { return std::hypot(x - MID, y - MID) - r; },
            [=](float x, float y) {
                float dx = (x - MID) / r, dy = (y - MID) / r;
                float z2 = 1 - dx * dx - dy * dy;
                return Vec{dx, dy, std::sqrt(std::fmax(z2, 0.02f))};
            },
            1.0f};
}

ShapeModel square()
{
    const float x0 = 5, x1 = 59, r = 7, bevel = 7;
    return {[=](float x, float y) { return rounded_rect(x, y, x0, x0, x1, x1, r); },
            [=](float x, float y) {
                float d = rounded_rect(x, y, x0, x0, x1, x1, r);
                if (d < -bevel)
                    return Vec{(x - MID) / 160, (y - MID) / 160, 1};
                // Outward direction of the nearest edge.
                float gx = rounded_rect(x + 0.5f, y, x0, x0, x1, x1, r) -
                           rounded_rect(x - 0.5f, y, x0, x0, x1, x1, r);
                float gy = rounded_rect(x, y + 0.5f, x0, x0, x1, x1, r) -
                           rounded_rect(x, y - 0.5f, x0, x0, x1, x1, r);
                return Vec{gx * 1.1f, gy * 1.1f, 1};
            },
            0.6f};
}

// Signed distance from (x, y) to the line through a and b, positive on the
// outer side of an edge of a triangle listed clockwise on screen.
float edge_distance(float x, float y, float ax, float ay, float bx, float by, Vec *outward)
{
    float ex = bx - ax, ey = by - ay, l = std::hypot(ex, ey);
    float nx = ey / l, ny = -ex / l;
    if (outward)
        *outward = {nx, ny, 0};
    return (x - ax) * nx + (y - ay) * ny;
}

ShapeModel triangle()
{
    // Clockwise in screen coordinates: apex, lower right, lower left.
    const float ax = 32, ay = 4, bx = 60, by = 57, cx = 4, cy = 57;
    auto edges = [=](float x, float y, Vec *n) {
        Vec n0, n1, n2;
        float d0 = edge_distance(x, y, ax, ay, bx, by, &n0);
        float d1 = edge_distance(x, y, bx, by, cx, cy, &n1);
        float d2 = edge_distance(x, y, cx, cy, ax, ay, &n2);
        float d = d0;
        Vec best = n0;
        if (d1 > d) {
            d = d1;
            best = n1;
        }
        if (d2 > d) {
            d = d2;
            best = n2;
        }
        if (n)
            *n = best;
        return d;
    };
    return {[=](float x, float y) { return edges(x, y, nullptr); },
            [=](float x, float y) {
                Vec n;
                float d = edges(x, y, &n);
                // Faces steepen toward the rim, like a rounded pyramid.
                float slope = 0.8f + 0.7f * std::fmax(0.0f, 1 + d / 9);
                return Vec{n.x * slope, n.y * slope, 1};
            },
            0.5f};
}

ShapeModel diamond()
{
    const float r = 29.5f, table = 10.5f;
    return {[=](float x, float y) { return (std::fabs(x - MID) + std::fabs(y - MID) - r) / 1.414f; },
            [=](float x, float y) {
                float dx = x - MID, dy = y - MID;
                if (std::fabs(dx) + std::fabs(dy) < table)
                    return Vec{0, 0, 1};
                float sx = dx < 0 ? -1.0f : 1.0f, sy = dy < 0 ? -1.0f : 1.0f;
                bool wide = std::fabs(dx) > std::fabs(dy);
                return Vec{sx * (wide ? 1.0f : 0.45f), sy * (wide ? 0.45f : 1.0f), 1.1f};
            },
            1.0f};
}

}  // namespace

BITMAP *make_shape(int shape)
{
    ShapeModel m = shape == 0 ? ball() : shape == 1 ? square() : shape == 2 ? triangle() : diamond();
    BITMAP *b = create_bitmap_ex(8, 64, 64);
    clear_bitmap(b);
    // Coverage from 4x4 samples decides which pixels belong to the shape.
    bool inside[64][64];
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            int hits = 0;
            for (int sy = 0; sy < 4; sy++)
                for (int sx = 0; sx < 4; sx++)
                    hits += m.distance(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4) < 0;
            inside[y][x] = hits >= 8;
        }
    auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < 64 && y < 64 && inside[y][x]; };
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            if (!inside[y][x])
                continue;
            bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            int s = edge ? 0 : lit_shade(m.normal(x + 0.5f, y + 0.5f), m.gloss);
            putpixel(b, x, y, SHADE + s);
        }
    return b;
}
