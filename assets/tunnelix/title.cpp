#include "title.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "fontgen.h"
#include "glyphs.h"
#include "molepal.h"

const TitlePiece title_pieces[8] = {
    {18, 'T', 62, 4},   {22, 'U', 183, 32}, {16, 'N', 244, 0}, {5, 'N', 285, 32},
    {7, 'E', 348, 2},   {6, 'L', 397, 32},  {26, 'I', 462, 32}, {29, 'X', 517, 14},
};

namespace {

const int DEPTH = 4;     // extruded side, down and right
const int TUFT = 4;      // room for grass above the letters
const int GAP = 5;       // between the inked boxes of neighbours
const int BASELINE = 98; // screen row of the letters' baseline in the menu
const int SMALL_SIZE = 82;
// The initial's place is twice as wide as the others': a broad T fills it.
const float T_WIDEN = 1.25f;

struct Art {
    BITMAP *bmp;
    int baseline;  // row of the baseline inside bmp
};

Art letter_art(char letter, int size, float widen, uint32_t seed)
{
    char text[2] = {letter, 0};
    Coverage c = text_coverage(DEJAVU_SANS_BOLD, size, text, widen);
    int w = c.ink.w + 2 + DEPTH, h = c.ink.h + 2 + DEPTH + TUFT;
    int ox = 1, oy = 1 + TUFT;
    auto face = [&](int x, int y) {
        int i = x - ox, j = y - oy;
        return i >= 0 && j >= 0 && i < c.ink.w && j < c.ink.h && c.ink.v[j * c.ink.w + i] >= 0.5f;
    };

    // Distance inside the face (chamfer), for the bevel along its edges.
    Field dist = field_make(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            field_at(dist, x, y) = face(x, y) ? 1e6f : 0.0f;
    for (int y = 1; y < h; y++)
        for (int x = 1; x < w - 1; x++)
            field_at(dist, x, y) = std::min({field_at(dist, x, y), field_at(dist, x - 1, y) + 1,
                                             field_at(dist, x, y - 1) + 1, field_at(dist, x - 1, y - 1) + 1.4f,
                                             field_at(dist, x + 1, y - 1) + 1.4f});
    for (int y = h - 2; y >= 0; y--)
        for (int x = w - 2; x >= 1; x--)
            field_at(dist, x, y) = std::min({field_at(dist, x, y), field_at(dist, x + 1, y) + 1,
                                             field_at(dist, x, y + 1) + 1, field_at(dist, x + 1, y + 1) + 1.4f,
                                             field_at(dist, x - 1, y + 1) + 1.4f});
    const float BEVEL = 3.0f;
    Field height = field_make(w, h);
    for (size_t i = 0; i < dist.v.size(); i++)
        height.v[i] = std::min(dist.v[i], BEVEL) / BEVEL;

    BITMAP *b = create_bitmap_ex(8, w, h);
    clear_to_color(b, 0);
    // The side, far layers first so nearer ones cover them.
    for (int k = DEPTH; k >= 1; k--)
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (face(x - k, y - k) && !face(x, y)) {
                    // Walls facing down catch a little light; walls facing right stay dark.
                    bool down = !face(x - k, y - k + 1);
                    float t = (down ? 0.75f : 0.35f) - 0.1f * (k - 1);
                    putpixel(b, x, y, ramp_at(tp::SIDE, t, x, y));
                }
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (!face(x, y))
                continue;
            float l = lit(height, x, y, 2.2f, false);
            float fy = (float)(y - oy) / c.ink.h;
            float grain = (fbm_tile(x, y, 256, 64, 2, seed) - 0.5f) * 0.18f;
            float t = 0.05f + 0.62f * l + 0.42f * (1 - fy) + grain;
            putpixel(b, x, y, ramp_at(tp::FACE, t, x, y));
        }
    outline(b, tp::DARK.first);
    // Grass along the flat tops: a green rim and a few blades.
    Rng rng{seed};
    for (int y = 1; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (!face(x, y) || face(x, y - 1) || face(x - 1, y - 1) || face(x + 1, y - 1))
                continue;
            putpixel(b, x, y, ramp_at(tp::GRASS, 0.55f + 0.3f * rng_float(rng), x, y));
            putpixel(b, x, y + 1, ramp_at(tp::GRASS, 0.3f + 0.2f * rng_float(rng), x, y + 1));
            putpixel(b, x, y - 1, tp::GRASS.first + 1);
            if (rng_float(rng) < 0.45f) {
                int len = rng_int(rng, 2, TUFT);
                int lean = rng_int(rng, -1, 1);
                for (int s = 1; s <= len && y - s >= 0; s++)
                    putpixel(b, x + (s > len / 2 ? lean : 0), y - s,
                             ramp_at(tp::GRASS, 0.35f + 0.6f * s / len, x, y - s));
            }
        }
    return Art{b, oy + c.ascent};
}

}  // namespace

std::vector<BITMAP *> make_title_pieces()
{
    // The initial is as tall as its place allows: its picture starts at
    // row 4, the grass above it included.
    int t_size = SMALL_SIZE;
    for (int size = SMALL_SIZE; size < 200; size++) {
        char text[2] = {'T', 0};
        Coverage c = text_coverage(DEJAVU_SANS_BOLD, size, text);
        if (BASELINE - c.ascent - 1 - TUFT < title_pieces[0].y)
            break;
        t_size = size;
    }
    std::vector<Art> arts;
    for (int i = 0; i < 8; i++)
        arts.push_back(letter_art(title_pieces[i].letter, i == 0 ? t_size : SMALL_SIZE,
                                  i == 0 ? T_WIDEN : 1.0f, 400 + i));

    // One even gap between the letters, centred on the screen as far as the
    // pictures' places allow (a letter cannot start left of its picture).
    std::vector<int> offset(8);
    int run = 0;
    for (int i = 0; i < 8; i++) {
        offset[i] = run;
        run += arts[i].bmp->w + GAP;
    }
    int total = run - GAP;
    int start = 320 - total / 2;
    for (int i = 0; i < 8; i++)
        start = std::max(start, title_pieces[i].x - offset[i]);

    std::vector<BITMAP *> out;
    for (int i = 0; i < 8; i++) {
        const TitlePiece &p = title_pieces[i];
        int left = start + offset[i] - p.x;
        int top = BASELINE - arts[i].baseline - p.y;
        if (top < 0) {
            std::fprintf(stderr, "title letter %c does not fit below row %d\n", p.letter, p.y);
            std::exit(1);
        }
        BITMAP *pic = create_bitmap_ex(8, left + arts[i].bmp->w, top + arts[i].bmp->h);
        clear_to_color(pic, 0);
        blit(arts[i].bmp, pic, 0, 0, left, top, arts[i].bmp->w, arts[i].bmp->h);
        destroy_bitmap(arts[i].bmp);
        out.push_back(pic);
    }
    return out;
}
