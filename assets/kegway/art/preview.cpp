// kegway_preview KDATA OUTDIR: composes mock-up screens from the packed
// datafiles the way the game draws them (a level of each tileset, the
// title, the menu, the options screen, the high-score table) and writes
// them as BMP, and PNG when ImageMagick's convert is there.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "art.h"
#include "kart.h"

namespace {

std::string out_dir;

// The BMP is written first and stays even if the conversion fails. A non-zero status covers both a
// missing convert and one that reports an error.
void save(BITMAP *b, const PALETTE pal, const std::string &name)
{
    std::string bmp = out_dir + "/" + name + ".bmp";
    art_save(b, pal, bmp);
    std::string cmd = "command -v convert >/dev/null 2>&1 && convert '" + bmp + "' '" + out_dir + "/" +
                      name + ".png'";
    if (std::system(cmd.c_str()) != 0)
        std::fprintf(stderr, "kegway_preview: %s.bmp only (no convert)\n", name.c_str());
}

DATAFILE *load(const std::string &path)
{
    DATAFILE *d = load_datafile(path.c_str());
    if (!d) {
        std::fprintf(stderr, "cannot load %s\n", path.c_str());
        std::exit(1);
    }
    return d;
}

int nearest(const PALETTE pal, int r, int g, int b)
{
    // Callers pass channels from 0 to 255, while Allegro palettes hold 0 to 63: 255 becomes 63 and
    // 90 becomes 22.
    return bestfit_color(pal, r >> 2, g >> 2, b >> 2);
}

// ---- a level ----

struct Tiles {
    // The array ends at an entry of type DAT_END, and the sprites and font handed out below point
    // into it. They are valid until level_screen unloads it.
    DATAFILE *data;
    // Walks the entries comparing both type and name. A missing sprite ends the program, so
    // callers use the result without a null check.
    RLE_SPRITE *find(const char *name)
    {
        for (DATAFILE *o = data; o->type != DAT_END; o++)
            if (o->type == DAT_RLE_SPRITE && std::strcmp(get_datafile_property(o, DAT_NAME), name) == 0)
                return (RLE_SPRITE *)o->dat;
        std::fprintf(stderr, "tileset lacks %s\n", name);
        std::exit(1);
    }
    // The number is padded to three digits, so num("BACK", 7) looks for BACK007.
    RLE_SPRITE *num(const char *prefix, int n)
    {
        char buf[32];
        std::sprintf(buf, "%s%03d", prefix, n);
        return find(buf);
    }
    // If the datafile held several fonts the last would win; with none the result is null.
    FONT *font()
    {
        FONT *f = nullptr;
        for (DATAFILE *o = data; o->type != DAT_END; o++)
            if (o->type == DAT_FONT)
                f = (FONT *)o->dat;
        return f;
    }
    // Leaves pal untouched when the datafile has no palette object, so the caller's array would
    // then stay uninitialised.
    void palette(PALETTE pal)
    {
        for (DATAFILE *o = data; o->type != DAT_END; o++)
            if (o->type == DAT_PALETTE)
                std::memcpy(pal, o->dat, sizeof(PALETTE));
    }
};

struct Cell {
    // b is the ground picture, counted from 0. p and o hold a path and an overlay value where 0
    // means none, so their pictures are numbered one lower than the value.
    int b, p, o;
};

// Maps column and row to the top left of the cell's box on screen. Column 3, row 5 gives x = 294 -
// 56 + 49 = 287 and y = 160 - 48 = 112, while cell (0, 0) starts at (-56, -48), partly off the
// page.
void origin(int c, int r, int &x, int &y)
{
    x = 98 * c - 56 + (r % 2 ? 49 : 0);
    y = 32 * r - 48;
}

// Builds 256 dials of 16 by 16 pixels, dial m at column m % 16 and row m / 16, showing m / 256 of
// a full turn. The caller must destroy the sheet.
BITMAP *clock_sheet(const PALETTE pal)
{
    BITMAP *s = blank(256, 256);
    for (int m = 0; m < 256; m++) {
        int px = 16 * (m % 16), py = 16 * (m / 16);
        for (int k = 0; k < m; k++) {
            // Allegro's fixed-point angles have 256 steps to the circle, so k serves directly as
            // the angle. Sine for x and minus cosine for y start the sweep at the top and run
            // clockwise: k = 64 ends at (px + 14, py + 7), pointing right.
            int ex = px + 7 + (int)std::lround(7 * fixtof(fixsin(itofix(k)))),
                ey = py + 7 - (int)std::lround(7 * fixtof(fixcos(itofix(k))));
            line(s, px + 7, py + 7, ex, ey, 255);
        }
        // Clears a small cross in the middle, where all the spokes meet, so the dial has a hole.
        putpixel(s, px + 7, py + 6, 0);
        putpixel(s, px + 6, py + 7, 0);
        putpixel(s, px + 7, py + 7, 0);
        putpixel(s, px + 8, py + 7, 0);
        putpixel(s, px + 7, py + 8, 0);
    }
    int red = nearest(pal, 255, 0, 0), yellow = nearest(pal, 255, 255, 0), green = nearest(pal, 0, 255, 0);
    // The value 255 was just a marker for filled pixels. Each row of dials is 16 pixels high, so y
    // < 64 covers dials 0 to 63 (red), y < 128 covers 64 to 127 (yellow), and the rest are green.
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++)
            if (s->line[y][x])
                s->line[y][x] = y < 64 ? red : y < 128 ? yellow : green;
    return s;
}

