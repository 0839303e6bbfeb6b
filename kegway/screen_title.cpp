/*
 * Plays the title animation and then hands over to the main menu, returning its choice. In each
 * round of the loop title_tick advances the positions once per tick, title_frame draws the result
 * once, and the palette is shown after the page. Flashes and the buttons' arrival are palette
 * fades that share title.flash_level and title.flash_mode, so only one of them runs at a time. The
 * star field, the dirty rectangles and menu.title_palette are shared with the menu and have to
 * last until it returns.
 */
#include "kegway/screen_title.h"

#include <new>

#include "kegway/screen_menu.h"
#include "kegway/sound.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pages.h"
#include "shell/palette.h"
#include "shell/quit.h"
#include "shell/timing.h"

namespace kegway {

Title title;
Starfield starfield;
// Trails of six in three ramps of sixteen from entry 96, a shade per 128 of depth.
const StarLook KEGWAY_STARS = {200, 6, 3, 96, 16, 128};

// One full turn of the barrel per 256 pixels it rolls; the offset sets
// how it stands when it comes in.
enum { BARREL_ANGLE_OFFSET = 156, BARREL_MARGIN = 2, FLASH_SPEED = 3 };

void title_reset()
{
    if (title.flash)
        destroy_bitmap(title.flash);
    title = Title{};
}

bool title_tick(Title &t, int &squash)
{
    // The barrel moves one pixel a tick from -32 and comes to rest at 356 after 388 ticks.
    if (t.barrel_x <= BARREL_STOP_X)
        t.barrel_x++;
    // This test sees the tick before it is counted, so the drop begins one tick after the logo
    // starts to rise. The speed grows from 0, giving y = 202 + n(n - 1) / 2 after n falling ticks:
    // 478 after 24, and 502, out of sight, after 25.
    if (t.barrel_y <= BARREL_GONE_Y && t.tick > TITLE_FALL_AFTER) {
        t.barrel_y += t.fall_speed;
        t.fall_speed++;
    }
    t.tick++;
    if (t.tick > TITLE_FALL_AFTER) {
        // From 170 in steps of 2 the logo reaches 0 after 85 ticks, well before the buttons
        // arrive.
        if (t.logo_y > 0)
            t.logo_y -= 2;
        if (squash < SQUASH_OPEN)
            squash++;
    }
    if (t.tick == TITLE_ARRIVAL) {
        t.flash_level = 0;
        t.flash_mode = ARRIVAL_MODE;
        return true;
    }
    return false;
}

// The search starts after the last mode, so a piece flashes at most once. A flash_exact piece
// starts only if a frame falls on its very tick; the others start on the first frame past theirs.
int title_flash_due(int tick, int mode)
{
    for (int i = mode + 1; i < LOGO_PIECES; i++) {
        if (i < 0)
            continue;
        const LogoPiece &p = logo_pieces[i];
        if (p.flash_half == NO_FLASH)
            continue;
        if (p.flash_exact ? tick == p.flash_after : tick > p.flash_after)
            return i;
    }
    return -1;
}

bool logo_piece_drawn(int piece, int tick)
{
    return tick > logo_pieces[piece].drawn_after;
}

// The piece in the flash bitmap, moved into the entries the flash lights.
static void flash_start(int piece)
{
    const LogoPiece &p = logo_pieces[piece];
    BITMAP *f = title.flash;
    clear_bitmap(f);
    RLE_SPRITE *s = common_sprite(p.object);
    if (s)
        draw_rle_sprite(f, s, 0, 0);
    // Moves the piece's colours from flash_half to FLASH_FIRST, so they can fade without touching
    // the logo. Zero pixels are left alone because masked_blit treats them as transparent.
    const int offset = FLASH_FIRST - p.flash_half;
    for (int y = 0; y < f->h; y++)
        for (int x = 0; x < f->w; x++)
            if (f->line[y][x])
                f->line[y][x] = (unsigned char)(f->line[y][x] + offset);
    title.flash_level = 0;
    title.flash_mode = piece;
    title.flash_x = LOGO_X + p.dx;
    title.flash_y = title.logo_y + p.dy;
}

static void draw_arrival(BITMAP *page, int ticks)
{
    palette_scale(menu.title_palette, MENU_FIRST, PAL_SIZE - MENU_FIRST,
                  common_palette(OBJ_MENU_PALETTE), MENU_FIRST, title.flash_level);
    // Each button is off by its slide times the levels still to go, so it reaches its own x at
    // FULL_LEVEL.
    for (const MenuButton &b : menu_buttons)
        draw_recorded(page, b.normal, b.x + b.slide * (FULL_LEVEL - title.flash_level), b.y);
    title.flash_level += ticks;
    if (title.flash_level > FULL_LEVEL)
        title.flash_level = -1;
}

static void draw_flash(BITMAP *page, int ticks)
{
    const int half = logo_pieces[title.flash_mode].flash_half;
    if (title.flash_level > 0)
        palette_scale(menu.title_palette, FLASH_FIRST, LOGO_HALF, menu.title_palette, half,
                      title.flash_level);
    title.flash_level += FLASH_SPEED * ticks;
    // The level is left above FULL_LEVEL on purpose: title_sequence still has to show the
    // blackened entries before it sets -1. At 3 a tick this comes after 34 ticks, at 102.
    if (title.flash_level > FULL_LEVEL) {
        palette_black(menu.title_palette, FLASH_FIRST, LOGO_HALF);
        return;
    }
    masked_blit(title.flash, page, 0, 0, title.flash_x, title.flash_y, FLASH_W, FLASH_H);
    dirty_record(menu.rects, title.flash_x, title.flash_y, FLASH_W, FLASH_H);
}

static void draw_barrel(BITMAP *page)
{
    BITMAP *b = common_bitmap(OBJ_BARREL);
    if (!b || title.barrel_y > BARREL_GONE_Y)
        return;
    // 256 units are a full turn. The barrel enters at -32 + 156 = 124 and stops at 356 + 156 =
    // 512, which is angle 0, upright.
    const int angle = ((title.barrel_x + BARREL_ANGLE_OFFSET) % 256 + 256) % 256;
    // The library's inline shifts the coordinates, which is undefined for
    // the negative x the barrel starts at; the same call with products.
    page->vtable->pivot_scaled_sprite_flip(page, b, (title.barrel_x + b->w / 2) * 0x10000,
                                           (title.barrel_y + b->h / 2) * 0x10000,
                                           (b->w / 2) * 0x10000, (b->h / 2) * 0x10000,
                                           itofix(angle), itofix(1), FALSE);
    dirty_record(menu.rects, title.barrel_x - BARREL_MARGIN, title.barrel_y - BARREL_MARGIN,
                 b->w + 2 * BARREL_MARGIN, b->h + 2 * BARREL_MARGIN);
}

void title_frame(BITMAP *page, int ticks)
{
    // Clears what was recorded as drawn, then builds the picture from back to front: stars, logo,
    // flash or buttons, barrel.
    dirty_fill(menu.rects, page, 0);
    starfield_draw_on(starfield, page, ticks);
    acquire_bitmap(page);
    // A frame covering many ticks can have several pieces due; each call raises flash_mode, so the
    // loop ends and the last piece is the one that flashes.
    for (int p = title_flash_due(title.tick, title.flash_mode); p >= 0;
         p = title_flash_due(title.tick, title.flash_mode))
        flash_start(p);
    bool drawn[LOGO_PIECES];
    for (int i = 0; i < LOGO_PIECES; i++)
        drawn[i] = logo_piece_drawn(i, title.tick);
    draw_logo(page, title.logo_y, drawn);
    if (title.flash_level != -1) {
        if (title.flash_mode == ARRIVAL_MODE)
            draw_arrival(page, ticks);
        else
            draw_flash(page, ticks);
    }
    draw_barrel(page);
    // How to skip, in the credits' place and colour.
    rectfill(page, CREDIT_BAND_MARGIN, CREDIT_Y, SCREEN_WIDTH - CREDIT_BAND_MARGIN, CREDIT_Y + 10,
             0);
    textout_centre_ex(page, font, TITLE_SKIP_HINT, SCREEN_WIDTH / 2, CREDIT_Y,
                      GREEN_RAMP + RAMP_SIZE - 1, -1);
    release_bitmap(page);
}

// Space, Esc or a mouse button ends the animation once let go.
static bool skip_requested()
{
    if (quit_requested())
        return true;
    if (sampled.key(KEY_SPACE) || sampled.key(KEY_ESC)) {
        // Waits for the release so that the same press does not also act on the menu.
        wait_release({KEY_SPACE, KEY_ESC});
        return true;
    }
    if (sampled.buttons & MOUSE_ANY) {
        wait_mouse_release();
        return true;
    }
    return false;
}

static void title_free()
{
    title_reset();
    starfield_free(starfield);
    menu.rects = DirtyRects{};
}

int title_sequence(DATAFILE *common_datafile)
{
    title_reset();
    menu_reset();
    menu.data = common_datafile;
    try {
        dirty_rects_reset(menu.rects, MENU_RECTS);
    } catch (const std::bad_alloc &) {
        // Nothing has been allocated for the star field or the flash yet, so this exit needs no
        // title_free, unlike the two below.
        return -1;
    }
    if (!starfield_make(starfield, KEGWAY_STARS)) {
        title_free();
        return -1;
    }
    title.flash = create_bitmap(FLASH_W, FLASH_H);
    if (!title.flash) {
        title_free();
        return -1;
    }

    start_title_music();
    clear_both_pages();
    starfield.squash = SQUASH_FLAT;
    title_palette_build(menu.title_palette, common_palette(OBJ_LOGO_PALETTE_LOW),
                        common_palette(OBJ_LOGO_PALETTE_HIGH), common_palette(OBJ_TITLE_PALETTE));
    palette_show(menu.title_palette);
    input_ticks_drop();

    bool skipped = false;
    loop_frames([&](int ticks) {
        // Ticks are taken one by one because the arrival is found by an exact match, which a
        // larger step could jump over.
        for (int t = 0; t < ticks; t++)
            if (title_tick(title, starfield.squash)) {
                // The buttons' colours go black before they are first drawn, so they fade in from
                // nothing.
                palette_black(menu.title_palette, MENU_FIRST, PAL_SIZE - MENU_FIRST);
                palette_show(menu.title_palette);
            }
        title_frame(pages.draw_page, ticks);
        show_page(SHOW_PRESENT);
        if (title.flash_level != -1) {
            palette_show(menu.title_palette);
            if (title.flash_level > FULL_LEVEL)
                title.flash_level = -1;
        }
        skipped = skip_requested();
        return !skipped && title.tick <= TITLE_LAST_TICK;
    });

    if (skipped)
        clear_both_pages();
    // A skip can come before the buttons have faded in, and the arrival's last level is not shown
    // by the loop, so the menu colours are set to full here.
    palette_scale(menu.title_palette, MENU_FIRST, PAL_SIZE - MENU_FIRST,
                  common_palette(OBJ_MENU_PALETTE), MENU_FIRST, FULL_LEVEL);
    palette_show(menu.title_palette);

    // The menu runs while the star field is still allocated, as the options screen draws it too.
    const int choice = main_menu();
    music_stop();
    title_free();
    return choice;
}

}  // namespace kegway
