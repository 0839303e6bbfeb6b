/*
 * Draws the level screen one page at a time. What stands still lives in level_draw.background; a
 * frame first erases its page's old rectangles from that picture, then draws barrels, markers,
 * texts and the pointer over it and records rectangles for the next erasing. A changed cell is
 * painted into the background before the frame, so that later erasing brings back its new look.
 * level_draw_open has to succeed first, then level_draw_colours, which gives the clock pictures
 * and warning texts their colours.
 */
#include "kegway/draw.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "kegway/data_common.h"
#include "shell/pages.h"
#include "shell/timing.h"

namespace kegway {

LevelDraw level_draw;

namespace {

enum {
    SCORE_DY = 28,          // score text below the panel's top
    SCORE_SHADOW_DY = 30,
    SCORE_RECORD_H = 20,
    COUNT_CORNER_DX = 12,   // the count beside the clock
    COUNT_CORNER_DY = 44,
    COUNT_MIDDLE_DY = 22,
    COUNT_RECORD_H = 22,
    CLOCK_RECORD_DX = 12,
    CLOCK_RECORD_DY = 10,
    CLOCK_RECORD_W = 40,
    CLOCK_RECORD_H = 44,
    SHADOW = 2,             // texts are drawn over a black copy this far down-right
    RING = 2,               // and inside a rounded outline this wide in the font's edge colour
    TEXT_PICTURE_W = 320,   // room for the longest level text and its outline
    TEXT_PICTURE_H = 48,
    POINTER_HOT = 3,
    OVERLAY_NEAR = 15,      // travel within this of a cell edge: the neighbour's bridge covers it
    PAUSE_TEXT_Y = 230,
    PAUSE_HINT_Y = 256,     // the library's 8-pixel font, above the box's bottom edge
    // One tick below the full span, so a start still at 600 shows no clock and one at 599 does.
    START_CLOCK_LAST = START_CLOCK_SPAN - 1,
    END_CLOCK_LAST = END_CLOCK_SPAN - 1
};

// An out-of-range value gives null, which sprite() skips, so a bad cell value leaves a gap instead
// of reading past the table.
RLE_SPRITE *tile(RLE_SPRITE *const *table, int value)
{
    return value >= 0 && value < TILE_VALUES ? table[value] : nullptr;
}

void record(int x, int y, int w, int h)
{
    dirty_record(level_draw.dirty, x, y, w, h);
}

// Records the union of a rectangle and another one, so what a text really
// covered (its shadow and outline included) is erased even where it spills over.
void record_union(int x, int y, int w, int h, int x2, int y2, int w2, int h2)
{
    // Works on edges, not sizes: a strip 100 wide at x 600 and a text 122 wide at 590 end at 700
    // and 712, so the record starts at 590 and is 122 wide.
    const int left = std::min(x, x2), top = std::min(y, y2);
    const int right = std::max(x + w, x2 + w2), bottom = std::max(y + h, y2 + h2);
    record(left, top, right - left, bottom - top);
}

// `recorded` is for pictures a later frame must erase; layers the background holds as well do
// without it. A missing sprite is neither drawn nor recorded.
void sprite(BITMAP *bmp, const RLE_SPRITE *s, int x, int y, bool recorded)
{
    if (!s)
        return;
    draw_rle_sprite(bmp, s, x, y);
    if (recorded)
        record(x, y, s->w, s->h);
}

void cell_layers(BITMAP *bmp, const Cell &c, const Tileset &t, int x, int y)
{
    sprite(bmp, tile(t.back_tiles, c.b), x, y, false);
    if (c.p)
        sprite(bmp, tile(t.path_tiles, c.p), x, y, false);
    if (c.o)
        sprite(bmp, tile(t.overlay_tiles, c.o), x, y, false);
}

// Two codes stand for palette entries found at run time. Other values pass through, among them -1,
// with which Allegro prints a colour font in its own colours.
int text_colour(int colour)
{
    switch (colour) {
    case TEXT_RED: return level_draw.red;
    case TEXT_YELLOW: return level_draw.yellow;
    default: return colour;
    }
}

// A text over its black shadow, with its left edge at `left`, ringed in the
// font's edge colour so that it reads over arrows and clocks as well. The
// ring is made in a picture of its own and goes onto the page in one copy.
void shadowed_text(BITMAP *bmp, const char *text, int left, int y, int colour)
{
    FONT *f = common.game_font;
    textout_ex(bmp, f, text, left + SHADOW, y + SHADOW, 0, -1);
    BITMAP *pic = level_draw.text_picture;
    const int w = text_length(f, text) + 2 * RING, h = text_height(f) + 2 * RING;
    // A text too big for the picture, say 317 pixels wide plus 4 of ring against 320, is still
    // printed over its shadow but gets no ring.
    if (!pic || w > pic->w || h > pic->h) {
        textout_ex(bmp, f, text, left, y, colour, -1);
        return;
    }
    // Differs from both blank 0 and FONT_EDGE, so the loops can tell letters from ring and the
    // ring doesn't grow from its own pixels.
    const int INK = 1;
    rectfill(pic, 0, 0, w - 1, h - 1, 0);
    textout_ex(pic, f, text, RING, RING, INK, -1);
    // Round every letter pixel, the ring's blank pixels take the edge colour.
    for (int py = 0; py < h; py++)
        for (int x = 0; x < w; x++) {
            if (pic->line[py][x] != INK)
                continue;
            for (int dy = -RING; dy <= RING; dy++) {
                const int ny = py + dy;
                if (ny < 0 || ny >= h)
                    continue;
                // Two rows away the ring reaches 1 pixel sideways, on nearer rows 2. That cuts the
                // corners off the 5 by 5 square and rounds the outline.
                const int reach = std::abs(dy) == RING ? RING - 1 : RING;
                for (int nx = std::max(0, x - reach); nx <= std::min(w - 1, x + reach); nx++)
                    if (!pic->line[ny][nx])
                        pic->line[ny][nx] = FONT_EDGE;
            }
        }
    textout_ex(pic, f, text, RING, RING, colour, -1);
    masked_blit(pic, bmp, 0, 0, left - RING, y - RING, w, h);
}

// The area a shadowed text covers.
void record_text(int left, int y, int len, int font_h)
{
    // Ring and shadow both end 2 pixels past the text: from left - 2, a width of len + 4 reaches
    // left + len + 2.
    record(left - RING, y - RING, len + SHADOW + RING, font_h + SHADOW + RING);
}

void draw_barrels(BITMAP *bmp, const Playfield &pf, const Tileset &t)
{
    const RLE_SPRITE *a = t.barrel_a[0];
    const int half_w = a ? a->w / 2 : 0, half_h = a ? a->h / 2 : 0;
    for (const Barrel &b : pf.barrels) {
        const RLE_SPRITE *s;
        if (b.burst > 0) {
            s = t.barrel_x[std::min(b.burst / 4, BARREL_FRAMES - 1)];
        } else {
            // Sides three apart share a picture: 1 and 4 both leave 1 and pick barrel_c.
            const int side = barrel_side(b) % 3;
            s = side == 0 ? t.barrel_a[0] : side == 1 ? t.barrel_c[0] : t.barrel_b[0];
        }
        int cx, cy;
        barrel_centre(b, cx, cy);
        sprite(bmp, s, cx - half_w, cy - half_h, true);
    }
}

void overlay_at(BITMAP *bmp, const Level &level, const Tileset &t, CellPos cell)
{
    if (!in_grid(cell.col, cell.row))
        return;
    const int o = level.grid[cell.row][cell.col].o;
    if (!o)
        return;
    int x, y;
    cell_origin(cell.col, cell.row, x, y);
    // Not recorded: the background has the same overlay here, so the redraw only hides the barrel,
    // whose own rectangle is recorded already.
    sprite(bmp, tile(t.overlay_tiles, o), x, y, false);
}

// Bridges stay over the barrels rolling under them, also while a barrel is
// still in the neighbouring cell close to the shared edge.
void draw_overlays(BITMAP *bmp, const Playfield &pf, const Tileset &t)
{
    for (const Barrel &b : pf.barrels) {
        overlay_at(bmp, pf.level, t, CellPos{b.col, b.row});
        // Near an edge the bridge of the cell behind or ahead is redrawn too; overlay_at drops
        // neighbours that lie off the grid.
        if (b.travel <= OVERLAY_NEAR)
            overlay_at(bmp, pf.level, t, neighbour(b.col, b.row, b.entry_side));
        else if (b.travel >= CELL_BOX - OVERLAY_NEAR)
            overlay_at(bmp, pf.level, t, neighbour(b.col, b.row, b.exit_side));
    }
}

const RLE_SPRITE *outline_sprite(const Tileset &t, Outline kind)
{
    switch (kind) {
    case OUTLINE_NO: return t.outline_no;
    case OUTLINE_YES: return t.outline_yes;
    case OUTLINE_SWAP: return t.outline_swap;
    default: return nullptr;
    }
}

void outline_at(BITMAP *bmp, const RLE_SPRITE *s, CellPos cell)
{
    int x, y;
    cell_origin(cell.col, cell.row, x, y);
    sprite(bmp, s, x, y, true);
}

void draw_cursor(BITMAP *bmp, const Playfield &pf, const Tileset &t, const FrameView &v)
{
    // The held cell keeps its swap outline wherever the mouse goes. The mouse's own outline is
    // drawn second and lies on top when both share a cell.
    if (pf.held)
        outline_at(bmp, t.outline_swap, pf.held_cell);
    outline_at(bmp, outline_sprite(t, v.outline.kind), v.outline.cell);
}

void draw_score(BITMAP *bmp, const Playfield &pf, const Tileset &t, const FrameView &v)
{
    const Level &l = pf.level;
    const int panel_w = t.panel_sprite ? t.panel_sprite->w : 0;
    const int x = l.panel_x + panel_w / 2;
    const std::string text = score_text(pf.score);
    const int len = text_length(common.game_font, text.c_str());
    const int colour = pf.score > v.record_score ? level_draw.red : -1;
    textout_centre_ex(bmp, common.game_font, text.c_str(), x + SHADOW, l.panel_y + SCORE_SHADOW_DY, 0, -1);
    textout_centre_ex(bmp, common.game_font, text.c_str(), x, l.panel_y + SCORE_DY, colour, -1);
    record_union(l.panel_x, l.panel_y + SCORE_DY, panel_w, SCORE_RECORD_H, x - len / 2,
                 l.panel_y + SCORE_DY, len + SHADOW, text_height(common.game_font) + SHADOW);
}

void draw_pause_box(BITMAP *bmp)
{
    // Stays at 4 as long as the pause lasts, then climbs from -4 to 0 with one background copy a
    // frame, so that both pages lose the box. The box is not recorded as dirty, hence the
    // counting.
    int &box = level_draw.pause_box;
    if (box > 0) {
        rectfill(bmp, PAUSE_X, PAUSE_Y, SCREEN_WIDTH / 2 + 64, SCREEN_HEIGHT / 2 + 32, 0);
        textout_centre_ex(bmp, common.game_font, "=PAUSED=", SCREEN_WIDTH / 2, PAUSE_TEXT_Y, -1, -1);
        // How to go on, small, in the box under its title.
        textout_centre_ex(bmp, font, PAUSE_HINT, SCREEN_WIDTH / 2, PAUSE_HINT_Y, FONT_SHADE_FIRST,
                          -1);
    } else if (box < 0) {
        box++;
        blit(level_draw.background, bmp, PAUSE_X, PAUSE_Y, PAUSE_X, PAUSE_Y, PAUSE_W, PAUSE_H);
    }
}

void draw_arrows(BITMAP *bmp, const Point &p, bool end, const Tileset &t, int cx, int cy)
{
    if (!end && p.barrels_left == 0)
        return;
    for (int j = 0; j < SIDES; j++) {
        if (!(p.a & (1 << j)))
            continue;
        const RLE_SPRITE *s;
        if (end)
            s = p.barrels_left != 0 ? t.arrow_in_yes[j] : t.arrow_in_no[j];
        else
            s = j == p.direction ? t.arrow_out_yes[j] : t.arrow_out_no[j];
        sprite(bmp, s, cx, cy, false);
    }
}

void draw_markers(BITMAP *bmp, const Playfield &pf, const Tileset &t)
{
    const int font_h = text_height(common.game_font);
    for (int i = 0; i < POINT_RECORDS; i++) {
        const Point &p = pf.level.points[i];
        if (p.x == -1)
            continue;
        const bool end = i >= FIRST_END;
        int cx, cy;
        cell_origin(p.x, p.y, cx, cy);
        const bool clock = clock_showing(p, end);
        // The clock goes with the last barrel even if time is left, but the count stays in the
        // corner, since `clock` alone decides its place.
        if (clock && p.barrels_left > 0 && t.timer_sprite) {
            draw_rle_sprite(bmp, t.timer_sprite, cx, cy);
            const int m = clock_picture(p.time_left, end);
            // Picture 200 lies at column 8, row 12 of the sheet, so at 128, 192. Picture 256 comes
            // up just below full, at 599 of 600 ticks; it has no place there, so the clock shows
            // without a sector.
            if (m >= 0 && m < CLOCK_PICTURES)
                masked_blit(level_draw.clock_sheet, bmp, CLOCK_PICTURE * (m % 16),
                            CLOCK_PICTURE * (m / 16), cx + CLOCK_OFFSET, cy + CLOCK_OFFSET,
                            CLOCK_PICTURE, CLOCK_PICTURE);
            record(cx + CLOCK_RECORD_DX, cy + CLOCK_RECORD_DY, CLOCK_RECORD_W, CLOCK_RECORD_H);
        }
        draw_arrows(bmp, p, end, t, cx, cy);

        char count[16];
        std::snprintf(count, sizeof count, "%d", p.barrels_left);
        const int tx = clock ? cx + COUNT_CORNER_DX : cx + CELL_CENTRE;
        const int dy = clock ? COUNT_CORNER_DY : COUNT_MIDDLE_DY;
        const int len = text_length(common.game_font, count);
        shadowed_text(bmp, count, tx - len / 2, cy + dy, p.barrels_left == 0 ? level_draw.red : -1);
        record_union(cx, cy + dy, CELL_BOX, COUNT_RECORD_H, tx - len / 2 - RING, cy + dy - RING,
                     len + SHADOW + RING, font_h + SHADOW + RING);
    }
}

void draw_texts(BITMAP *bmp, const Playfield &pf)
{
    const int font_h = text_height(common.game_font);
    for (const Text &text : pf.texts) {
        if (text.text.empty())
            continue;
        const int len = text_length(common.game_font, text.text.c_str());
        const int left = text.kind == TEXT_LEFT ? text.x : text.x - len / 2;
        shadowed_text(bmp, text.text.c_str(), left, text.y, text_colour(text.colour));
        record_text(left, text.y, len, font_h);
    }
}

}  // namespace

void level_draw_reset()
{
    if (level_draw.background)
        destroy_bitmap(level_draw.background);
    if (level_draw.clock_sheet)
        destroy_bitmap(level_draw.clock_sheet);
    if (level_draw.text_picture)
        destroy_bitmap(level_draw.text_picture);
    level_draw = LevelDraw{};
    // Zero is a real screen position, so "no cell owed" needs a value of its own.
    level_draw.pending_x = -1;
}

bool level_draw_open()
{
    level_draw_reset();
    level_draw.background = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    level_draw.clock_sheet = create_bitmap(CLOCK_SHEET_SIZE, CLOCK_SHEET_SIZE);
    // Always 8 bits deep, since shadowed_text reads and writes its pixels as single bytes.
    level_draw.text_picture = create_bitmap_ex(8, TEXT_PICTURE_W, TEXT_PICTURE_H);
    if (!level_draw.background || !level_draw.clock_sheet || !level_draw.text_picture) {
        level_draw_reset();
        return false;
    }
    clear_bitmap(level_draw.background);
    build_clock_sheet(level_draw.clock_sheet);
    dirty_rects_reset(level_draw.dirty, DIRTY_CAPACITY);
    return true;
}

void draw_playfield(BITMAP *bmp, const Level &level, const Tileset &t)
{
    for (int r = 0; r < GRID_ROWS; r++) {
        for (int c = 0; c < GRID_COLS; c++) {
            int x, y;
            cell_origin(c, r, x, y);
            if (x > PLAYFIELD_LAST_X)
                break;
            cell_layers(bmp, level.grid[r][c], t, x, y);
        }
    }
    sprite(bmp, t.panel_sprite, level.panel_x, level.panel_y, false);
}

void repaint_cell(const Level &level, const Tileset &t, CellPos cell, BITMAP *page)
{
    if (!in_grid(cell.col, cell.row))
        return;
    int x, y;
    cell_origin(cell.col, cell.row, x, y);
    cell_layers(level_draw.background, level.grid[cell.row][cell.col], t, x, y);
    // Copies the finished box from the background instead of drawing the layers on the page, so
    // parts of neighbouring cells inside the box come along.
    blit(level_draw.background, page, x, y, x, y, CELL_BOX, CELL_BOX);
    level_draw.pending_x = x;
    level_draw.pending_y = y;
    level_draw.pending_page = page;
}

void build_clock_sheet(BITMAP *sheet)
{
    clear_bitmap(sheet);
    const int radius = CLOCK_PICTURE / 2 - 1, c = CLOCK_PICTURE / 2 - 1;
    for (int m = 0; m < CLOCK_PICTURES; m++) {
        const int px = CLOCK_PICTURE * (m % 16) + c, py = CLOCK_PICTURE * (m / 16) + c;
        // One line for each 256th of a turn: picture 64 has k from 0 to 63, the quarter from the
        // top to just short of the right. Picture 0 has none.
        for (int k = 0; k < m; k++) {
            // Angles in 256ths of a turn from the top, clockwise.
            const int dx = fixtoi(fixmul(itofix(radius), fixsin(itofix(k))));
            const int dy = fixtoi(fixmul(itofix(radius), fixcos(itofix(k))));
            line(sheet, px, py, px + dx, py - dy, 255);
        }
        putpixel(sheet, px, py - 1, 0);
        putpixel(sheet, px - 1, py, 0);
        putpixel(sheet, px, py, 0);
        putpixel(sheet, px + 1, py, 0);
        putpixel(sheet, px, py + 1, 0);
    }
}

void colour_clock_sheet(BITMAP *sheet, int red, int yellow, int green)
{
    // 64 pixel rows are four rows of pictures, so pictures 0-63 turn red, 64-127 yellow and the
    // rest green. For a start's clock, red begins at 148 ticks left.
    for (int y = 0; y < sheet->h; y++) {
        const int colour = y < 64 ? red : y < 128 ? yellow : green;
        // Looks for non-zero pixels, not for 255, so the sheet can be coloured again for another
        // palette. A colour of 0 would make its sectors vanish for good.
        for (int x = 0; x < sheet->w; x++)
            if (getpixel(sheet, x, y))
                putpixel(sheet, x, y, colour);
    }
}

int clock_picture(int time_left, bool end)
{
    // Adding the span and dividing by twice the span does the rounding: 300 of 600 ticks gives
    // 154200 / 1200 = 128, half a turn. The long long keeps a large time_left from overflowing.
    const long long span = end ? END_CLOCK_SPAN : START_CLOCK_SPAN;
    // Rounded to the nearest picture, halves up.
    return (int)(((long long)time_left * CLOCK_PICTURES * 2 + span) / (2 * span));
}

bool clock_showing(const Point &p, bool end)
{
    return p.time_left <= (end ? END_CLOCK_LAST : START_CLOCK_LAST);
}

std::string score_text(int score)
{
    return score > SCORE_LIMIT ? "CLOCKED" : std::to_string(score);
}

// Has to run again when the palette changes, because in 8 bits makecol searches the current one.
// The clock sheet must exist by then; it is used unchecked.
void level_draw_colours()
{
    level_draw.red = makecol(255, 0, 0);
    level_draw.yellow = makecol(255, 255, 0);
    level_draw.green = makecol(0, 255, 0);
    colour_clock_sheet(level_draw.clock_sheet, level_draw.red, level_draw.yellow,
                       level_draw.green);
}

void draw_frame_into(BITMAP *page, const FrameView &v)
{
    LevelDraw &d = level_draw;
    const Playfield &pf = *v.pf;
    const Tileset &t = *v.tileset;
    // Acts only on a change, or the count would restart with each frame. Pausing again while the
    // area is being erased goes straight back to 4.
    if (v.paused != d.paused) {
        d.paused = v.paused;
        d.pause_box = v.paused ? PAUSE_BOX_FRAMES : -PAUSE_BOX_FRAMES;
    }
    acquire_bitmap(page);
    dirty_restore(d.dirty, page, d.background);
    if (timing.pages_to_refresh > 0) {
        blit(d.background, page, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        timing.pages_to_refresh--;
    }
    // The page the cell was copied to has it already, so the debt waits for a frame into another
    // page and is then cleared. Done before the drawing below, or the copy would wipe out barrels
    // and texts.
    if (d.pending_x != -1 && page != d.pending_page) {
        blit(d.background, page, d.pending_x, d.pending_y, d.pending_x, d.pending_y, CELL_BOX,
             CELL_BOX);
        d.pending_x = -1;
    }
    // From here on later calls cover earlier ones: the overlays must follow the barrels, and the
    // pointer comes last to stay on top.
    draw_barrels(page, pf, t);
    draw_overlays(page, pf, t);
    draw_cursor(page, pf, t, v);
    draw_score(page, pf, t, v);
    draw_pause_box(page);
    draw_markers(page, pf, t);
    draw_texts(page, pf);
    sprite(page, pf.swap_lock > 0 ? t.pointer_locked_sprite : t.pointer_sprite,
           v.mouse_x - POINTER_HOT, v.mouse_y - POINTER_HOT, true);
    release_bitmap(page);
}

void draw_frame(const FrameView &v, std::vector<CellPos> &repaints)
{
    // Before the frame: the cells' old paths must not be restored over them.
    for (CellPos c : repaints)
        repaint_cell(v.pf->level, *v.tileset, c, pages.draw_page);
    // Emptied so that the next frame doesn't paint the same cells again.
    repaints.clear();
    draw_frame_into(pages.draw_page, v);
    show_page(SHOW_PRESENT);
}

}  // namespace kegway
