/*
 * Turns the game's state into pixels on the draw page and builds the art this needs. build_palette
 * and art_open work from the loaded datafile: four 16-entry ramps, and the four shapes shifted
 * into each of them. For a frame, plan_blocks announces the blocks before the erase, and
 * draw_frame then paints in layers, skipping blocks the page still holds. Both walk the blocks
 * through for_each_block, because they are matched by position in the list. draw_table_backdrop
 * repaints from the background instead and records nothing.
 */
#include "tiltpile/draw.h"

#include <cstdio>

#include "shell/pages.h"
#include "tiltpile/data.h"

namespace tiltpile {

Art art;

void build_palette(RGB *pal)
{
    const RGB *low = item_palette(ITEM_PAL_LOW), *mid = item_palette(ITEM_PAL_MID);
    const RGB *ramps = item_palette(ITEM_RAMPS), *high = item_palette(ITEM_PAL_HIGH);
    for (int i = 0; i < 16; i++)
        pal[i] = low[i];
    for (int i = 16; i < 32; i++)
        pal[i] = mid[i];
    // One set of intensities gives four ramps: red at 32, green at 48, blue at 64 and yellow at
    // 80. Entry 37 of the datafile palette (i = 5) sets entries 37, 53, 69 and 85.
    for (int i = 0; i < 16; i++) {
        const RGB &v = ramps[32 + i];
        pal[32 + i] = RGB{v.r, 10, 10, 0};
        pal[48 + i] = RGB{10, v.g, 10, 0};
        pal[64 + i] = RGB{10, 10, v.b, 0};
        pal[80 + i] = RGB{v.r, v.g, 10, 0};
    }
    for (int i = 96; i < 256; i++)
        pal[i] = high[i];
}

int art_open()
{
    art_close();
    for (int j = 0; j < 4; j++)
        for (int k = 0; k < 4; k++) {
            BITMAP *shape = item_bitmap(ITEM_SHAPE0 + k);
            BITMAP *b = create_bitmap_ex(8, shape->w, shape->h);
            if (!b)
                return -1;
            // Stored before the next one is made, so that after a failure art_close can free those
            // already created.
            art.block[j][k] = b;
            for (int y = 0; y < shape->h; y++)
                for (int x = 0; x < shape->w; x++) {
                    int v = shape->line[y][x];
                    // Zero is transparent in a masked blit and must stay 0 in every colour. Any
                    // other pixel moves up by whole ramps: 40 becomes 72 for colour 2, in the blue
                    // ramp.
                    b->line[y][x] = v ? v + 16 * j : 0;
                }
        }
    return 0;
}

void art_close()
{
    for (auto &row : art.block)
        for (BITMAP *&b : row) {
            if (b)
                destroy_bitmap(b);
            b = nullptr;
        }
}

DirtyRects game_dirty()
{
    DirtyRects d;
    dirty_rects_reset(d, DIRTY_RECTS, DIRTY_PIXELS);
    return d;
}

void blit_recorded(DirtyRects &dirty, BITMAP *page, BITMAP *source, int x, int y)
{
    masked_blit(source, page, 0, 0, x, y, CELL, CELL);
    dirty_record(dirty, x, y, CELL, CELL);
}

// As the timer falls from 191 to 128 the queue slides left a pixel a tick, from 351 to 288, the
// screen x of cell (1, 3). At a drop the entries move up one place; with the timer back at 192 or
// more, the new entry 0 stands at 352, just where it stood as entry 1.
int queue_x(int t)
{
    if (t <= 127)
        return 288;
    if (t <= 191)
        return 160 + t;
    return 352;
}

namespace {

// Every block of a frame, the board's then the queue's, in drawing order:
// each(picture, x, y).
template <class Each> void for_each_block(const Board &board, Each each)
{
    for (int r = 0; r < BOARD_SIZE; r++)
        for (int c = 0; c < BOARD_SIZE; c++) {
            const Cell &cell = board.cell[r][c];
            if (is_block(cell))
                each(art.block[cell.colour][cell.shape], cell_screen_x(r, c) + cell.x_offset,
                     cell_screen_y(r) + cell.y_offset);
        }
    const int x = queue_x(board.drop_timer);
    for (int i = 0; i < QUEUE_SIZE; i++) {
        const QueuedBlock &b = board.next_blocks[i];
        each(art.block[b.colour][b.shape], x + CELL * i, 0);
    }
}

void draw_blocks(DirtyRects &dirty, const Board &board)
{
    int i = 0;
    for_each_block(board, [&](BITMAP *b, int x, int y) {
        // The i-th block has to meet the i-th planned item, so the board must not change between
        // plan_blocks and this call. A planned block is already listed and is blitted again only
        // if the page did not keep it; any other is drawn and recorded here.
        const auto &items = dirty.current_items;
        const bool planned = i < (int)items.size() && items[i].picture == b && items[i].x == x &&
                             items[i].y == y;
        if (!planned)
            blit_recorded(dirty, pages.draw_page, b, x, y);
        else if (!dirty_kept(dirty, i))
            masked_blit(b, pages.draw_page, 0, 0, x, y, CELL, CELL);
        i++;
    });
}

void draw_outline(DirtyRects &dirty, const PointerView &pointer)
{
    if (pointer.col < 0 || pointer.row < 0)
        return;
    int x = cell_screen_x(pointer.row, pointer.col), y = cell_screen_y(pointer.row);
    rect(pages.draw_page, x, y, x + CELL - 1, y + CELL - 1, makecol(255, 255, 255));
    dirty_record(dirty, x, y, CELL, CELL);
}

void draw_gravity_indicator(DirtyRects &dirty, int gravity_flag)
{
    RLE_SPRITE *left = item_sprite(ITEM_GRAVITY_LEFT);
    RLE_SPRITE *shown = gravity_flag ? item_sprite(ITEM_GRAVITY_RIGHT) : left;
    draw_rle_sprite(pages.draw_page, shown, GRAVITY_X, GRAVITY_Y);
    // Either sprite is recorded at the left one's size, which works because the item table gives
    // both as 96x96.
    dirty_record(dirty, GRAVITY_X, GRAVITY_Y, left->w, left->h);
}

void draw_pointer(DirtyRects &dirty, const PointerView &pointer)
{
    RLE_SPRITE *s = item_sprite(ITEM_POINTER);
    // A pointer at (100, 100) puts the sprite at (84, 84), so the middle pixel of its 33 lies on
    // the point.
    const int x = pointer.x - POINTER_HOT_X, y = pointer.y - POINTER_HOT_Y;
    draw_rle_sprite(pages.draw_page, s, x, y);
    dirty_record(dirty, x, y, s->w, s->h);
}

void draw_hud(DirtyRects &dirty, const Board &board, int top_score)
{
    BITMAP *page = pages.draw_page;
    FONT *f = item_font();
    char line[64];
    std::snprintf(line, sizeof line, "Score: %d", board.score);
    // Colour -1 keeps the font's own colours, and background -1 lets the page show between the
    // letters. Old text therefore has to be erased first, and text reaching outside HUD_W x HUD_H
    // would not be.
    textout_ex(page, f, line, 0, 0, -1, -1);
    std::snprintf(line, sizeof line, "Last combo: %d", board.last_combo);
    textout_ex(page, f, line, 0, 20, -1, -1);
    std::snprintf(line, sizeof line, "Zaps: %d", board.zaps);
    textout_ex(page, f, line, 0, 40, -1, -1);
    std::snprintf(line, sizeof line, "Level: %d (%d to next)", board.level,
                  LEVEL_STEPS - board.level_progress);
    textout_ex(page, f, line, 0, 60, -1, -1);
    std::snprintf(line, sizeof line, "Highscore: %d", top_score);
    textout_ex(page, f, line, 0, 80, -1, -1);
    dirty_record(dirty, 0, 0, HUD_W, HUD_H);
    if (board.zaps == 0) {
        const char *warning = "No zaps!";
        int w = text_length(f, warning);
        textout_centre_ex(page, f, warning, WARNING_X, WARNING_Y, -1, -1);
        dirty_record(dirty, WARNING_X - w / 2, WARNING_Y, w, text_height(f));
    }
}

}  // namespace

void plan_blocks(DirtyRects &dirty, const Board &board)
{
    for_each_block(board, [&](BITMAP *b, int x, int y) { dirty_plan(dirty, b, x, y, CELL, CELL); });
}

void draw_particles(DirtyRects &dirty, const Particles &particles)
{
    BITMAP *page = pages.draw_page;
    // Rows above the pile's top hold no dust.
    const int top = particles.dust_top;
    // dust_top equals DUST_H while the pile is empty, and then there is nothing to blit.
    if (top < DUST_H)
        masked_blit(particles.dust, page, 0, top, 0, DUST_Y + top, DUST_W, DUST_H - top);
    for (int i = 0; i < particles.count; i++) {
        const Particle &p = particles.particle[i];
        int x = fix_to_pixel(p.x), y = fix_to_pixel(p.y);
        putpixel(page, x, y, p.colour);
        dirty_record_pixel(dirty, x, y);
    }
}

void draw_plate(BITMAP *page, int left, int top, int right, int bottom, int fill)
{
    const int brass = makecol(200, 160, 80), edge = makecol(12, 10, 8);
    // The fill comes first because the frame is drawn over its edge; the outermost line lies one
    // pixel outside the given rectangle.
    rectfill(page, left, top, right, bottom, fill);
    rect(page, left - 1, top - 1, right + 1, bottom + 1, edge);
    rect(page, left, top, right, bottom, brass);
    rect(page, left + 1, top + 1, right - 1, bottom - 1, brass);
    rect(page, left + 2, top + 2, right - 2, bottom - 2, edge);
}

void draw_table_backdrop()
{
    BITMAP *page = pages.draw_page, *background = item_bitmap(ITEM_BACKGROUND);
    if (!background)
        return;
    blit(background, page, 0, 0, 0, 0, background->w, background->h);
    // The board spans the rows, the name-entry frame and both message
    // lines. It is colour 0, the ground name entry writes the name on, so
    // an entered name sits on the board like every other.
    const int left = 10, top = 54, right = 629, bottom = 472;
    draw_plate(page, left, top, right, bottom, 0);
    // Fine rules between the rows, clear of the entry frame's rows.
    const int rule = makecol(72, 58, 30);
    for (int row = 0; row < 9; row++)
        hline(page, left + 8, 118 + 30 * row, right - 8, rule);
}

void draw_frame(DirtyRects &dirty, const Game &game)
{
    // Blocks come first, as they would otherwise cover the outline and the particles lying on
    // them.
    draw_blocks(dirty, game.board);
    draw_outline(dirty, game.pointer);
    draw_particles(dirty, game.particles);
    draw_gravity_indicator(dirty, game.board.gravity_flag);
    draw_pointer(dirty, game.pointer);
    draw_hud(dirty, game.board, game.top_score);
}

}  // namespace tiltpile