struct Barrel {
    // entry and exit are side numbers, and travel runs from 0 at the entry side to 63 at the exit
    // side. burst is 0 for a whole barrel, otherwise a count that selects the bursting picture.
    int c, r, entry, exit, travel, burst;
};

void barrel_centre(const Barrel &b, int &x, int &y, int &side)
{
    // The first half of the trip counts inwards from the entry side and the second half outwards
    // to the exit side. Travel 20 is distance 20 on the entry side, travel 40 is distance 23 on
    // the exit side, and both 31 and 32 give 31, so the barrel doesn't jump at the centre.
    int d = b.travel <= 31 ? b.travel : 63 - b.travel;
    side = b.travel <= 31 ? b.entry : b.exit;
    int ox, oy;
    origin(b.c, b.r, ox, oy);
    int bx, by;
    barrel_offset(side, d, bx, by);
    x = ox + bx;
    y = oy + by;
}

void level_screen(int set, const std::string &kdata)
{
    char file[64];
    std::sprintf(file, "/LEVSET%02d.DAT", set);
    Tiles t{load(kdata + file)};
    PALETTE pal;
    t.palette(pal);
    FONT *f = t.font();

    // Indexed row first, unlike the lists below, which give the column first. Starting from zeros
    // means no path and no overlay until a list sets one.
    Cell grid[18][10] = {};
    // Ground, one hex digit per cell (rows 0-17, columns 0-9): a brewery
    // yard with its hedge, lawn, loading deck and pond; a harbour quay with
    // a boardwalk and the water below.
    // Only columns 0-6 (and a sliver of 7) are on screen.
    static const char *const yard[18] = {
        "bb00010a", "bb000d0a", "b5000100", "b500003e", "560000e3", "56001034",
        "55000003", "650000f4", "551000f4", "50022004", "60222208", "50222108",
        "55022088", "777c0889", "77700898", "777a0888", "77aa0988", "77770888"};
    static const char *const harbour[18] = {
        "44400aaa", "4400100a", "400100fa", "40001000", "0f000100", "00010001",
        "100000f0", "00010000", "2222f222", "22222f22", "77777777", "777d7777",
        "b8877898", "88977889", "89877888", "88877898", "88977888", "88888888"};
    const char *const *ground = set == 1 ? yard : harbour;
    for (int r = 0; r < 18; r++)
        for (int c = 0; c < 10; c++) {
            // The strings have 8 characters, so columns 8 and 9 fall back to ground 0 instead of
            // being read past the end.
            char ch = c < (int)std::strlen(ground[r]) ? ground[r][c] : '0';
            // Letters must be lower case: 'd' gives 13.
            grid[r][c].b = ch <= '9' ? ch - '0' : ch - 'a' + 10;
        }
    // A route from the start (1, 5) to the end (5, 4).
    struct P {
        // The third member is a path value in the route and in the waiting paths, but an overlay
        // value in the scenery lists.
        int c, r, p;
    } route[] = {{2, 6, 6}, {2, 8, 3}, {2, 9, 2}, {3, 8, 8}, {3, 7, 1}, {3, 5, 7}, {3, 3, 4}, {4, 2, 5}, {4, 3, 9}};
    for (const P &p : route)
        grid[p.r][p.c].p = p.p;
    grid[5][3].o = 1;   // a bridge over the straight run
    grid[8][3].o = 6;   // a tunnel on the north-east run
    // Paths waiting to be placed, and broken ones.
    struct P more[] = {{5, 8, 7}, {6, 10, 2}, {4, 12, 10}, {1, 12, 13}, {5, 6, 12}, {3, 11, 9}, {4, 5, 11},
                       {1, 2, 14}, {4, 8, 15}, {6, 4, 3}, {5, 10, 5}};
    for (const P &p : more)
        if (grid[p.r][p.c].b != 8 && grid[p.r][p.c].b != 9)
            grid[p.r][p.c].p = p.p;
    // Scenery: column, row, overlay value.
    static const P yard_things[] = {{0, 1, 7}, {1, 3, 8}, {1, 14, 10}, {2, 15, 9}, {0, 13, 15},
                                    {0, 10, 11}, {6, 6, 12}, {0, 12, 13}, {5, 2, 13}};
    static const P harbour_things[] = {{1, 10, 12}, {5, 10, 12}, {3, 10, 12}, {1, 4, 11}, {6, 2, 11},
                                       {4, 8, 11}, {6, 6, 11}, {2, 11, 9},  {6, 11, 10}, {0, 10, 15}};
    if (set == 1)
        for (const P &p : yard_things)
            grid[p.r][p.c].o = p.p;
    else
        for (const P &p : harbour_things)
            grid[p.r][p.c].o = p.p;

    BITMAP *page = blank(640, 480);
    for (int r = 0; r < 18; r++)
        for (int c = 0; c < 10; c++) {
            int x, y;
            origin(c, r, x, y);
            if (x > 728)
                continue;
            const Cell &cell = grid[r][c];
            // Ground, path and overlay must be drawn in this order, as each covers the one before.
            // Path value 1 uses PATH000.
            draw_rle_sprite(page, t.num("BACK", cell.b), x, y);
            if (cell.p)
                draw_rle_sprite(page, t.num("PATH", cell.p - 1), x, y);
            if (cell.o)
                draw_rle_sprite(page, t.num("OVER", cell.o - 1), x, y);
        }
    const int PANEL_X = 464, PANEL_Y = 6;
    RLE_SPRITE *panel = t.find("PANEL1");
    draw_rle_sprite(page, panel, PANEL_X, PANEL_Y);

    // Barrels on all three axes, one under the bridge and one bursting.
    std::vector<Barrel> barrels = {{2, 6, 5, 3, 20, 0},  {3, 7, 4, 0, 12, 0}, {3, 5, 3, 0, 40, 0},
                                   {2, 8, 0, 2, 10, 0},  {4, 2, 4, 2, 50, 0}, {3, 3, 3, 1, 5, 0},
                                   {5, 8, 3, 0, 30, 14}};
    RLE_SPRITE *a = t.find("BARA000");
    for (const Barrel &b : barrels) {
        int x, y, side;
        barrel_centre(b, x, y, side);
        // Opposite sides share a rolling axis, so side % 3 picks the picture: 0 and 3 use BARA000,
        // 1 and 4 use BARC000, 2 and 5 use BARB000. A burst count of 14 selects BARX003.
        RLE_SPRITE *pic = b.burst ? t.num("BARX", b.burst / 4)
                                  : side % 3 == 0 ? a : side % 3 == 1 ? t.find("BARC000") : t.find("BARB000");
        // Half the size of BARA000 centres every barrel picture, whichever one is drawn.
        draw_rle_sprite(page, pic, x - a->w / 2, y - a->h / 2);
    }
    // The barrels have just been painted over the overlays of their cells. Drawing those overlays
    // again puts the barrel under the bridge; it needs its own loop so that no later barrel covers
    // a finished overlay.
    for (const Barrel &b : barrels) {
        int x, y;
        origin(b.c, b.r, x, y);
        if (grid[b.r][b.c].o)
            draw_rle_sprite(page, t.num("OVER", grid[b.r][b.c].o - 1), x, y);
    }
    // Cursor outlines: the held cell, a refused cell, an accepted cell.
    int ox, oy;
    origin(5, 10, ox, oy);
    draw_rle_sprite(page, t.find("OUTLSWAP"), ox, oy);
    origin(5, 8, ox, oy);
    draw_rle_sprite(page, t.find("OUTLNO"), ox, oy);
    origin(6, 10, ox, oy);
    draw_rle_sprite(page, t.find("OUTLYES"), ox, oy);

    // Score.
    int px = PANEL_X + panel->w / 2;
    // The shadow goes first, in entry 0 and two pixels down and right. For the text itself Allegro
    // takes colour -1 as the font's own colours, and the last -1 leaves the background untouched.
    textout_centre_ex(page, f, "12480", px + 2, PANEL_Y + 30, 0, -1);
    textout_centre_ex(page, f, "12480", px, PANEL_Y + 28, -1, -1);

    // Start at (1, 5) with sides 2 and 3, heading 2; end at (5, 4) open on 5.
    BITMAP *sheet = clock_sheet(pal);
    struct Mark {
        // a is a bit set of open sides, with bit j for side j, and dir is the side whose arrow
        // differs at a start. left is the number printed on the cell; time and limit drive the
        // dial.
        int c, r, a, dir, left, time, limit;
        bool start;
    } marks[] = {{1, 5, (1 << 2) | (1 << 3), 2, 6, 400, 600, true},
                 {5, 4, (1 << 5) | (1 << 0), 0, 3, 900, 1800, false},
                 {7, 9, (1 << 4), 4, 0, 50000, 1800, false}};
    for (const Mark &m : marks) {
        int cx, cy;
        origin(m.c, m.r, cx, cy);
        // The dial is left out once time reaches the limit, which is how the third mark, with
        // 50000 against 1800, goes without one.
        bool shows = m.time <= m.limit - 1;
        if (shows && m.left > 0) {
            draw_rle_sprite(page, t.find("TIMER"), cx, cy);
            // Rounds the share of the limit to the nearest of the 256 dials: 400 of 600 gives
            // 170.67, so dial 171, found at column 11, row 10 of the sheet.
            int pic = (int)std::floor(m.time * 256.0 / m.limit + 0.5);
            masked_blit(sheet, page, 16 * (pic % 16), 16 * (pic / 16), cx + 25, cy + 25, 16, 16);
        }
        for (int j = 0; j < 6; j++) {
            if (!(m.a & (1 << j)))
                continue;
            // At a start the heading gets ARROUTY and other open sides ARROUTN, so the first mark
            // draws ARROUTY002 and ARROUTN003. Elsewhere the choice depends on whether left is
            // above 0.
            const char *n = m.start ? (j == m.dir ? "ARROUTY" : "ARROUTN") : (m.left ? "ARRINY" : "ARRINN");
            draw_rle_sprite(page, t.num(n, j), cx, cy);
        }
        char num[16];
        std::sprintf(num, "%d", m.left);
        // With a dial in the middle, the number moves to the lower left of the cell; without one
        // it is centred across the box.
        int tx = shows ? cx + 12 : cx + 32, ty = shows ? cy + 44 : cy + 22;
        int colour = m.left == 0 ? nearest(pal, 255, 0, 0) : -1;
        textout_centre_ex(page, f, num, tx + 2, ty + 2, 0, -1);
        textout_centre_ex(page, f, num, tx, ty, colour, -1);
    }
    // Texts: an arrival and a burst.
    int yellow = nearest(pal, 255, 255, 0), red = nearest(pal, 255, 0, 0);
    textout_centre_ex(page, f, "+16", 393 + 2, 150 + 2, 0, -1);
    textout_centre_ex(page, f, "+16", 393, 150, yellow, -1);
    textout_centre_ex(page, f, "-50", 420 + 2, 180 + 2, 0, -1);
    textout_centre_ex(page, f, "-50", 420, 180, red, -1);
    textout_centre_ex(page, f, "LOW TIME", 320 + 2, 10 + 2, 0, -1);
    textout_centre_ex(page, f, "LOW TIME", 320, 10, -1, -1);
    draw_rle_sprite(page, t.find("MOUSEPTR1"), 470 - 3, 300 - 3);
    draw_rle_sprite(page, t.find("MOUSEPTR2"), 520 - 3, 300 - 3);

    char name[32];
    std::sprintf(name, "level_set%d", set);
    save(page, pal, name);

    // A sheet of every sprite of the set, on grey, for close looks.
    BITMAP *sh = blank(800, 600);
    clear_to_color(sh, nearest(pal, 90, 90, 90));
    int x = 4, y = 4, row_h = 0;
    for (DATAFILE *o = t.data; o->type != DAT_END; o++) {
        if (o->type != DAT_RLE_SPRITE)
            continue;
        RLE_SPRITE *s = (RLE_SPRITE *)o->dat;
        // Starts a new row when the sprite would run into the 4-pixel right margin. The tallest
        // sprite of the finished row sets the step down, so rows don't overlap.
        if (x + s->w > 796) {
            x = 4;
            y += row_h + 4;
            row_h = 0;
        }
        draw_rle_sprite(sh, s, x, y);
        x += s->w + 4;
        row_h = std::max(row_h, s->h);
    }
    textout_ex(sh, f, "The quick brown fox: 0123456789 CLOCKED =PAUSED=", 8, 570, -1, -1);
    std::sprintf(name, "sheet_set%d", set);
    save(sh, pal, name);
    destroy_bitmap(sh);
    destroy_bitmap(sheet);
    destroy_bitmap(page);
    // Must come after the last drawing, because the panel, the barrel sprites and the font f all
    // live inside this datafile.
    unload_datafile(t.data);
}

