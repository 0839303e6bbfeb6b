#include "tunnelix/draw_ground.h"

#include <algorithm>
#include <initializer_list>

#include "shell/pages.h"
#include "tunnelix/data_items.h"

namespace tunnelix {

bool over_ground(int x, int y)
{
    return x >= GROUND_X && x < GROUND_RIGHT && y >= GROUND_Y && y < GROUND_BOTTOM;
}

bool ground_cell_under(int x, int y, int *col, int *row)
{
    if (!over_ground(x, y))
        return false;
    *col = (x - GROUND_X) / CELL_SIZE;
    *row = (y - GROUND_Y) / CELL_SIZE;
    return true;
}

uint8_t ground_cell_at(const Ground &g, int x, int y)
{
    int col, row;
    return ground_cell_under(x, y, &col, &row) ? g.cells[cell_index(col, row)] : 0;
}

TickInput tick_input_at(bool lay, int x, int y)
{
    TickInput in{lay, -1, -1};
    ground_cell_under(x, y, &in.col, &in.row);
    return in;
}

static inline unsigned char &px(BITMAP *b, int x, int y)
{
    return b->line[y][x];
}

int make_tunnel_masks(GroundArt &art)
{
    free_tunnel_masks(art);
    for (int p = 0; p < 8; p++) {
        BITMAP *m = create_bitmap_ex(8, CELL_SIZE, CELL_SIZE);
        if (!m)
            return -1;
        art.tunnel_masks[p] = m;
        clear_to_color(m, 0);
        if (p == PIECE_HORIZONTAL || p == PIECE_CROSS)
            rectfill(m, 0, 20, 63, 43, 128);
        if (p == PIECE_VERTICAL || p == PIECE_CROSS)
            rectfill(m, 20, 0, 43, 63, 128);
        if (p >= PIECE_CORNER_RB) {
            // A quarter ring around the corner both open sides meet at; it
            // meets the edges in the same band, 20-43, as the straight pieces.
            static const int cx[] = {63, 0, 0, 63}, cy[] = {63, 63, 0, 0};
            int c = p - PIECE_CORNER_RB;
            circlefill(m, cx[c], cy[c], 43, 128);
            circlefill(m, cx[c], cy[c], 19, 0);
        }
        BITMAP *rim = create_bitmap_ex(8, CELL_SIZE, CELL_SIZE);
        if (!rim)
            return -1;
        art.tunnel_rims[p] = rim;
        // The soil pixels that touch the tunnel side by side; the digging
        // only ever changes pixels inside the mask, so it leaves the rim be.
        for (int y = 0; y < CELL_SIZE; y++)
            for (int x = 0; x < CELL_SIZE; x++) {
                const auto in = [m](int u, int v) {
                    return u >= 0 && v >= 0 && u < CELL_SIZE && v < CELL_SIZE && m->line[v][u];
                };
                const bool edge = !in(x, y) && (in(x - 1, y) || in(x + 1, y) || in(x, y - 1) ||
                                                in(x, y + 1));
                rim->line[y][x] = edge ? TUNNEL_RIM : 0;
            }
    }
    return 0;
}

void free_tunnel_masks(GroundArt &art)
{
    for (BITMAP **set : {art.tunnel_masks, art.tunnel_rims})
        for (int p = 0; p < 8; p++) {
            if (set[p])
                destroy_bitmap(set[p]);
            set[p] = nullptr;
        }
}

BITMAP *soil_picture(const GroundArt &art, int soil)
{
    if (soil >= 1 && soil <= 6)
        return item_bitmap(ITEM_SOIL_FIRST - 1 + soil);
    if (soil == SOIL_HOLE)
        return item_bitmap(ITEM_DUG);
    if (soil == SOIL_OBSTACLE)
        return art.obstacle_tile;
    return nullptr;
}

// Pixels of `to` inside the rectangle take `from`'s pixels where `mask` is set.
static void copy_where(BITMAP *to, BITMAP *from, BITMAP *mask, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (px(mask, x, y))
                px(to, x, y) = px(from, x, y);
}

static void or_with(BITMAP *to, BITMAP *mask, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            px(to, x, y) |= px(mask, x, y);
}

// Outlines piece p's tunnel in a cell picture.
static void draw_rim(BITMAP *to, const GroundArt &art, int p)
{
    BITMAP *rim = art.tunnel_rims[p];
    if (!rim)
        return;
    for (int y = 0; y < CELL_SIZE; y++)
        for (int x = 0; x < CELL_SIZE; x++)
            if (px(rim, x, y))
                px(to, x, y) = px(rim, x, y);
}

void draw_ground_cell(BITMAP *page, const GroundArt &art, const Ground &g, int col, int row)
{
    if (!on_ground(col, row))
        return;
    const int i = cell_index(col, row);
    const uint8_t c = g.cells[i];
    BITMAP *soil = soil_picture(art, cell_soil(c));
    if (!soil)
        return;
    BITMAP *work = create_bitmap_ex(8, CELL_SIZE, CELL_SIZE);
    if (!work)
        return;
    blit(soil, work, 0, 0, 0, 0, CELL_SIZE, CELL_SIZE);
    const int p = cell_tunnel(c);
    BITMAP *mask = art.tunnel_masks[p];
    BITMAP *tex = item_bitmap(ITEM_DUG);
    if (p && mask && tex) {
        if (cell_dug(c)) {
            copy_where(work, tex, mask, 0, 0, 63, 63);
            // A cross dug one way only keeps its other arms undug.
            if (p == PIECE_CROSS && g.dig_passes[i] == 1) {
                blit(soil, work, 20, 0, 20, 0, 24, 20);
                blit(soil, work, 20, 44, 20, 44, 24, 20);
                or_with(work, mask, 0, 0, 63, 19);
                or_with(work, mask, 0, 44, 63, 63);
            } else if (p == PIECE_CROSS && g.dig_passes[i] == 2) {
                blit(soil, work, 0, 20, 0, 20, 20, 24);
                blit(soil, work, 44, 20, 44, 20, 20, 24);
                or_with(work, mask, 0, 0, 19, 63);
                or_with(work, mask, 44, 0, 63, 63);
            }
        } else {
            // Undug: the soil shifted into the upper half of the palette.
            or_with(work, mask, 0, 0, 63, 63);
        }
        draw_rim(work, art, p);
    }
    blit(work, page, 0, 0, GROUND_X + CELL_SIZE * col, GROUND_Y + CELL_SIZE * row, CELL_SIZE,
         CELL_SIZE);
    destroy_bitmap(work);
}

void draw_ground(BITMAP *page, const GroundArt &art, const Ground &g)
{
    for (int row = 0; row < GROUND_ROWS; row++)
        for (int col = 0; col < GROUND_COLS; col++)
            draw_ground_cell(page, art, g, col, row);
}

void draw_piece_preview(BITMAP *page, const GroundArt &art, const Ground &g, int x, int y)
{
    const uint8_t c = ground_cell_at(g, x, y);
    if (!c)
        return;
    BITMAP *work = create_bitmap_ex(8, CELL_SIZE, CELL_SIZE);
    if (!work)
        return;
    clear_to_color(work, 0);
    const bool pending = g.alter_timer != 0;
    const int dark = makecol(10, 10, 10);
    const int shape = pending ? dark : makecol(255, 0, 0);
    BITMAP *mask = art.tunnel_masks[g.piece_queue[0] & 7];
    if (mask)
        for (int py = 0; py < CELL_SIZE; py++)
            for (int px_ = 0; px_ < CELL_SIZE; px_++)
                if (px(mask, px_, py))
                    px(work, px_, py) = (unsigned char)shape;
    rect(work, 0, 0, 63, 63, pending || cell_dug(c) ? dark : makecol(255, 255, 255));
    const int col = (x - GROUND_X) / CELL_SIZE, row = (y - GROUND_Y) / CELL_SIZE;
    masked_blit(work, page, 0, 0, GROUND_X + CELL_SIZE * col, GROUND_Y + CELL_SIZE * row,
                CELL_SIZE, CELL_SIZE);
    destroy_bitmap(work);
}

void draw_alter_marker(BITMAP *page, const Ground &g)
{
    if (g.alter_timer < 2)
        return;
    // A square whose corners slide along the cell's edges, with its
    // diagonals: it turns once every 64 frames.
    const int t = g.alter_timer % 64;
    const int X = CELL_SIZE * g.alter_col, Y = CELL_SIZE * g.alter_row;
    const int red = makecol(255, 0, 0);
    line(page, X + 32 + t, Y + 20, X + 95, Y + 20 + t, red);
    line(page, X + 95, Y + 20 + t, X + 95 - t, Y + 83, red);
    line(page, X + 95 - t, Y + 83, X + 32, Y + 83 - t, red);
    line(page, X + 32, Y + 83 - t, X + 32 + t, Y + 20, red);
    line(page, X + 32 + t, Y + 20, X + 95 - t, Y + 83, red);
    line(page, X + 95, Y + 20 + t, X + 32, Y + 83 - t, red);
}

static bool heading_horizontal(int h)
{
    return (h >= 32 && h <= 95) || (h >= 160 && h <= 223);
}

// do_line hands its callback the points and the bitmap it was given, no
// more: a sweep's points are marked in a work picture of their own.
static void mark_point(BITMAP *marks, int x, int y, int)
{
    if ((unsigned)x < CELL_SIZE && (unsigned)y < CELL_SIZE)
        px(marks, x, y) = 1;
}

// The two border points of a corner's sweep at step s, each coordinate
// c + k * s: a clock hand from the pivot that lies along the entry edge at
// step 0 and along the exit edge at step 63. Per corner, entered so that
// the heading rises or falls, for steps 0-31 and 32-63.
struct Linear {
    int c, k;
};
static const Linear corner_sweep[4][2][2][4] = {
    {{{{0, 0}, {63, -2}, {0, 0}, {62, -2}}, {{-64, 2}, {0, 0}, {-63, 2}, {0, 0}}},
     {{{63, -2}, {0, 0}, {62, -2}, {0, 0}}, {{0, 0}, {-64, 2}, {0, 0}, {-63, 2}}}},
    {{{{0, 2}, {0, 0}, {1, 2}, {0, 0}}, {{63, 0}, {-64, 2}, {63, 0}, {-63, 2}}},
     {{{63, 0}, {63, -2}, {63, 0}, {62, -2}}, {{127, -2}, {0, 0}, {126, -2}, {0, 0}}}},
    {{{{63, 0}, {0, 2}, {63, 0}, {1, 2}}, {{127, -2}, {63, 0}, {127, -2}, {63, 0}}},
     {{{0, 2}, {63, 0}, {1, 2}, {63, 0}}, {{63, 0}, {127, -2}, {63, 0}, {126, -2}}}},
    {{{{63, -2}, {63, 0}, {62, -2}, {63, 0}}, {{0, 0}, {127, -2}, {0, 0}, {126, -2}}},
     {{{0, 0}, {0, 2}, {0, 0}, {1, 2}}, {{-64, 2}, {63, 0}, {-63, 2}, {63, 0}}}},
};

// A corner turns the heading up through its own quarter of the circle when
// entered one way and down through it when entered the other.
static bool heading_rises(int corner, int h)
{
    return h >= 64 * corner && h <= 64 * corner + 63;
}

// One step s of the sweep in corner k (0-3 from right-bottom, clockwise):
// the traced points inside the tunnel take the texture.
static void dig_corner(BITMAP *pic, BITMAP *m, BITMAP *tex, int k, int h, int s)
{
    static const int pivot_x[] = {63, 0, 0, 63}, pivot_y[] = {63, 63, 0, 0};
    const Linear *l = corner_sweep[k][heading_rises(k, h) ? 0 : 1][s <= 31 ? 0 : 1];
    int pt[4];
    for (int j = 0; j < 4; j++)
        pt[j] = l[j].c + l[j].k * s;
    BITMAP *marks = create_bitmap_ex(8, CELL_SIZE, CELL_SIZE);
    if (!marks)
        return;
    // Both lines lie inside the box of the pivot and their ends.
    const int x0 = std::max(0, std::min({pivot_x[k], pt[0], pt[2]}));
    const int x1 = std::min(CELL_SIZE - 1, std::max({pivot_x[k], pt[0], pt[2]}));
    const int y0 = std::max(0, std::min({pivot_y[k], pt[1], pt[3]}));
    const int y1 = std::min(CELL_SIZE - 1, std::max({pivot_y[k], pt[1], pt[3]}));
    rectfill(marks, x0, y0, x1, y1, 0);
    do_line(marks, pivot_x[k], pivot_y[k], pt[0], pt[1], 0, mark_point);
    do_line(marks, pivot_x[k], pivot_y[k], pt[2], pt[3], 0, mark_point);
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (px(marks, x, y) && px(m, x, y))
                px(pic, x, y) = px(tex, x, y);
    destroy_bitmap(marks);
}

void dig_step(GroundArt &art, const Ground &g)
{
    if (!on_ground(g.mole_col, g.mole_row))
        return;
    BITMAP *pic = art.mole_cell_picture;
    BITMAP *tex = item_bitmap(ITEM_DUG);
    const uint8_t c = g.cells[cell_index(g.mole_col, g.mole_row)];
    const int p = cell_tunnel(c);
    BITMAP *m = art.tunnel_masks[p];
    if (!pic || !tex || !m)
        return;
    const int s = g.mole_step, h = g.mole_heading;

    if (s == 0) {
        // A fresh cell: undug soil with the tunnel in the shifted palette.
        const int soil = cell_soil(c);
        if (soil >= 1 && soil <= 6)
            blit(soil_picture(art, soil), pic, 0, 0, 0, 0, CELL_SIZE, CELL_SIZE);
        or_with(pic, m, 0, 0, 63, 63);
        draw_rim(pic, art, p);
        if (g.cross_repass == 1 && p == PIECE_CROSS) {
            // Back in a cross: the band of the earlier pass is dug already.
            if (heading_horizontal(h))
                blit(tex, pic, 20, 0, 20, 0, 24, 64);
            else
                blit(tex, pic, 0, 20, 0, 20, 64, 24);
        }
    }

    switch (p) {
    case PIECE_HORIZONTAL: {
        int x = h <= 127 ? s : 63 - s;
        blit(tex, pic, x, 20, x, 20, 1, 24);
        break;
    }
    case PIECE_VERTICAL: {
        int y = h >= 64 && h <= 191 ? s : 63 - s;
        blit(tex, pic, 20, y, 20, y, 24, 1);
        break;
    }
    case PIECE_CROSS:
        if (h >= 32 && h <= 95)
            blit(tex, pic, s, 20, s, 20, 1, 24);
        else if (h >= 96 && h <= 159)
            blit(tex, pic, 20, s, 20, s, 24, 1);
        else if (h >= 160 && h <= 223)
            blit(tex, pic, 63 - s, 20, 63 - s, 20, 1, 24);
        else
            blit(tex, pic, 20, 63 - s, 20, 63 - s, 24, 1);
        break;
    case PIECE_CORNER_RB:
    case PIECE_CORNER_LB:
    case PIECE_CORNER_LT:
    case PIECE_CORNER_RT:
        dig_corner(pic, m, tex, p - PIECE_CORNER_RB, h, s);
        break;
    default:
        break;
    }
}

void draw_mole_cell(BITMAP *page, const GroundArt &art, const Ground &g)
{
    if (!on_ground(g.mole_col, g.mole_row) || !art.mole_cell_picture)
        return;
    masked_blit(art.mole_cell_picture, page, 0, 0, GROUND_X + CELL_SIZE * g.mole_col,
                GROUND_Y + CELL_SIZE * g.mole_row, CELL_SIZE, CELL_SIZE);
}

void mole_sprite_position(const Ground &g, int &x, int &y)
{
    if (!on_ground(g.mole_col, g.mole_row))
        return;
    const int s = g.mole_step, h = g.mole_heading;
    // The corner that puts the picture's point (14, 22) on the cell's centre.
    const int bx = CELL_SIZE * g.mole_col + 50, by = CELL_SIZE * g.mole_row + 30;
    const int p = cell_tunnel(g.cells[cell_index(g.mole_col, g.mole_row)]);
    switch (p) {
    case PIECE_NONE:
        x = bx;
        y = by;
        switch (g.mole_exit) {
        case MOVE_UP: y = by - s / 2; break;
        case MOVE_RIGHT: x = bx + s / 2; break;
        case MOVE_DOWN: y = by + s / 2; break;
        case MOVE_LEFT: x = bx - s / 2; break;
        }
        break;
    case PIECE_HORIZONTAL:
        x = h <= 127 ? bx - 32 + s : bx + 32 - s;
        y = by;
        break;
    case PIECE_VERTICAL:
        x = bx;
        y = h >= 64 && h <= 191 ? by - 32 + s : by + 32 - s;
        break;
    case PIECE_CROSS:
        x = bx;
        y = by;
        if (h >= 32 && h <= 95)
            x = bx - 32 + s;
        else if (h >= 96 && h <= 159)
            y = by - 32 + s;
        else if (h >= 160 && h <= 223)
            x = bx + 32 - s;
        else
            y = by + 32 - s;
        break;
    default: {
        // A quarter circle of radius 32 around the corner's pivot.
        static const int off_x[] = {32, -32, -32, 32}, off_y[] = {32, 32, -32, -32};
        const int k = p - PIECE_CORNER_RB;
        const int px_ = bx + off_x[k], py = by + off_y[k];
        const int dx = fixtoi(fixcos(itofix(h)) * 32), dy = fixtoi(fixsin(itofix(h)) * 32);
        const bool rising = heading_rises(k, h);
        x = rising ? px_ - dx : px_ + dx;
        y = rising ? py - dy : py + dy;
        break;
    }
    }
}

BITMAP *mole_picture(const GroundArt &art)
{
    static const int frames[4] = {ITEM_MOLE_STAND, ITEM_MOLE_STEP, ITEM_MOLE_STRIDE,
                                  ITEM_MOLE_STEP};
    return item_bitmap(frames[(art.anim_counter / 8) & 3]);
}

void draw_mole(BITMAP *page, const GroundArt &art, const Ground &g)
{
    BITMAP *pic = mole_picture(art);
    if (!pic || !on_ground(g.mole_col, g.mole_row))
        return;
    rotate_sprite_anywhere(page, pic, art.mole_x, art.mole_y,
                           itofix(g.mole_heading));
}

void make_level_palette(const RGB *base, int level, RGB *out)
{
    for (int i = 0; i < 128; i++)
        out[i] = base[i];
    auto shade = [level](unsigned char v) -> unsigned char {
        if (level % 2)
            return (unsigned char)(v / 2 + v / 4);
        return (unsigned char)(2 * v > 63 ? 63 : 2 * v);
    };
    for (int i = 128; i < 256; i++) {
        out[i].r = shade(base[i - 128].r);
        out[i].g = shade(base[i - 128].g);
        out[i].b = shade(base[i - 128].b);
        out[i].filler = 0;
    }
    out[128].r = 54;
    out[128].g = 20;
    out[128].b = 0;
}

void tint_dug_texture(BITMAP *texture, int level)
{
    if (!texture)
        return;
    for (int y = 0; y < texture->h; y++)
        for (int x = 0; x < texture->w; x++) {
            int c = getpixel(texture, x, y);
            putpixel(texture, x, y, level % 2 ? c & 0x7F : c | 0x80);
        }
}

}  // namespace tunnelix
