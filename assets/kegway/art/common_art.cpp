// The pictures of the common datafile: logo letters, menu buttons shaped
// like barrels on their side, the menu pointer, the barrel that rolls
// through the title, the menu font and their palettes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "art.h"
#include "fontgen.h"
#include "glyphs.h"
#include "kart.h"

// Piece 0 is object 1 and so on; the ranges are those the logo flash adds
// its offset to (pieces 0, 2, 4 the first half, 1 and 5 the second).
const LogoPiece logo_pieces[6] = {
    {1, 0, 0, 0, 47, 'K'},    {0, 96, 32, 48, 95, 'E'}, {22, 192, 32, 0, 47, 'G'},
    {11, 270, 32, 0, 95, 'W'}, {2, 360, 0, 0, 47, 'A'}, {3, 404, 0, 48, 95, 'Y'},
};

// make_button takes an index into this table and reads the label from it.
const MenuButton menu_buttons[5] = {
    {"Play", 20, 21, 226, 245},        {"Editor", 16, 17, 76, 135},
    {"High scores", 14, 15, 396, 131}, {"Options", 18, 19, 70, 304},
    {"Quit", 12, 13, 391, 304},
};

namespace {

// One colour of a ramp, with components on the palette's 0-63 scale.
struct Stop {
    int r, g, b;
};

// Fills a ramp through evenly spaced colour stops.
void ramp_stops(PALETTE pal, Ramp r, std::initializer_list<Stop> stops)
{
    std::vector<Stop> s(stops);
    for (int i = 0; i < r.count; i++) {
        // The whole part of t picks a pair of stops and the fraction blends them: with 5 stops and
        // 9 entries, entry 3 gives t = 1.5, halfway between stops 1 and 2.
        float t = r.count > 1 ? (float)i / (r.count - 1) * (s.size() - 1) : 0;
        // The last entry lands on the last stop, which has no successor; capping k uses the final
        // pair with f = 1. At least two stops are needed.
        int k = std::min((int)t, (int)s.size() - 2);
        float f = t - k;
        pal_set(pal, r.first + i, (int)std::lround(s[k].r + (s[k + 1].r - s[k].r) * f),
                (int)std::lround(s[k].g + (s[k + 1].g - s[k].g) * f),
                (int)std::lround(s[k].b + (s[k + 1].b - s[k].b) * f));
    }
}

// Writes the logo's face, side, dark and shine colours shifted by `off`. The palette holds the
// same colours twice, so letters drawn from either half look alike until one half is changed.
void logo_half(PALETTE pal, int off)
{
    ramp_stops(pal, {cp::FACE.first + off, cp::FACE.count},
               {{16, 6, 1}, {40, 20, 3}, {56, 36, 8}, {62, 52, 18}, {63, 62, 44}});
    ramp_stops(pal, {cp::SIDE.first + off, cp::SIDE.count}, {{5, 2, 1}, {16, 7, 2}, {30, 15, 5}});
    pal_set(pal, cp::DARK + off, 3, 1, 0);
    ramp_stops(pal, {cp::SHINE.first + off, cp::SHINE.count}, {{63, 56, 30}, {63, 63, 63}});
}

// 0..1 from a box's own coordinates, clamped.
float clamp01(float v)
{
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

// Chamfer distance to the nearest pixel outside `inside` (up to `cap`).
Field inner_distance(int w, int h, const std::function<bool(int, int)> &inside, float cap)
{
    Field d = field_make(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            field_at(d, x, y) = inside(x, y) ? cap : 0.0f;
    // Pass 0 sweeps from the top left and pass 1 from the bottom right. Each carries distances on
    // from pixels it has already visited, so two sweeps cover all directions.
    for (int pass = 0; pass < 2; pass++)
        for (int yy = 0; yy < h; yy++)
            for (int xx = 0; xx < w; xx++) {
                int x = pass ? w - 1 - xx : xx, y = pass ? h - 1 - yy : yy;
                float &v = field_at(d, x, y);
                // Pixels outside the shape are the zero sources the distances grow from.
                if (v == 0)
                    continue;
                // Points to the neighbours already visited in this sweep: -1 is left and up, 1 is
                // right and down.
                int s = pass ? 1 : -1;
                auto get = [&](int a, int b) {
                    // Beyond the picture counts as outside, so a shape that touches the edge still
                    // gets distance 1 there.
                    return a < 0 || b < 0 || a >= w || b >= h ? 0.0f : field_at(d, a, b);
                };
                v = std::min({v, get(x + s, y) + 1, get(x, y + s) + 1, get(x + s, y + s) + 1.41f,
                              get(x - s, y + s) + 1.41f});
            }
    return d;
}

// ---- logo ----

const int LOGO_BASELINE = 116;  // screen row of the letters' baseline
// letter_coverage divides this by 0.73 to get the pixel size: 80 / 0.73 = 109.6, rounded to 110.
const int LOGO_CAP = 80;        // capital height in pixels
// letter_picture adds this and 2 outline pixels to both dimensions; make_logo repeats that sum in
// its fit test, so the two must agree.
const int DEPTH = 5;            // extruded side, down and right

struct Letter {
    Coverage c;
};

Coverage letter_coverage(char ch, float condense)
{
    char text[2] = {ch, 0};
    // Pixel size that gives the wanted capital height.
    int size = (int)std::lround(LOGO_CAP / 0.73f);
    Coverage c = text_coverage(DEJAVU_SANS_BOLD, size, text, condense);
    return c;
}

// Paints in layers: the extruded side, the shaded face, glints, then the outline. `off` selects
// which half of the logo colours is used, and the caller owns the bitmap.
BITMAP *letter_picture(const Coverage &c, int off, uint32_t seed)
{
    int w = c.ink.w + DEPTH + 2, h = c.ink.h + DEPTH + 2;
    // The ink is shifted by one pixel to leave a column and a row for the outline; coverage of 0.5
    // or more counts as face.
    auto face = [&](int x, int y) {
        int i = x - 1, j = y - 1;
        return i >= 0 && j >= 0 && i < c.ink.w && j < c.ink.h && c.ink.v[j * c.ink.w + i] >= 0.5f;
    };
    // The cap is far above any distance in a letter, so it does not limit the result; the bevel is
    // cut off below instead.
    Field dist = inner_distance(w, h, face, 1e6f);
    const float BEVEL = 4.0f;
    Field height = field_make(w, h);
    // Height climbs from the rim to 1 over four pixels and stays flat inside, so only the rim has
    // slopes that catch or lose light.
    for (size_t i = 0; i < dist.v.size(); i++)
        height.v[i] = std::min(dist.v[i], BEVEL) / BEVEL;

    BITMAP *b = blank(w, h);
    // Goes from the deepest layer to the nearest so that nearer layers paint over deeper ones.
    for (int k = DEPTH; k >= 1; k--)
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (face(x - k, y - k) && !face(x, y)) {
                    // A layer pixel with no letter beneath it belongs to a lower edge and is drawn
                    // lighter. Depth darkens both kinds: at k = 5 the values are 0.48 and 0.08.
                    bool down = !face(x - k, y - k + 1);
                    float t = (down ? 0.8f : 0.4f) - 0.08f * (k - 1);
                    putpixel(b, x, y, ramp_at({cp::SIDE.first + off, cp::SIDE.count}, t, x, y));
                }
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (!face(x, y))
                continue;
            float l = lit(height, x, y, 2.4f, false);
            float fy = (float)(y - 1) / c.ink.h;
            // Polished metal: a bright band above the middle, darker below.
            float band = 0.25f * std::cos((fy - 0.32f) * 5.0f);
            float grain = (fbm_tile(x, y, 128, 32, 2, seed) - 0.5f) * 0.12f;
            // The sum may leave 0..1, since ramp_at clamps it. On the flat face at fy = 0.32,
            // where the band peaks, it is 0.1 + 0.34 + 0.2 + 0.25, about 0.9 before grain.
            float t = 0.1f + 0.55f * l + 0.3f * (1 - fy) + band + grain;
            putpixel(b, x, y, ramp_at({cp::FACE.first + off, cp::FACE.count}, t, x, y));
        }
    // Glints on the upper-left bevel.
    for (int y = 1; y < h; y++)
        for (int x = 1; x < w; x++)
            if (face(x, y) && !face(x - 1, y - 1) && field_at(dist, x, y) < 1.5f && (x + 2 * y) % 7 < 3)
                putpixel(b, x, y, cp::SHINE.first + off + ((x + y) % 3 == 0 ? 7 : 3));
    // Must come last: outline treats each nonzero pixel as body, so it then follows face and side
    // together.
    outline(b, cp::DARK + off);
    return b;
}

}  // namespace

// Blackens all 256 entries first, so those no ramp covers have a defined colour.
void make_menu_palette(PALETTE pal)
{
    for (int i = 0; i < 256; i++)
        pal_set(pal, i, 0, 0, 0);
    logo_half(pal, 0);
    logo_half(pal, cp::HALF);
    // Three 16-step ramps from black with a red, green or blue cast; the strong component ends at
    // 60 and the others at 30, within the 0-63 range.
    for (int k = 0; k < 16; k++) {
        pal_set(pal, 96 + k, 4 * k, 2 * k, 2 * k);
        pal_set(pal, 112 + k, 2 * k, 4 * k, 2 * k);
        pal_set(pal, 128 + k, 2 * k, 2 * k, 4 * k);
    }
    ramp_stops(pal, cp::WOOD, {{9, 4, 1}, {26, 14, 5}, {42, 26, 11}, {54, 38, 19}});
    ramp_stops(pal, cp::WOOD_HI, {{16, 8, 1}, {42, 24, 6}, {58, 42, 14}, {63, 58, 32}});
    ramp_stops(pal, cp::FONT, {{63, 63, 56}, {63, 58, 38}, {60, 48, 22}, {54, 38, 12}});
    ramp_stops(pal, cp::POINTER, {{2, 1, 0}, {30, 18, 6}, {56, 44, 20}, {63, 63, 58}});
    ramp_stops(pal, cp::IRON, {{3, 3, 4}, {18, 18, 21}, {38, 38, 42}, {60, 60, 63}});
    ramp_stops(pal, cp::BRASS, {{12, 6, 1}, {36, 24, 4}, {54, 44, 12}, {63, 62, 40}});
    ramp_stops(pal, cp::LABEL, {{30, 22, 12}, {48, 40, 26}, {60, 56, 44}});
    ramp_stops(pal, cp::LABEL_HI, {{44, 30, 8}, {60, 52, 24}, {63, 63, 56}});
}

// Extends the menu palette with the ramps make_title_barrel draws from.
void make_title_palette(PALETTE pal)
{
    make_menu_palette(pal);
    ramp_stops(pal, cp::OAK, {{3, 1, 0}, {20, 10, 3}, {38, 22, 9}, {52, 34, 16}, {62, 48, 28}});
    ramp_stops(pal, cp::HOOP, {{2, 2, 3}, {16, 16, 19}, {36, 36, 40}, {62, 62, 63}});
    ramp_stops(pal, cp::END_GRAIN, {{8, 4, 1}, {28, 16, 6}, {46, 30, 14}, {58, 44, 26}});
}

// Returns one bitmap per logo piece, in the order of logo_pieces; the caller owns them. Each
// letter is fitted to its columns, drawn, and placed so that all share one baseline on screen.
std::vector<BITMAP *> make_logo()
{
    // Screen columns each letter may fill: within its piece's 96 columns,
    // and sharing the narrow room of the last two pieces evenly.
    static const int span[6][2] = {{92, 182}, {188, 278}, {284, 356}, {362, 446}, {452, 518}, {524, 589}};
    std::vector<BITMAP *> out;
    for (int i = 0; i < 6; i++) {
        const LogoPiece &p = logo_pieces[i];
        int room = span[i][1] - span[i][0] + 1;
        // Letters narrower than their room keep their own width (a little
        // wider at most); wider ones are condensed to fit.
        Coverage c;
        float condense = 1.06f;
        // Narrows the letter by 1% per try until the finished picture fits. The first letter has
        // 91 columns, so its ink may be 84 wide. Below 0.5 the loop gives up, and the size check
        // further down decides.
        for (;; condense -= 0.01f) {
            c = letter_coverage(p.letter, condense);
            if (c.ink.w + DEPTH + 2 <= room || condense < 0.5f)
                break;
        }
        // The piece's colour range decides which copy of the logo colours it uses, so the letter
        // stays within that range.
        int off = p.lo >= cp::HALF ? cp::HALF : 0;
        BITMAP *l = letter_picture(c, off, 900 + i);
        int px = LOGO_X + p.dx, py = p.dy;
        // Centres the letter in its screen columns, then subtracts the piece's own screen position
        // to get a column inside the piece.
        int x = span[i][0] + (room - l->w) / 2 - px;
        // The extra 1 is the outline row letter_picture adds above the ink; without it the
        // baseline would sit one row low.
        int y = LOGO_BASELINE - (c.ascent + 1) - py;
        // A piece may be at most 96 by 128 pixels; a letter that sticks out stops the build
        // instead of being cut off.
        if (x < 0 || x + l->w > 96 || y < 0 || y + l->h > 128) {
            std::fprintf(stderr, "logo letter %c does not fit its piece\n", p.letter);
            std::exit(1);
        }
        // The blank margin to the left and above holds the letter's offset, so the piece can be
        // drawn at its table position.
        BITMAP *pic = blank(x + l->w, y + l->h);
        blit(l, pic, 0, 0, x, y, l->w, l->h);
        destroy_bitmap(l);
        out.push_back(pic);
    }
    return out;
}

BITMAP *make_common_pointer()
{
    // An arrow whose tip is the hot spot (3, 3).
    BITMAP *b = blank(20, 26);
    int pts[] = {3, 3, 3, 20, 7, 16, 11, 24, 14, 22, 10, 15, 16, 15};
    // Fills the arrow with colour 1 as a mask; the ramp colours replace it below.
    polygon(b, 7, pts, 1);
    Field h = field_make(20, 26);
    auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < 20 && y < 26 && b->line[y][x]; };
    // Distances are taken while b still holds the plain mask, because `in` reads b itself.
    Field d = inner_distance(20, 26, in, 1e6f);
    for (size_t i = 0; i < d.v.size(); i++)
        h.v[i] = std::min(d.v[i], 2.5f) / 2.5f;
    for (int y = 0; y < 26; y++)
        for (int x = 0; x < 20; x++)
            if (in(x, y)) {
                float t = 0.2f + 0.7f * lit(h, x, y, 2.0f, false) + 0.25f * (1 - y / 26.0f);
                // Leaves the ramp's first entry out of the body, keeping it for the outline.
                b->line[y][x] = ramp_at({cp::POINTER.first + 1, cp::POINTER.count - 1}, t, x, y);
            }
    outline(b, cp::POINTER.first);
    return b;
}