// ---- title, menu, options, high scores ----

DATAFILE *common;

// Puts one palette together from several objects: 0 to 47 from object 4, 48 to 95 from object 5,
// and 96 to 143 computed here. The menu takes 144 to 255 from object 7, while the title takes 192
// to 255 from object 9 and leaves 144 to 191 black.
void title_palette(PALETTE pal, bool menu)
{
    for (int i = 0; i < 256; i++)
        pal[i] = RGB{0, 0, 0, 0};
    RGB *p4 = (RGB *)common[4].dat, *p5 = (RGB *)common[5].dat, *p7 = (RGB *)common[7].dat,
        *p9 = (RGB *)common[9].dat;
    for (int i = 0; i < 48; i++)
        pal[i] = p4[i];
    for (int i = 48; i < 96; i++)
        pal[i] = p5[i];
    // Three 16-step ramps for the stars, tinted red, green and blue. The last step has 60 in the
    // main channel and 30 in the others, inside Allegro's limit of 63.
    for (int k = 0; k < 16; k++) {
        pal[96 + k] = RGB{(unsigned char)(4 * k), (unsigned char)(2 * k), (unsigned char)(2 * k), 0};
        pal[112 + k] = RGB{(unsigned char)(2 * k), (unsigned char)(4 * k), (unsigned char)(2 * k), 0};
        pal[128 + k] = RGB{(unsigned char)(2 * k), (unsigned char)(2 * k), (unsigned char)(4 * k), 0};
    }
    if (menu)
        for (int i = 144; i < 256; i++)
            pal[i] = p7[i];
    else
        for (int i = 192; i < 256; i++)
            pal[i] = p9[i];
}

