#include "panels.h"

#include <cmath>
#include <vector>

#include "fontgen.h"
#include "glyphs.h"
#include "molepal.h"
#include "sprites.h"

namespace {

// Planks of wood running across, lit at the panel's outer bevel. (ox, oy)
// shifts the boards, so a picture placed beside a panel continues its planks.
void wood(BITMAP *b, int ox = 0, int oy = 0)
{
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            int plank = (y + oy) / 12;
            float grain = fbm_tile((x + ox) * 0.25f + plank * 40, (y + oy) * 2.0f, 256, 16, 3, 301 + plank);
            float t = 0.35f + 0.45f * grain;
            if ((y + oy) % 12 == 0)
                t = 0.12f;  // seam between planks
            else if ((y + oy) % 12 == 1)
                t += 0.15f;
            putpixel(b, x, y, ramp_at(gp::BARK, t, x, y));
        }
}

void bevel(BITMAP *b, int x0, int y0, int x1, int y1, int light, int dark)
{
    hline(b, x0, y0, x1, light);
    vline(b, x0, y0, y1, light);
    hline(b, x0, y1, x1, dark);
    vline(b, x1, y0, y1, dark);
}

// A sunken area: dark inside, shadowed along its top and left inner edges.
void well(BITMAP *b, int x0, int y0, int x1, int y1, Ramp r, float lo, float hi)
{
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            float t = lo + (hi - lo) * fbm_tile(x, y, 128, 16, 2, 311);
            if (y <= y0 + 1 || x <= x0 + 1)
                t = lo * 0.5f;
            putpixel(b, x, y, ramp_at(r, t, x, y));
        }
}

void rivet(BITMAP *b, int x, int y)
{
    putpixel(b, x, y, gp::GOLD.first + 5);
    putpixel(b, x + 1, y, gp::GOLD.first + 3);
    putpixel(b, x, y + 1, gp::GOLD.first + 3);
    putpixel(b, x + 1, y + 1, gp::GOLD.first + 1);
    putpixel(b, x + 2, y + 1, gp::BARK.first);
    putpixel(b, x + 1, y + 2, gp::BARK.first);
    putpixel(b, x + 2, y + 2, gp::BARK.first);
}

// Gold lettering with a dark shadow, baked into the wood.
void caption(BITMAP *b, const char *text, int x, int y, int size)
{
    Coverage c = text_coverage(DEJAVU_SANS_BOLD, size, text);
    for (int pass = 0; pass < 2; pass++)
        for (int j = 0; j < c.ink.h; j++)
            for (int i = 0; i < c.ink.w; i++) {
                if (c.ink.v[j * c.ink.w + i] < 0.5f)
                    continue;
                if (pass == 0)
                    putpixel(b, x + i + 1, y + j + 1, gp::BARK.first);
                else
                    putpixel(b, x + i, y + j,
                             ramp_at(gp::GOLD, 0.95f - 0.6f * j / c.ink.h, x + i, y + j));
            }
}

// A gold paw print, toes up; `turn` 1 tilts the toes to the right, -1 left.
void paw_print(BITMAP *b, int px, int py, int turn)
{
    circlefill(b, px, py + 1, 2, gp::GOLD.first + 2);
    putpixel(b, px - 3 + turn, py - 2, gp::GOLD.first + 3);
    putpixel(b, px - 1 + turn, py - 3, gp::GOLD.first + 3);
    putpixel(b, px + 1 + turn, py - 3, gp::GOLD.first + 3);
    putpixel(b, px + 3 + turn, py - 2, gp::GOLD.first + 3);
}

// The trim along an edge that faces the ground: a gold line inside a dark one.
void ground_edge_h(BITMAP *b, int y, int x0, int x1, int step)
{
    hline(b, x0, y, x1, gp::BARK.first);
    hline(b, x0, y - step, x1, gp::GOLD.first + 3);
    hline(b, x0, y - 2 * step, x1, gp::BARK.first + 1);
}

void ground_edge_v(BITMAP *b, int x, int y0, int y1, int step)
{
    vline(b, x, y0, y1, gp::BARK.first);
    vline(b, x - step, y0, y1, gp::GOLD.first + 3);
    vline(b, x - 2 * step, y0, y1, gp::BARK.first + 1);
}

// A trail of paw prints walking left to right across a strip.
void paw_trail(BITMAP *b, int x0, int x1, int y)
{
    int i = 0;
    for (int x = x0; x <= x1; x += 14, i++)
        paw_print(b, x, y + (i % 2 ? -4 : 3), 1);
}

}  // namespace

BITMAP *make_queue_panel()
{
    BITMAP *b = create_bitmap_ex(8, PANEL_W, PANEL_H);
    wood(b);
    // The well the pieces slide along.
    well(b, 0, 2, PANEL_W - 1, 35, gp::DUG, 0.15f, 0.45f);
    // The slot of the next piece, framed in gold.
    hline(b, 94, 2, PANEL_W - 1, gp::GOLD.first + 4);
    hline(b, 94, 35, PANEL_W - 1, gp::GOLD.first + 2);
    vline(b, 94, 2, 35, gp::GOLD.first + 3);
    for (int y = 4; y <= 33; y++)
        for (int x = 97; x <= 126; x++)
            if (((x + y) & 3) == 0)
                putpixel(b, x, y, gp::DUG.first + 5);
    hline(b, 0, 0, PANEL_W - 1, gp::BARK.first + 5);
    hline(b, 0, 1, PANEL_W - 1, gp::BARK.first + 3);
    // The plate that carries "Left: %d".
    well(b, 4, 36, 84, 46, gp::GREY, 0.02f, 0.12f);
    bevel(b, 3, 35, 85, 47, gp::BARK.first, gp::GOLD.first + 3);
    rivet(b, 91, 39);
    rivet(b, 121, 39);
    hline(b, 0, PANEL_H - 1, PANEL_W - 1, gp::BARK.first);
    vline(b, PANEL_W - 1, 36, PANEL_H - 1, gp::BARK.first);
    // A small paw print between the rivets.
    paw_print(b, 107, 41, 0);
    return b;
}