BITMAP *make_title_barrel()
{
    // The lid of a barrel: staves' end grain in a ring, an iron hoop round
    // it, lid planks with a bung; round, because it is drawn rotated.
    const int S = 64;
    const float C = 31.5f, R = 31.0f;
    // The height profile used for lighting. Its ring limits of 27 and 23 must match those of the
    // colouring below, or the shading would not line up with the materials. The hoop's sine is 0
    // at both rims and 1 at r = 29.
    auto height = [&](float x, float y) {
        float r = std::hypot(x - C, y - C);
        if (r > R)
            return 0.0f;
        if (r > 27.0f)  // hoop: a rounded band
            return 0.7f + 0.3f * std::sin((R - r) / 4.0f * 3.14159f);
        if (r > 23.0f)  // chime: stave ends, bevelled inwards
            return 0.55f + 0.1f * (r - 23.0f) / 4.0f;
        // Lid planks, slightly sunk, with grooves between them.
        float gx = std::fmod(x - C + 70.0f, 10.0f);
        // Each plank is 10 pixels wide, with the first 1.2 of them sunk as the groove.
        float groove = (gx < 1.2f) ? -0.12f : 0.0f;
        float bung = std::hypot(x - 42.0f, y - 40.0f);
        if (bung < 5.0f)
            return 0.5f + (bung < 3.5f ? 0.12f : -0.08f);
        return 0.45f + groove;
    };
    BITMAP *b = blank(S, S);
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++) {
            float r = std::hypot(x - C, y - C);
            if (r > R)
                continue;
            float l = light_at(height, (float)x, (float)y, 9.0f);
            int c;
            if (r > 27.0f) {
                c = ramp_at(cp::HOOP, 0.05f + 0.65f * l, x, y);
                float a = std::atan2(y - C, x - C);
                // Rivets round the hoop.
                float ra = std::fmod(a + 7.0f * 3.14159f, 3.14159f / 4.0f);
                // The angle repeats every 45 degrees, which makes eight rivets; 0.09 radians at
                // radius 29 is about 2.6 pixels.
                if (std::fabs(r - 29.0f) < 1.1f && ra < 0.09f)
                    c = cp::HOOP.first + cp::HOOP.count - 1;
            } else if (r > 23.0f) {
                float a = std::atan2(y - C, x - C);
                // Splits the ring into 18 staves of 20 degrees. The added 7 pi makes the angle
                // positive for fmod and is a whole number of staves, so the seams do not move.
                float stave = std::fmod(a + 7.0f * 3.14159f, 3.14159f / 9.0f);
                float t = 0.15f + 0.75f * l + (fbm_tile(x, y, 64, 8, 2, 77) - 0.5f) * 0.3f;
                if (stave < 0.05f)
                    t -= 0.35f;
                c = ramp_at(cp::OAK, t, x, y);
            } else {
                float gx = std::fmod(x - C + 70.0f, 10.0f);
                float grain = fbm_tile(x * 0.5f, y * 3.0f, 64, 8, 3, 31) - 0.5f;
                float t = 0.2f + 0.7f * l + grain * 0.45f;
                if (gx < 1.2f)
                    t = 0.05f;
                float bung = std::hypot(x - 42.0f, y - 40.0f);
                // The bung ignores t, so plank grain and grooves do not run across it.
                if (bung < 5.0f)
                    c = ramp_at(cp::OAK, 0.1f + 0.8f * l, x, y);
                else
                    c = ramp_at(cp::END_GRAIN, t, x, y);
            }
            b->line[y][x] = c;
        }
    // A dark rim so the barrel reads against the stars.
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++) {
            float r = std::hypot(x - C, y - C);
            // Runs after the shading so that it replaces the hoop's outermost pixel ring.
            if (r <= R && r > R - 1.0f)
                b->line[y][x] = cp::HOOP.first;
        }
    return b;
}