// Projects random points in space onto the page. squash scales their height about y = 60: 1 keeps
// the full spread, and 0 puts all of them on one level plane.
void stars(BITMAP *page, float squash)
{
    // A fixed seed gives the same star field on each run with the same C library.
    srand(5);
    for (int g = 0; g < 200; g++) {
        // The depth starts at 2, so the divisions by z below can't meet a zero.
        int x = rand() % 1280 - 640, y = rand() % 960 - 480, z0 = rand() % 2046 + 2;
        int base = (g % 3) * 16 + 96;
        // Six dots, each 10 units deeper than the last, make a short streak that runs towards the
        // vanishing point.
        for (int k = 0; k < 6; k++) {
            int z = z0 + 10 * k;
            int sx = (int)(x * 512.0 / z + 320);
            int sy = (int)(((y - 60) * squash + 60) * 512.0 / z + 240);
            // Nearer dots are brighter: z = 200 gives base + 15 and z = 2000 gives base + 1. Below
            // 128 the sum reaches base + 16, the start of the next ramp, so the test drops those
            // dots.
            int c = base + 16 - z / 128;
            if (c < base + 16)
                putpixel(page, sx, sy, c);
        }
    }
}

void draw_logo(BITMAP *page, int logo_y)
{
    for (const LogoPiece &p : logo_pieces)
        draw_rle_sprite(page, (RLE_SPRITE *)common[p.object].dat, LOGO_X + p.dx, logo_y + p.dy);
}