BITMAP *make_score_panel()
{
    BITMAP *b = create_bitmap_ex(8, PANEL_W, PANEL_H);
    wood(b);
    bevel(b, 0, 0, PANEL_W - 1, PANEL_H - 1, gp::BARK.first + 5, gp::BARK.first);
    caption(b, "SCORE", 10, 7, 13);
    // Gold frame around the box the program fills at (6, 23)-(59, 37).
    rect(b, 4, 21, 61, 39, gp::GOLD.first + 3);
    rect(b, 5, 22, 60, 38, gp::BARK.first);
    hline(b, 4, 21, 61, gp::GOLD.first + 5);
    rectfill(b, 6, 23, 59, 37, gp::RED.first);
    // Emblem: a mole peeping out of its hole.
    std::vector<Blob> emblem;
    emblem.push_back({94, 38, 20, 6, 0, 0.0f, 1.5f, gp::EARTH, 0.1f, 0.9f});   // mound
    emblem.push_back({94, 37, 14, 4, 0, 1.6f, 0.1f, gp::DUG, 0.0f, 0.15f});    // hole
    emblem.push_back({94, 26, 10, 11, 0, 1.0f, 6.0f, gp::FUR, 0.05f, 1.05f});  // head
    emblem.push_back({94, 30, 3.5f, 3.0f, 0, 6.5f, 1.5f, gp::SKIN, 0.2f, 1.0f}); // snout
    emblem.push_back({83, 35, 4.5f, 2.8f, -0.3f, 6.5f, 1.0f, gp::SKIN, 0.15f, 1.0f}); // paws
    emblem.push_back({105, 35, 4.5f, 2.8f, 0.3f, 6.5f, 1.0f, gp::SKIN, 0.15f, 1.0f});
    BITMAP *e = create_bitmap_ex(8, PANEL_W, PANEL_H);
    clear_to_color(e, 0);
    draw_blobs(e, emblem, 0.8f, 0.2f, 321);
    // Only what lies above the mound's middle line is the mole; clip the head there.
    for (int y = 37; y < PANEL_H; y++)
        for (int x = 80; x < 109; x++)
            if (getpixel(e, x, y) >= gp::FUR.first && getpixel(e, x, y) < gp::FUR.first + gp::FUR.count)
                putpixel(e, x, y, gp::DUG.first);
    putpixel(e, 90, 24, gp::FUR.first);
    putpixel(e, 98, 24, gp::FUR.first);
    putpixel(e, 91, 23, gp::GREY.first + 7);
    putpixel(e, 99, 23, gp::GREY.first + 7);
    outline(e, gp::BARK.first);
    masked_blit(e, b, 0, 0, 0, 0, PANEL_W, PANEL_H);
    destroy_bitmap(e);
    return b;
}

BITMAP *make_top_corner()
{
    BITMAP *b = create_bitmap_ex(8, CORNER_TOP_W, CORNER_TOP_H);
    wood(b);
    // Beside the next piece's slot: an arrow pointing at it and "NEXT".
    caption(b, "NEXT", 130, 6, 8);
    const int ay = 27;
    for (int i = 0; i < 7; i++)
        vline(b, 134 + i, ay - i, ay + i, gp::GOLD.first + 3);
    rectfill(b, 141, ay - 2, 152, ay + 2, gp::GOLD.first + 3);
    hline(b, 134, ay, 152, gp::GOLD.first + 5);
    // Below the panel, a mole's tracks lead off toward the ground.
    paw_trail(b, 14, 140, 65);
    rivet(b, 4, 52);
    rivet(b, 4, 74);
    ground_edge_h(b, CORNER_TOP_H - 1, 0, CORNER_TOP_W - 1, 1);
    ground_edge_v(b, CORNER_TOP_W - 1, 0, CORNER_TOP_H - 1, 1);
    return b;
}

BITMAP *make_bottom_corner()
{
    BITMAP *b = create_bitmap_ex(8, CORNER_BOTTOM_W, CORNER_BOTTOM_H);
    // The score panel sits at (32, 28) of this picture: carry its planks on.
    wood(b, 256 - 32, 48 - 28);
    paw_trail(b, 16, 150, 14);
    rivet(b, 13, 40);
    rivet(b, 13, 64);
    // Edges toward the ground are the top and the left here.
    hline(b, 0, 0, CORNER_BOTTOM_W - 1, gp::BARK.first);
    hline(b, 1, 1, CORNER_BOTTOM_W - 1, gp::GOLD.first + 3);
    hline(b, 2, 2, CORNER_BOTTOM_W - 1, gp::BARK.first + 1);
    vline(b, 0, 0, CORNER_BOTTOM_H - 1, gp::BARK.first);
    vline(b, 1, 1, CORNER_BOTTOM_H - 1, gp::GOLD.first + 3);
    vline(b, 2, 2, CORNER_BOTTOM_H - 1, gp::BARK.first + 1);
    return b;
}