// ---- buttons ----

namespace {

// Button size in pixels; the barrel shape, hoops and lettering are all computed from it.
const int BW = 176, BH = 56;

// Half height of the barrel's side view at x: staves bulge in the middle.
float half_height(float x)
{
    // u runs from -1 to 1 across the button, so the half height is 27.5 in the middle and 22 at
    // the ends.
    float u = (x - (BW - 1) / 2.0f) / ((BW - 1) / 2.0f);
    return (BH / 2.0f - 0.5f) * (1.0f - 0.2f * u * u);
}

// The silhouette test used for both the body and its border, so the two share the same edge.
bool button_inside(int x, int y)
{
    if (x < 0 || x >= BW)
        return false;
    float c = (BH - 1) / 2.0f;
    float hh = half_height(x + 0.5f);
    float v = (y - c) / hh;
    if (std::fabs(v) > 1.0f)
        return false;
    // The ends are the staves' rims, seen slightly curved.
    float end = 4.0f * v * v;
    // The ends curve inwards with the square of the height: the middle row reaches x = 0, while
    // the top and bottom rows start 4 pixels in.
    return x >= end && x <= BW - 1 - end;
}

}  // namespace

// Draws one button in the normal or highlighted colours; `hi` changes only the ramps, so both
// versions have the same shape. The body comes first, then the lettering with its shadow, then the
// border. The caller owns the bitmap.
BITMAP *make_button(int index, bool hi)
{
    const MenuButton &mb = menu_buttons[index];
    Ramp wood = hi ? cp::WOOD_HI : cp::WOOD;
    Ramp hoop = hi ? cp::BRASS : cp::IRON;
    Ramp label = hi ? cp::LABEL_HI : cp::LABEL;
    BITMAP *b = blank(BW, BH);
    float c = (BH - 1) / 2.0f;
    // Hoops near each end, as x ranges.
    auto hoop_at = [&](int x) {
        // The distance to the nearer end lets one test serve both sides: x = 165 gives 10, inside
        // the outer hoop.
        int e = std::min(x, BW - 1 - x);
        return (e >= 9 && e <= 14) || (e >= 20 && e <= 23);
    };
    const float light[3] = {-0.45f, -0.7f, 0.55f};
    for (int y = 0; y < BH; y++)
        for (int x = 0; x < BW; x++) {
            if (!button_inside(x, y))
                continue;
            float hh = half_height(x + 0.5f);
            float v = (y - c) / hh;
            // The cross-section is treated as a unit circle: v is the vertical part of the normal
            // and nz the part facing the viewer. The max guards the root against a value slightly
            // below 0.
            float nz = std::sqrt(std::max(0.0f, 1 - v * v));
            float nx = -(half_height(x + 1.5f) - half_height(x - 0.5f)) * 0.5f * v * 1.5f;
            bool is_hoop = hoop_at(x);
            float lift = is_hoop ? 0.08f : 0.0f;
            float d = nx * light[0] + v * light[1] + nz * light[2];
            float t = 0.22f + 0.6f * clamp01(d) + lift;
            // Specular streak along the top.
            t += 0.25f * std::exp(-(v + 0.45f) * (v + 0.45f) * 40.0f);
            if (is_hoop) {
                int e = std::min(x, BW - 1 - x);
                // The hoop edge nearer the barrel's end is lightened and the inner one darkened,
                // which makes the band look raised.
                if (e == 9 || e == 20)
                    t += 0.15f;
                if (e == 14 || e == 23)
                    t -= 0.25f;
                b->line[y][x] = ramp_at(hoop, t, x, y);
                continue;
            }
            // Staves: seams every few degrees of the round, grain along them.
            float ang = std::asin(std::max(-1.0f, std::min(1.0f, v)));
            // Divides the visible half turn into seven staves by angle, so they look narrower
            // towards the top and bottom. At the centre the value is 3.5, the middle of stave 3.
            float stave = (ang + 1.5708f) / (3.14159f / 7.0f);
            float fr = stave - std::floor(stave);
            int sid = (int)stave;
            // Row offset and seed depend on the stave, so the grain breaks at each seam.
            float grain = fbm_tile(x * 0.25f, y * 2.5f + sid * 17, 64, 8, 3, 55 + sid) - 0.5f;
            // Gives each stave a fixed tone between -0.06 and +0.06; stave 2, for example, gets 74
            // % 5 - 2 = 2, thus +0.06.
            t += grain * 0.35f + ((sid * 37) % 5 - 2) * 0.03f;
            if (fr < 0.1f)
                t -= 0.35f;
            int e = std::min(x, BW - 1 - x);
            if (e < 3)
                t -= 0.2f;  // the rims in shadow
            b->line[y][x] = ramp_at(wood, t, x, y);
        }

    // Lettering: painted, bevelled, with a dark edge and a cast shadow.
    int size = 22;
    Coverage cv;
    for (;; size--) {
        cv = text_coverage(DEJAVU_SERIF_BOLD, size, mb.label);
        // Shrinks the type until the label fits in 176 - 56 - 4 = 116 pixels, clear of the hoops.
        if (cv.ink.w <= BW - 2 * 28 - 4)
            break;
    }
    int tx = (BW - cv.ink.w) / 2, ty = (BH - cv.ink.h) / 2 - (cv.ink.h - cv.ascent) / 2;
    auto ink = [&](int x, int y) {
        int i = x - tx, j = y - ty;
        return i >= 0 && j >= 0 && i < cv.ink.w && j < cv.ink.h && cv.ink.v[j * cv.ink.w + i] >= 0.45f;
    };
    for (int y = 0; y < BH; y++)
        for (int x = 0; x < BW; x++) {
            if (ink(x, y))
                continue;
            // The shadow is drawn before the letters and their edge, so the dark edge can
            // overwrite it where they meet.
            if (ink(x - 2, y - 2) || ink(x - 1, y - 2) || ink(x - 2, y - 1))
                b->line[y][x] = wood.first + 1;
        }
    for (int y = 0; y < BH; y++)
        for (int x = 0; x < BW; x++) {
            if (ink(x, y)) {
                // Letter pixels open to the top or left are lit and those open to the bottom or
                // right are darkened; a one-pixel stroke gets both, which cancel out.
                bool top = !ink(x, y - 1) || !ink(x - 1, y);
                bool bottom = !ink(x, y + 1) || !ink(x + 1, y);
                // Fades from 0.85 at the top of the lettering to about 0.4 at the bottom.
                float t = 0.85f - 0.45f * (float)(y - ty) / cv.ink.h;
                if (top)
                    t += 0.3f;
                if (bottom)
                    t -= 0.3f;
                b->line[y][x] = ramp_at(label, t, x, y);
            } else if (ink(x - 1, y) || ink(x + 1, y) || ink(x, y - 1) || ink(x, y + 1)) {
                b->line[y][x] = wood.first;
            }
        }
    // The outline of the whole barrel, darkest on the shadow side.
    BITMAP *edge = blank(BW, BH);
    // A separate mask keeps the border test independent of the colours already painted in b.
    for (int y = 0; y < BH; y++)
        for (int x = 0; x < BW; x++)
            if (button_inside(x, y))
                edge->line[y][x] = 1;
    for (int y = 0; y < BH; y++)
        for (int x = 0; x < BW; x++) {
            if (!edge->line[y][x])
                continue;
            // The picture-edge tests come first, so the neighbour reads after them stay within the
            // bitmap.
            bool border = x == 0 || y == 0 || x == BW - 1 || y == BH - 1 || !edge->line[y][x - 1] ||
                          !edge->line[y][x + 1] || !edge->line[y - 1][x] || !edge->line[y + 1][x];
            if (border)
                b->line[y][x] = (y > c || x > BW / 2) ? wood.first : wood.first + 3;
        }
    destroy_bitmap(edge);
    return b;
}

BITMAP *make_common_font()
{
    // Members not listed keep their defaults: no outline, no shadow, no extra spacing and no blank
    // rows on top.
    FontStyle style{DEJAVU_SANS_BOLD, 16, cp::FONT.first, cp::FONT.count};
    return font_grid(style);
}