void title_screen()
{
    PALETTE pal;
    title_palette(pal, false);
    BITMAP *page = blank(640, 480);
    stars(page, 0.0f);
    draw_logo(page, 170);
    BITMAP *barrel = (BITMAP *)common[10].dat;
    int bx = 300, by = 202;
    // Turns the barrel about its own centre at its natural size. The angle follows the horizontal
    // position, in 256 steps to the turn: (300 + 156) % 256 is 200.
    pivot_scaled_sprite(page, barrel, bx + barrel->w / 2, by + barrel->h / 2, barrel->w / 2, barrel->h / 2,
                        itofix((bx + 156) % 256), itofix(1));
    save(page, pal, "title");
    destroy_bitmap(page);
}

void menu_screen()
{
    PALETTE pal;
    title_palette(pal, true);
    BITMAP *page = blank(640, 480);
    stars(page, 1.0f);
    draw_logo(page, 0);
    for (int i = 0; i < 5; i++) {
        const MenuButton &b = menu_buttons[i];
        // The first button is shown highlighted. Highlighted buttons are packed as plain bitmaps
        // and normal ones as RLE sprites, so each kind needs its own drawing call and cast.
        if (i == 0)
            masked_blit((BITMAP *)common[b.highlight].dat, page, 0, 0, b.x, b.y, 176, 56);
        else
            draw_rle_sprite(page, (RLE_SPRITE *)common[b.normal].dat, b.x, b.y);
    }
    textout_centre_ex(page, font, "Made with our own generators and Allegro", 320, 460, 120, -1);
    draw_rle_sprite(page, (RLE_SPRITE *)common[8].dat, 300 - 3, 270 - 3);
    save(page, pal, "menu");
    destroy_bitmap(page);
}

