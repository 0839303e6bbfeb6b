// moledata_preview DATAFILE OUTDIR: composes mock-up screens from the packed
// moledata.dat the way the game draws them (ground, tunnels, panels, mole,
// menu with title and stars) and writes them as BMP and PNG for looking at.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "art.h"
#include "molepal.h"
#include "title.h"

namespace {

// Loaded once in main and shared by all the drawing functions, which address its items by number.
DATAFILE *data;

// Hands out the datafile's own bitmap, not a copy: callers must not destroy it, and whatever they
// draw on it stays for later screens. The RLE sprites, palettes and font are cast from data[]
// directly instead.
BITMAP *item_bmp(int i)
{
    return (BITMAP *)data[i].dat;
}

void save_png(BITMAP *b, PALETTE pal, const std::string &dir, const std::string &name)
{
    // The BMP is written first because convert reads it. If the conversion fails, a message is
    // printed, the BMP stays and the run goes on.
    std::string bmp = dir + "/" + name + ".bmp";
    art_save(b, pal, bmp);
    std::string cmd = "convert '" + bmp + "' '" + dir + "/" + name + ".png'";
    if (std::system(cmd.c_str()) != 0)
        std::fprintf(stderr, "could not convert %s\n", bmp.c_str());
}

// Tunnel masks as the game makes them.
BITMAP *masks[8];

void make_masks()
{
    // Piece 0 is empty, 1 runs across, 2 runs up and down, 3 is both, and 4-7 are bends. Tunnel
    // pixels hold 128 and the rest 0, so OR-ing a mask onto soil sets bit 7 exactly where the
    // tunnel lies.
    for (int p = 0; p < 8; p++) {
        BITMAP *m = create_bitmap_ex(8, 64, 64);
        clear_to_color(m, 0);
        if (p == 1 || p == 3)
            rectfill(m, 0, 20, 63, 43, 128);
        if (p == 2 || p == 3)
            rectfill(m, 20, 0, 43, 63, 128);
        // The tile corner each bend curves around: piece 4 joins right and bottom, 5 left and
        // bottom, 6 left and top, 7 right and top.
        static const int corner[8][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {63, 63}, {0, 63}, {0, 0}, {63, 0}};
        if (p >= 4) {
            // Filling radius 43 and then clearing radius 19 leaves pixels 20-43 along the edges,
            // the same band as the straight pieces, so neighbouring tunnels meet without a step.
            // The order matters, as the larger disc would cover the smaller.
            circlefill(m, corner[p][0], corner[p][1], 43, 128);
            circlefill(m, corner[p][0], corner[p][1], 19, 0);
        }
        masks[p] = m;
    }
}

// The line the game draws just outside a piece's tunnel, in entry 1.
void draw_rim(BITMAP *w, int piece)
{
    BITMAP *m = masks[piece];
    // Allegro's getpixel gives -1 outside a bitmap, which would count as tunnel; the bounds test
    // makes it false. The rim is thus drawn only beside real tunnel pixels, and the tunnel's
    // mouths at the tile edge stay open.
    auto in = [m](int x, int y) { return x >= 0 && y >= 0 && x < 64 && y < 64 && getpixel(m, x, y); };
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            if (!in(x, y) && (in(x - 1, y) || in(x + 1, y) || in(x, y - 1) || in(x, y + 1)))
                putpixel(w, x, y, 1);
}

// A soil of 0 leaves the cell undrawn, 1-6 pick a ground, 12 the dug earth and 13 the obstacle.
// The piece indexes masks; dug matters only when there is a piece, and passes only for a dug
// crossing (piece 3).
struct Cell {
    int soil, piece, dug, passes;
};
// Indexed row first, then column. game_screen refills it for each level before draw_cell reads it.
Cell ground[7][9];

// Exists only while game_screen runs; draw_cell reaches it through soil 13.
BITMAP *obstacle_tile;

BITMAP *soil_picture(int soil)
{
    if (soil == 12)
        return item_bmp(4);
    if (soil == 13)
        return obstacle_tile;
    // Soils 1-6 are items 10-15.
    return item_bmp(9 + soil);
}

void draw_cell(BITMAP *page, int c, int r)
{
    const Cell &cell = ground[r][c];
    if (!cell.soil)
        return;
    // The cell is composed on a scratch bitmap, so the shared soil picture is not altered.
    BITMAP *w = create_bitmap_ex(8, 64, 64);
    BITMAP *soil = soil_picture(cell.soil);
    blit(soil, w, 0, 0, 0, 0, 64, 64);
    BITMAP *m = masks[cell.piece];
    BITMAP *tex = item_bmp(4);
    if (cell.piece && cell.dug) {
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++)
                if (getpixel(m, x, y))
                    putpixel(w, x, y, getpixel(tex, x, y));
        if (cell.piece == 3 && (cell.passes == 1 || cell.passes == 2))
            for (int y = 0; y < 64; y++)
                for (int x = 0; x < 64; x++) {
                    // With one pass the upper and lower arms still count as undug, with two the
                    // left and right ones. They get shaded soil back, read from the soil picture
                    // because w already holds dug earth there.
                    bool arm = cell.passes == 1 ? (x >= 20 && x <= 43 && (y < 20 || y > 43))
                                                : (y >= 20 && y <= 43 && (x < 20 || x > 43));
                    if (arm)
                        putpixel(w, x, y, getpixel(soil, x, y) | 128);
                }
    } else if (cell.piece) {
        // An undug tunnel shows as the same soil moved to the palette's upper half: pixel 45
        // becomes 45 | 128 = 173.
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++)
                putpixel(w, x, y, getpixel(w, x, y) | getpixel(m, x, y));
    }
    if (cell.piece)
        draw_rim(w, cell.piece);
    // The grid starts at (32, 20), so column 2, row 4 lands at (160, 276).
    blit(w, page, 0, 0, 32 + 64 * c, 20 + 64 * r, 64, 64);
    destroy_bitmap(w);
}

