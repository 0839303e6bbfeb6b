// The gravity indicators and the mouse pointer (0 is transparent).
#include <cmath>

#include "tilt_gen.h"

namespace {

const int IND = 96;

float rrect(float px, float py, float x0, float y0, float x1, float y1, float r)
{
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float qx = std::fabs(px - cx) - ((x1 - x0) / 2 - r), qy = std::fabs(py - cy) - ((y1 - y0) / 2 - r);
    float ox = std::fmax(qx, 0.0f), oy = std::fmax(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::fmin(std::fmax(qx, qy), 0.0f) - r;
}

// Distance from p to the segment a-b.
float segment(float px, float py, float ax, float ay, float bx, float by)
{
    float ex = bx - ax, ey = by - ay;
    float t = ((px - ax) * ex + (py - ay) * ey) / (ex * ex + ey * ey);
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(px - ax - t * ex, py - ay - t * ey);
}

// Inside the triangle a, b, c (either winding).
bool in_triangle(float px, float py, float ax, float ay, float bx, float by, float cx, float cy)
{
    float d0 = (px - bx) * (ay - by) - (ax - bx) * (py - by);
    float d1 = (px - cx) * (by - cy) - (bx - cx) * (py - cy);
    float d2 = (px - ax) * (cy - ay) - (cx - ax) * (py - ay);
    bool neg = d0 < 0 || d1 < 0 || d2 < 0, pos = d0 > 0 || d1 > 0 || d2 > 0;
    return !(neg && pos);
}

// The picture for blocks sliding down-left; the right one is its mirror.
int indicator_pixel(float x, float y)
{
    float panel = rrect(x, y, 0.5f, 0.5f, IND - 0.5f, IND - 0.5f, 12);
    if (panel > 0)
        return 0;
    // Arrow from the upper block to the lower-left socket.
    float shaft = segment(x, y, 58, 40, 33, 64);
    bool head = in_triangle(x, y, 20, 77, 24, 54, 43, 73);
    if (head || shaft < 4.5f)
        return C_ORANGE;
    if (shaft < 6.5f || in_triangle(x, y, 17, 80, 22, 50, 47, 75))
        return C_INK;
    // The sliding block at the top right of the arrow.
    float block = rrect(x, y, 50, 10, 78, 38, 5);
    if (block < 0) {
        if (block > -1.5f)
            return C_GOLD_DARK;
        return (x - 50) + (y - 10) < 22 ? C_GOLD : C_GOLD_MID;
    }
    // Two sockets below: the target glows.
    float left = rrect(x, y, 12, 58, 40, 86, 5), right = rrect(x, y, 56, 58, 84, 86, 5);
    if (left < 0)
        return left > -2 ? C_CYAN : C_CYAN_DARK;
    if (right < 0)
        return right > -2 ? C_GREY + 2 : SIGN + 1;
    // Walnut framed in brass, like the sign and the score plate.
    if (panel > -2)
        return BRASS + 10;
    if (panel > -3.5f)
        return SIGN + 1;
    return SIGN + 5 + (int)(3 * (1 - y / IND));
}

}  // namespace

BITMAP *make_gravity_indicator(bool right)
{
    BITMAP *b = create_bitmap_ex(8, IND, IND);
    for (int y = 0; y < IND; y++)
        for (int x = 0; x < IND; x++) {
            int sx = right ? IND - 1 - x : x;
            putpixel(b, x, y, indicator_pixel(sx + 0.5f, y + 0.5f));
        }
    return b;
}

BITMAP *make_pointer()
{
    const int size = 33;
    const float c = 16.5f;
    BITMAP *b = create_bitmap_ex(8, size, size);
    clear_bitmap(b);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            float px = x + 0.5f, py = y + 0.5f;
            float d = std::hypot(px - c, py - c);
            float ax = std::fabs(px - c), ay = std::fabs(py - c);
            bool ring = std::fabs(d - 9.5f) < 1.2f;
            bool tick = (ax < 1.0f && ay > 11.5f && ay < 16) || (ay < 1.0f && ax > 11.5f && ax < 16);
            bool dot = d < 1.6f;
            bool ring_edge = std::fabs(d - 9.5f) < 2.3f;
            bool tick_edge = (ax < 2.1f && ay > 10.5f && ay < 16.6f) ||
                             (ay < 2.1f && ax > 10.5f && ax < 16.6f);
            int v = 0;
            if (dot)
                v = C_ORANGE;
            else if (ring || tick)
                v = C_WHITE;
            else if (ring_edge || tick_edge || d < 2.7f)
                v = C_INK;
            putpixel(b, x, y, v);
        }
    return b;
}
