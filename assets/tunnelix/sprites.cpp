#include "sprites.h"

#include <cmath>

#include "molepal.h"

namespace {

const float PI = 3.14159265f;

// Draws a pattern of rows: '.' nothing, 'X' `edge`, other letters through `fill`.
void pattern(BITMAP *b, const char *const *rows, int n, int edge, Ramp fill)
{
    for (int y = 0; y < n; y++)
        for (int x = 0; rows[y][x]; x++) {
            char c = rows[y][x];
            if (c == 'X')
                putpixel(b, x, y, edge);
            else if (c != '.') {
                // Lit from the upper left: light along the left edge, darker down and right.
                float t = 1.0f - 0.045f * (x + y) + (x <= 2 ? 0.15f : 0.0f);
                putpixel(b, x, y, ramp_at(fill, t, x, y));
            }
        }
}

}  // namespace

void draw_blobs(BITMAP *bmp, const std::vector<Blob> &blobs, float relief, float grain, uint32_t seed)
{
    int w = bmp->w, h = bmp->h;
    Field height = field_make(w, h, -1.0f);
    std::vector<int> owner((size_t)w * h, -1);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            float px = x + 0.5f, py = y + 0.5f;
            for (int i = 0; i < (int)blobs.size(); i++) {
                const Blob &b = blobs[i];
                float c = std::cos(b.angle), s = std::sin(b.angle);
                float dx = px - b.cx, dy = py - b.cy;
                float u = (dx * c + dy * s) / b.rx, v = (-dx * s + dy * c) / b.ry;
                float d2 = u * u + v * v;
                if (d2 >= 1)
                    continue;
                float z = b.base + b.top * std::sqrt(1 - d2);
                if (z > field_at(height, x, y)) {
                    field_at(height, x, y) = z;
                    owner[(size_t)y * w + x] = i;
                }
            }
        }
    // Outside the shapes the height falls to the floor, so rims shade.
    Field lift = height;
    for (float &v : lift.v)
        if (v < 0)
            v = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int i = owner[(size_t)y * w + x];
            if (i < 0)
                continue;
            const Blob &b = blobs[i];
            float t = lit(lift, x, y, relief, false);
            float n = grain * (fbm_tile(x * 4.0f, y * 1.3f, 256, 32, 2, seed) - 0.5f);
            putpixel(bmp, x, y, ramp_at(b.ramp, b.lo + (b.hi - b.lo) * (t + n), x, y));
        }
}

BITMAP *make_mole(int stride)
{
    BITMAP *b = create_bitmap_ex(8, MOLE_W, MOLE_H);
    clear_to_color(b, 0);
    const float cx = 14, cy = 22;
    const float s = (float)stride;
    // A diagonal gait: a front paw reaches ahead while the hind foot of the
    // other side steps ahead with it; the body bends toward the reaching paw
    // and the tail swings the other way. Steps are a few pixels long so the
    // walk still reads on a 28x44 mole turned at any angle.
    auto front_shift = [](float forward) { return forward > 0 ? -3.6f : forward < 0 ? 4.2f : 0.0f; };
    auto hind_shift = [](float forward) { return forward > 0 ? -2.6f : forward < 0 ? 2.6f : 0.0f; };
    float front_y[2], front_x[2];
    std::vector<Blob> parts;
    // Paws and feet first: the body covers their roots.
    for (int side = -1; side <= 1; side += 2) {
        float forward = side == -1 ? -s : s;  // this front paw's reach
        int k = side < 0 ? 0 : 1;
        front_x[k] = cx + side * (9.2f - (forward > 0 ? 0.6f : forward < 0 ? 1.6f : 0.0f));
        front_y[k] = cy - 7.0f + front_shift(forward);
        parts.push_back({front_x[k], front_y[k], 4.2f, 3.2f, side * (0.55f + 0.15f * forward), 0.5f, 1.4f,
                         gp::SKIN, 0.15f, 1.0f});
        // The hind foot of this side moves with the other front paw.
        parts.push_back({cx + side * 6.6f, cy + 11.0f + hind_shift(-forward), 2.6f, 2.2f, side * -0.4f, 0.3f,
                         1.0f, gp::SKIN, 0.1f, 0.9f});
    }
    parts.push_back({cx - 1.8f * s, cy + 15.2f, 1.4f, 2.2f, 0.35f * s, 0.4f, 0.8f, gp::SKIN, 0.2f, 0.9f});  // tail
    float sway = 0.11f * s;
    parts.push_back({cx, cy + 3.5f, 9.6f, 12.4f, sway, 1.0f, 6.0f, gp::FUR, 0.08f, 0.95f});   // body
    float head_x = cx + 1.2f * s;
    parts.push_back({head_x, cy - 8.5f, 5.8f, 7.4f, -sway, 1.0f, 5.4f, gp::FUR, 0.08f, 0.95f});   // head
    parts.push_back({head_x + 0.6f * s, cy - 15.0f, 2.0f, 3.0f, 0.0f, 4.8f, 1.6f, gp::SKIN, 0.25f, 1.0f});  // snout
    draw_blobs(b, parts, 1.5f, 0.22f, 90 + stride);

    // Claws: three short ivory strokes ahead of each front paw.
    for (int side = -1; side <= 1; side += 2) {
        int k = side < 0 ? 0 : 1;
        float px = front_x[k], py = front_y[k];
        for (int j = -1; j <= 1; j++) {
            float a = -PI / 2 + side * (0.75f + 0.38f * j);
            float ex = std::cos(a), ey = std::sin(a);
            for (int r = 3; r <= 5; r++)
                putpixel(b, (int)(px + ex * r + 0.5f * j * ey), (int)(py + ey * r - 0.5f * j * ex),
                         gp::IVORY.first + (r < 5 ? 1 : 2));
        }
    }
    // Tiny eyes and nostrils, moving with the head.
    int hx = (int)std::lround(head_x - cx);
    putpixel(b, 11 + hx, 11, gp::FUR.first);
    putpixel(b, 16 + hx, 11, gp::FUR.first);
    int nx = (int)std::lround(head_x + 0.6f * s - cx);
    putpixel(b, 13 + nx, 5, gp::SKIN.first);
    putpixel(b, 14 + nx, 5, gp::SKIN.first);
    outline(b, gp::FUR.first);
    // The program turns the picture about its centre inside a square it
    // saves: nothing may lie further out than that square allows.
    for (int y = 0; y < MOLE_H; y++)
        for (int x = 0; x < MOLE_W; x++) {
            float dx = x + 0.5f - MOLE_W / 2.0f, dy = y + 0.5f - MOLE_H / 2.0f;
            if (dx * dx + dy * dy > (MOLE_RADIUS - 0.5f) * (MOLE_RADIUS - 0.5f))
                putpixel(b, x, y, 0);
        }
    return b;
}