// The game screen of `level` with a mock path dug from its start.
void game_screen(int level, const std::string &dir)
{
    PALETTE pal;
    // Works on a copy, so that deriving the level's upper half leaves the stored palette as it was
    // for the next level.
    for (int i = 0; i < 256; i++)
        pal[i] = ((RGB *)data[9].dat)[i];
    derive_upper_half(pal, level);
    BITMAP *tex = item_bmp(4);
    // Odd levels clear bit 7 of the dug earth and even ones set it, directly in the datafile's
    // picture. The low seven bits survive, so the result doesn't depend on which level ran before.
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            putpixel(tex, x, y, level % 2 ? getpixel(tex, x, y) & 127 : getpixel(tex, x, y) | 128);

    int k = (level - 1) % 6 + 1;
    // The obstacle sprite is drawn over a copy of this level's soil, which must be ready before
    // draw_cell meets soil 13.
    obstacle_tile = create_bitmap_ex(8, 64, 64);
    blit(item_bmp(9 + k), obstacle_tile, 0, 0, 0, 0, 64, 64);
    draw_rle_sprite(obstacle_tile, (RLE_SPRITE *)data[25].dat, 0, 0);

    for (int r = 0; r < 7; r++)
        for (int c = 0; c < 9; c++)
            ground[r][c] = {k, 0, 0, 0};
    // These four cells lie under the two panels, so they hold no ground.
    ground[0][0] = ground[0][1] = ground[6][7] = ground[6][8] = {0, 0, 0, 0};
    // The same mock game on every level: start at (2, 4) moving up.
    ground[4][2] = {12, 0, 1, 0};
    ground[2][6] = {13, 0, 1, 0};
    ground[5][6] = {13, 0, 1, 0};
    ground[3][2] = {k, 2, 1, 2};
    ground[2][2] = {k, 4, 1, 2};
    ground[2][3] = {k, 1, 1, 1};
    ground[2][4] = {k, 3, 1, 1};
    ground[2][5] = {k, 5, 1, 0};  // the mole is digging here
    // Pieces that are laid but not dug; they appear only as shaded soil with a rim.
    ground[3][5] = {k, 2, 0, 0};
    ground[4][5] = {k, 6, 0, 0};
    ground[4][4] = {k, 1, 0, 0};
    ground[4][3] = {k, 3, 0, 0};
    ground[1][4] = {k, 2, 0, 0};
    ground[3][4] = {k, 2, 0, 0};

    BITMAP *page = create_bitmap_ex(8, 640, 480);
    clear_to_color(page, 0);
    for (int r = 0; r < 7; r++)
        for (int c = 0; c < 9; c++)
            draw_cell(page, c, r);
    blit(item_bmp(23), page, 0, 0, 0, 0, 128, 48);
    blit(item_bmp(24), page, 0, 0, 512, 432, 128, 48);

    // The mole's own cell, dug as far as step s of a left-bottom corner.
    const int mc = 5, mr = 2, s = 34;
    // Rebuilds the cell that draw_cell has just shown fully dug: first as undug shaded soil, then
    // with dug earth only as far as the mole has come.
    BITMAP *mcell = create_bitmap_ex(8, 64, 64);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            putpixel(mcell, x, y, getpixel(item_bmp(9 + k), x, y) | getpixel(masks[5], x, y));
    draw_rim(mcell, 5);
    // Rays sweep from the bottom-left pixel, the centre of bend 5, along the top edge and then
    // down the right one, two end points a step. Steps 0-31 cover the top; step 34 ends at (63, 4)
    // and (63, 5).
    for (int i = 0; i <= s; i++) {
        int ends[2][2];
        if (i < 32) {
            ends[0][0] = 2 * i; ends[0][1] = 0; ends[1][0] = 2 * i + 1; ends[1][1] = 0;
        } else {
            ends[0][0] = 63; ends[0][1] = 2 * i - 64; ends[1][0] = 63; ends[1][1] = 2 * i - 63;
        }
        for (auto &e : ends) {
            // Taking the longer axis as the step count leaves no gaps along the ray. One of the
            // two distances is always 63, so the division below never meets zero.
            int n = std::max(std::abs(e[0]), std::abs(e[1] - 63));
            for (int j = 0; j <= n; j++) {
                int x = e[0] * j / n, y = 63 + (e[1] - 63) * j / n;
                // Rays cross the whole tile, but only pixels within the bend turn into dug earth.
                if (getpixel(masks[5], x, y))
                    putpixel(mcell, x, y, getpixel(tex, x, y));
            }
        }
    }
    masked_blit(mcell, page, 0, 0, 32 + 64 * mc, 20 + 64 * mr, 64, 64);

    // The mole on its quarter circle.
    int heading = 64 + s;
    // Allegro counts 256 units to a turn, so heading 98 is about 138 degrees, between right (64)
    // and down (128). Here px, py is (338, 190) and dx, dy is (-24, 21), which puts the sprite at
    // (362, 169), 32 pixels from the pivot at the cell's bottom-left corner.
    int bx = 64 * mc + 50, by = 64 * mr + 30;
    int px = bx - 32, py = by + 32;
    int dx = fixtoi(fixmul(fixcos(itofix(heading)), itofix(32)));
    int dy = fixtoi(fixmul(fixsin(itofix(heading)), itofix(32)));
    int mole_x = px - dx, mole_y = py - dy;
    rotate_sprite(page, item_bmp(19 + (level % 3)), mole_x, mole_y, itofix(heading));

    // Queue panel contents: four pieces at half size, next at the right.
    const int queue[4] = {4, 3, 7, 1};
    for (int i = 0; i < 4; i++) {
        BITMAP *q = create_bitmap_ex(8, 32, 32);
        // Taking every second pixel halves the 64x64 mask. Tunnel pixels keep the value 128, the
        // entry derive_upper_half sets to brown, and the zeros let the panel's well show through.
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 32; x++)
                putpixel(q, x, y, getpixel(masks[queue[i]], 2 * x, 2 * y));
        rect(q, 0, 0, 31, 31, bestfit_color(pal, 32, 32, 32));
        // Entry 0 of the queue is the next piece and goes rightmost, at x 96; the others follow
        // leftwards to x 0.
        masked_blit(q, page, 0, 0, 96 - 32 * i, 3, 32, 32);
        destroy_bitmap(q);
    }
    int white = bestfit_color(pal, 63, 63, 63);
    textprintf_ex(page, font, 8, 37, white, -1, "Left: %d", 7 + level);
    // The score box at (6, 23)-(59, 37) of the panel, shifted by the panel's position (512, 432).
    rectfill(page, 518, 455, 571, 469, bestfit_color(pal, 10, 1, 1));
    textprintf_ex(page, font, 522, 459, white, -1, "%6d", 12450 * level);
    rectfill(page, 220, 0, 419, 18, 0);
    static const char *names[6] = {"1: The Garden", "2: Farmer's Field", "3: The Lawn",
                                   "4: Badlands", "5: Flower Beds", "6: Alien World"};
    textout_centre_ex(page, (FONT *)data[27].dat, names[k - 1], 320, 0, white, -1);
    // Preview of the next piece under the pointer, and a "-200" mark.
    int pc = 3, pr = 5;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            if (getpixel(masks[queue[0]], x, y))
                putpixel(page, 32 + 64 * pc + x, 20 + 64 * pr + y, bestfit_color(pal, 63, 0, 0));
    rect(page, 32 + 64 * pc, 20 + 64 * pr, 95 + 64 * pc, 83 + 64 * pr, white);
    // The dark text goes first, two pixels lower and to the right, to act as a shadow under the
    // white one.
    textout_centre_ex(page, (FONT *)data[27].dat, "-200", 64 + 64 * 7, 42 + 64 * 3,
                      bestfit_color(pal, 2, 2, 2), -1);
    textout_centre_ex(page, (FONT *)data[27].dat, "-200", 62 + 64 * 7, 40 + 64 * 3, white, -1);
    draw_rle_sprite(page, (RLE_SPRITE *)data[8].dat, 32 + 64 * pc + 40, 20 + 64 * pr + 30);

    save_png(page, pal, dir, "game" + std::to_string(level));
    destroy_bitmap(page);
    destroy_bitmap(mcell);
    destroy_bitmap(obstacle_tile);
}