void options_screen()
{
    PALETTE pal;
    title_palette(pal, true);
    for (int k = 0; k < 8; k++) {
        // No logo appears on this screen, so its low palette entries can be reused: 8 to 15 become
        // greys and 16 to 23 yellows, each falling from 63 to 35 in red and green.
        pal[8 + k] = RGB{(unsigned char)(63 - 4 * k), (unsigned char)(63 - 4 * k), (unsigned char)(63 - 4 * k), 0};
        pal[16 + k] = RGB{(unsigned char)(63 - 4 * k), (unsigned char)(63 - 4 * k), 40, 0};
    }
    FONT *f = (FONT *)common[6].dat;
    BITMAP *normal = blank(240, 370), *hi = blank(240, 370);
    const char *labels[10] = {"Levels:",          "Mouse speed:",   "Music volume:", "Effects volume:",
                              "Backdrop bright:", "Path bright:",   "Barrel bright:", "Pointer bright:",
                              "Panel bright:",    "Text bright:"};
    for (int b = 0; b < 11; b++) {
        int t = 34 * b;
        // Shades each bar from entry 143 at the top to 129 at the bottom, all within the blue star
        // ramp.
        for (int y = t; y < t + 30; y++)
            hline(normal, 0, y, 239, 143 - (y - t) / 2);
        if (b < 10) {
            textout_ex(normal, f, labels[b], 12, t + 6, 0, -1);
            textout_ex(normal, f, labels[b], 10, t + 4, -1, -1);
        } else {
            textout_centre_ex(normal, f, "OK:", 122, 346, 0, -1);
            textout_centre_ex(normal, f, "OK:", 120, 344, -1, -1);
        }
    }
    for (int y = 0; y < 370; y++)
        for (int x = 0; x < 240; x++) {
            // Both versions come from a single drawing. Bars move from the blue ramp to the red
            // one in hi, and font pixels move to the greys there and to the yellows in normal: 180
            // becomes 12 and 20. p is read first because normal is changed in the same step.
            int p = normal->line[y][x];
            if (p >= 128 && p <= 143)
                hi->line[y][x] = p - 32;
            else if (p >= 176 && p <= 183) {
                hi->line[y][x] = p - 168;
                normal->line[y][x] = p - 160;
            } else
                hi->line[y][x] = p;
        }
    BITMAP *page = blank(640, 480);
    stars(page, 1.0f);
    int yellow = nearest(pal, 255, 255, 0);
    textout_centre_ex(page, f, "Kegway Options:", 320, 12, yellow, -1);
    textout_centre_ex(page, f, "Brewery yard classics", 320, 76, yellow, -1);
    const int ys[11] = {100, 134, 168, 202, 236, 270, 304, 338, 372, 406, 450};
    for (int b = 0; b < 11; b++) {
        BITMAP *src = b == 3 ? hi : normal;
        int sy = b == 10 ? 340 : 34 * b;
        blit(src, page, 0, sy, 200, ys[b], 240, 30);
    }
    textout_ex(page, f, "Default levels", 292, 106, 0, -1);
    textout_ex(page, f, "Default levels", 290, 104, yellow, -1);
    for (int i = 0; i < 3; i++) {
        rectfill(page, 374 + 12 * i, 142, 384 + 12 * i, 160, 0);
        rectfill(page, 372 + 12 * i, 140, 382 + 12 * i, 158, yellow);
    }
    for (int row = 2; row < 10; row++) {
        int y = ys[row];
        // Sample settings: 6 and 8 bars for the two volumes, then row % 8 + 1, which gives 5 for
        // row 4, 8 for row 7 and 1 for row 8.
        int n = row == 2 ? 6 : row == 3 ? 8 : row % 8 + 1;
        for (int i = 0; i < n; i++) {
            rectfill(page, 374 + 8 * i, y + 8, 380 + 8 * i, y + 26, 0);
            rectfill(page, 372 + 8 * i, y + 6, 378 + 8 * i, y + 24, yellow);
        }
    }
    draw_rle_sprite(page, (RLE_SPRITE *)common[8].dat, 330 - 3, 215 - 3);
    save(page, pal, "options");
    destroy_bitmap(page);
    destroy_bitmap(normal);
    destroy_bitmap(hi);
}