BITMAP *make_obstacle()
{
    const int S = 64;
    BITMAP *b = create_bitmap_ex(8, S, S);
    clear_to_color(b, 0);
    const float cx = 31, cy = 30;
    Field h = field_make(S, S);
    Field inside = field_make(S, S);
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++) {
            float dx = x + 0.5f - cx, dy = (y + 0.5f - cy) * 1.12f;
            float a = std::atan2(dy, dx);
            float r = 23.0f + 4.0f * (noise_tile((a + PI) / (2 * PI) * 6, 0.5f, 6, 201) - 0.5f) * 2;
            float d = std::sqrt(dx * dx + dy * dy) / r;
            if (d >= 1)
                continue;
            field_at(inside, x, y) = 1;
            field_at(h, x, y) = 14.0f * std::sqrt(1 - d * d) + 3.5f * fbm_tile(x, y, S, 4, 3, 202);
        }
    // Shadow: half the pixels darkened down and to the right, read as shade on any soil.
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++)
            if (field_clamp(inside, x - 5, y - 4) > 0 && !field_at(inside, x, y) && ((x + y) & 1))
                putpixel(b, x, y, gp::GREY.first);
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++) {
            if (!field_at(inside, x, y))
                continue;
            float t = lit(h, x, y, 0.55f, false);
            float crack = std::fabs(fbm_tile(x, y, S, 4, 2, 203) - 0.5f);
            float moss = fbm_tile(x, y, S, 8, 2, 204);
            int c = ramp_at(gp::STONE, 0.1f + 0.95f * t, x, y);
            if (crack < 0.018f && t > 0.15f)
                c = gp::STONE.first + 1;
            else if (moss > 0.62f && t > 0.55f && y < cy)
                c = ramp_at(gp::GREEN, 0.35f + 0.4f * t, x, y);
            putpixel(b, x, y, c);
        }
    outline(b, gp::STONE.first);
    return b;
}

BITMAP *make_game_pointer()
{
    static const char *const rows[] = {
        "X...........",
        "XX..........",
        "XWX.........",
        "XWWX........",
        "XWWWX.......",
        "XWWWWX......",
        "XWWWWWX.....",
        "XWWWWWWX....",
        "XWWWWWWWX...",
        "XWWWWWWWWX..",
        "XWWWWWWWWWX.",
        "XWWWWWWXXXXX",
        "XWWWXWWX....",
        "XWWXXWWWX...",
        "XWX..XWWX...",
        "XX...XWWWX..",
        "X.....XWWX..",
        "......XWWX..",
        ".......XX...",
    };
    BITMAP *b = create_bitmap_ex(8, 12, 19);
    clear_to_color(b, 0);
    pattern(b, rows, 19, gp::GREY.first, Ramp{gp::GREY.first + 6, 4});
    return b;
}

BITMAP *make_menu_pointer()
{
    static const char *const rows[] = {
        "X.............",
        "XX............",
        "XGX...........",
        "XGGX..........",
        "XGGGX.........",
        "XGGGGX........",
        "XGGGGGX.......",
        "XGGGGGGX......",
        "XGGGGGGGX.....",
        "XGGGGGGGGX....",
        "XGGGGGGGGGX...",
        "XGGGGGGGGGGX..",
        "XGGGGGGGGGGGX.",
        "XGGGGGGXXXXXXX",
        "XGGGXGGGX.....",
        "XGGXXGGGX.....",
        "XGX..XGGGX....",
        "XX...XGGGX....",
        "X.....XGGGX...",
        "......XGGGX...",
        ".......XXX....",
    };
    BITMAP *b = create_bitmap_ex(8, 14, 21);
    clear_to_color(b, 0);
    pattern(b, rows, 21, tp::DARK.first, Ramp{tp::FACE.first + 6, 14});
    return b;
}