void menu_screen(const std::string &dir)
{
    PALETTE pal;
    for (int i = 0; i < 256; i++)
        pal[i] = ((RGB *)data[28].dat)[i];
    menu_ramps(pal);
    BITMAP *page = create_bitmap_ex(8, 640, 480);
    clear_to_color(page, 0);
    // A fixed seed gives the same star field on each run with the same C library.
    std::srand(5);
    for (int i = 0; i < 1000; i++) {
        float x = std::rand() % 1280 - 640, y = std::rand() % 960 - 480, z = std::rand() % 2046 + 2;
        // Stars take turns among four 32-entry ramps starting at 64, 96, 128 and 160. Depth z runs
        // from 2 to 2047, so the nearest get base + 32 and the farthest base + 1. Those projected
        // off the page are dropped by putpixel's clipping.
        int base = 64 + 32 * (i % 4);
        putpixel(page, (int)(512 * x / z + 320), (int)(512 * y / z + 240), base + 32 - (int)(z / 64));
    }
    for (int i = 0; i < 8; i++)
        draw_sprite(page, item_bmp(title_pieces[i].item), title_pieces[i].x, title_pieces[i].y);
    static const char *labels[4] = {"Start game", "Options", "High scores", "Exit"};
    static const int lx[4] = {274, 288, 274, 308}, ly[4] = {190, 230, 270, 330};
    static const int tops[4] = {184, 224, 264, 324};
    FONT *f = (FONT *)data[27].dat;
    for (int i = 0; i < 4; i++) {
        // Each button is 33 lines high and changes colour every second line: 143-159 for the
        // first, 175-191 for the others.
        for (int s = 0; s <= 32; s++)
            hline(page, 220, tops[i] + s, 419, s / 2 + (i == 0 ? 143 : 175));
        textout_ex(page, f, labels[i], lx[i], ly[i], 0, -1);
        textout_ex(page, f, labels[i], lx[i] - 2, ly[i] - 2, i == 0 ? 84 + 6 : 82, -1);
    }
    textout_ex(page, f, "by", 460, 110, 192, -1);
    textout_ex(page, f, "the Mole Team", 490, 110, 193, -1);
    textout_ex(page, font, "Code: the team", 128, 460, 90, -1);
    textout_ex(page, font, "Pictures: the team", 296, 460, 156, -1);
    textout_ex(page, font, "Music: the team", 104, 470, 90, -1);
    textout_ex(page, font, "Thanks for playing", 264, 470, 156, -1);
    draw_rle_sprite(page, (RLE_SPRITE *)data[17].dat, 330, 196);
    save_png(page, pal, dir, "menu");
    destroy_bitmap(page);
}