// Adds offset to the non-zero pixels of a rectangle whose far edges are inclusive. It shifts
// whatever is there, so it must run once per text and before other text enters the rectangle. Just
// the far edges are clipped, so x0 and y0 must not be negative.
void recolour(BITMAP *b, int x0, int y0, int x1, int y1, int offset)
{
    for (int y = y0; y <= y1 && y < b->h; y++)
        for (int x = x0; x <= x1 && x < b->w; x++)
            if (b->line[y][x])
                b->line[y][x] += offset;
}

void hiscore_screen()
{
    PALETTE pal;
    for (int i = 0; i < 256; i++)
        pal[i] = RGB{0, 0, 0, 0};
    struct G {
        // Each group fills eight entries from first onwards, matching the font's eight shades. A
        // step of -6 takes 63 down to 21 at k = 7, so channels stay in range.
        int first;
        int r0, g0, b0, rs, gs, bs;  // colour at k = 0 and its step per k
    } groups[] = {{8, 63, 63, 63, -3, -3, -3},  {16, 63, 63, 63, 0, -6, -6},  {24, 63, 63, 63, 0, -3, -6},
                  {32, 63, 63, 63, 0, 0, -6},   {40, 63, 63, 63, -3, 0, -6},  {48, 63, 63, 63, -6, 0, -6},
                  {56, 63, 63, 63, -6, 0, -3},  {64, 63, 63, 63, -6, 0, 0},   {72, 63, 63, 63, -6, -3, 0},
                  {80, 63, 63, 63, -6, -6, 0},  {88, 63, 63, 63, -3, -6, 0},  {96, 63, 63, 63, 0, -6, 0},
                  {104, 63, 63, 16, -6, -6, 0}};
    for (const G &g : groups)
        for (int k = 0; k < 8; k++)
            pal[g.first + k] = RGB{(unsigned char)(g.r0 + g.rs * k), (unsigned char)(g.g0 + g.gs * k),
                                   (unsigned char)(g.b0 + g.bs * k), 0};
    pal[112] = RGB{63, 0, 0, 0};
    pal[255] = RGB{63, 63, 63, 0};
    FONT *f = (FONT *)common[6].dat;
    BITMAP *page = blank(640, 480);
    textout_centre_ex(page, f, "Boldest, Best Barrel Barons", 320, 0, -1, -1);
    // The font draws with entries 176 to 183, so the offset is the wanted group minus 176: -72
    // leads to 104, -168 to 8 and -80 to 96.
    recolour(page, 0, 0, 639, 27, -72);
    textout_centre_ex(page, f, "Brewery yard classics", 320, 28, -1, -1);
    recolour(page, 0, 28, 639, 57, -168);
    textout_ex(page, f, "Rank", 24, 62, -1, -1);
    textout_ex(page, f, "Name", 96, 62, -1, -1);
    textout_ex(page, f, "Score", 440, 62, -1, -1);
    textout_ex(page, f, "Level", 530, 62, -1, -1);
    recolour(page, 24, 62, 639, 91, -80);
    const char *names[10] = {"Kegway", "Mr Enterkey", "Barrel Baroness", "Kegway", "Cooper Jo",
                             "Kegway", "Kegway",      "Hops & Malt",     "Kegway", "Kegway"};
    for (int i = 0; i < 10; i++) {
        int y = 94 + 30 * i;
        char s[32];
        std::sprintf(s, "%d", i + 1);
        textout_ex(page, f, s, 42, y, -1, -1);
        recolour(page, 42, y, 42 + text_length(f, s), y + 29, -72);
        textout_ex(page, f, names[i], 96, y, -1, -1);
        // Gives each name its own colour group, from 16 for the first row to 88 for the tenth.
        recolour(page, 96, y, 96 + text_length(f, names[i]), y + 29, 8 * i - 160);
        std::sprintf(s, "%d", 1000 - 100 * i + (i == 1 ? 950 : 0));
        textout_ex(page, f, s, 440, y, -1, -1);
        recolour(page, 440, y, 440 + text_length(f, s), y + 29, -168);
        const char *lv = i == 1 ? "end" : "1";
        textout_ex(page, f, lv, 550, y, -1, -1);
        recolour(page, 550, y, 550 + text_length(f, lv), y + 29, -168);
    }
    textout_centre_ex(page, font, "Please enter your name in the high score table", 320, 400, 255, -1);
    save(page, pal, "hiscore");

    // The level-set intro screen: the font's ramp in greys 63..42.
    PALETTE grey;
    for (int i = 0; i < 256; i++)
        grey[i] = RGB{0, 0, 0, 0};
    // Just the font's own entries are lit, so the intro text needs no recolouring.
    for (int k = 0; k < 8; k++)
        grey[176 + k] = RGB{(unsigned char)(63 - 3 * k), (unsigned char)(63 - 3 * k), (unsigned char)(63 - 3 * k), 0};
    // The page still holds the score table, which has to go before the page is used again.
    clear_to_color(page, 0);
    textout_centre_ex(page, f, "Brewery yard classics", 320, 200, -1, -1);
    textout_centre_ex(page, f, "Level 1: Roll out the barrels", 320, 240, -1, -1);
    save(page, grey, "intro");
    destroy_bitmap(page);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s KDATA OUTDIR\n", argv[0]);
        return 2;
    }
    art_start();
    // save builds its paths from this variable, so it must be set before the first screen is
    // drawn.
    out_dir = argv[2];
    std::string kdata = argv[1];
    // The four screens that follow read this shared pointer, so it is loaded before them and
    // unloaded after the last. level_screen loads and frees its own datafile.
    common = load(kdata + "/COMMON.DAT");
    title_screen();
    menu_screen();
    options_screen();
    hiscore_screen();
    unload_datafile(common);
    level_screen(1, kdata);
    level_screen(2, kdata);
    return 0;
}