// Every picture enlarged, soils and dug earth tiled 2x2 to show the seams.
void sheet(const std::string &dir)
{
    // Uses the game palette just as stored, so this sheet has to be drawn before game_screen
    // changes bit 7 of the dug earth.
    PALETTE pal;
    for (int i = 0; i < 256; i++)
        pal[i] = ((RGB *)data[9].dat)[i];
    BITMAP *page = create_bitmap_ex(8, 1024, 700);
    clear_to_color(page, 1);
    // Items 10-15 are the six soils, and the seventh column is the dug earth.
    for (int k = 0; k < 7; k++) {
        BITMAP *t = item_bmp(k == 6 ? 4 : 10 + k);
        for (int j = 0; j < 4; j++)
            blit(t, page, 0, 0, 10 + k * 140 + (j % 2) * 64, 10 + (j / 2) * 64, 64, 64);
    }
    for (int m = 0; m < 3; m++) {
        // Each mole is drawn on a small piece of ground first and then enlarged four times, which
        // keeps its transparent pixels from showing as black.
        BITMAP *back = create_bitmap_ex(8, 28, 44);
        blit(item_bmp(m == 0 ? 12 : m == 1 ? 4 : 10), back, 0, 0, 0, 0, 28, 44);
        draw_sprite(back, item_bmp(19 + m), 0, 0);
        stretch_blit(back, page, 0, 0, 28, 44, 10 + m * 130, 160, 112, 176);
        destroy_bitmap(back);
    }
    for (int m = 0; m < 3; m++)
        for (int a = 0; a < 4; a++) {
            int ox = 420 + a * 60, oy = 160 + m * 60;
            rect(page, ox - 1, oy - 1, ox + 48, oy + 48, 6);
            // The four angles are 11, 32, 53 and 74 of 256, roughly 15 to 104 degrees.
            rotate_sprite(page, item_bmp(19 + m), ox + 6, oy, itofix(a * 21 + 11));
        }
    BITMAP *rock = create_bitmap_ex(8, 64, 64);
    blit(item_bmp(12), rock, 0, 0, 0, 0, 64, 64);
    draw_rle_sprite(rock, (RLE_SPRITE *)data[25].dat, 0, 0);
    stretch_blit(rock, page, 0, 0, 64, 64, 680, 160, 192, 192);
    BITMAP *p = create_bitmap_ex(8, 16, 22);
    // The RLE sprite skips its transparent pixels, so a grey backing is laid first to make its
    // outline visible.
    clear_to_color(p, 6);
    draw_rle_sprite(p, (RLE_SPRITE *)data[8].dat, 0, 0);
    stretch_blit(p, page, 0, 0, 16, 22, 900, 160, 64, 88);
    stretch_blit(item_bmp(23), page, 0, 0, 128, 48, 10, 400, 384, 144);
    stretch_blit(item_bmp(24), page, 0, 0, 128, 48, 420, 400, 384, 144);
    textout_ex(page, (FONT *)data[27].dat, "Magnificent Mole Manoeuvrers 0123456789", 10, 560, 10, -1);
    textout_ex(page, (FONT *)data[27].dat, "FIVE crosses +10000  Mole in a suitcase", 10, 585, 10, -1);
    save_png(page, pal, dir, "sheet");
    destroy_bitmap(page);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DATAFILE OUTDIR\n", argv[0]);
        return 2;
    }
    art_start();
    data = load_datafile(argv[1]);
    if (!data) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    // The masks must exist before game_screen, which uses them for the cells, the queue and the
    // preview piece.
    make_masks();
    sheet(argv[2]);
    menu_screen(argv[2]);
    // Six levels show each soil once and alternate between the darker and the brighter upper half.
    for (int level = 1; level <= 6; level++) {
        game_screen(level, argv[2]);
        // Each level changes the dug earth in place, as the game does.
    }
    unload_datafile(data);
    return 0;
}
