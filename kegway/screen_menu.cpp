/*
 * Runs the main menu and supplies the lookups, palettes and drawing that the title and options
 * screens share with it. The state lives in `menu`, whose data and title palette must be in place
 * before main_menu starts. Pictures are looked up by index, and a missing one is skipped. Each
 * frame erases the old rectangles, draws stars, logo, buttons, credits and pointer while recording
 * new rectangles, shows the page, and then deals with a fade or a choice. High scores and options
 * open from within the loop; the other items fade out and are returned.
 */
#include "kegway/screen_menu.h"

#include <new>

#include "kegway/data_common.h"
#include "kegway/effects.h"
#include "kegway/levelset.h"
#include "kegway/screen_options.h"
#include "kegway/sound.h"
#include "kegway/screen_title.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pages.h"
#include "shell/palette.h"
#include "shell/quit.h"
#include "shell/timing.h"

namespace kegway {

Menu menu;

// Drawn in this order, so a later piece lies over an earlier one. The second piece, for example,
// flashes only on a frame where T is exactly 269 and is drawn once T passes 300.
const LogoPiece logo_pieces[LOGO_PIECES] = {
    {1, 0, 0, LOGO_LOW_FIRST, 177, false, 210},
    {0, 96, 32, LOGO_HIGH_FIRST, 269, true, 300},
    {22, 192, 32, LOGO_LOW_FIRST, 357, false, 390},
    {11, 270, 32, NO_FLASH, 0, false, 480},
    {2, 360, 0, LOGO_LOW_FIRST, 447, false, 480},
    {3, 404, 0, LOGO_HIGH_FIRST, 501, false, 524},
};

// The order must follow MenuItemId, because the hit test reports index + 1: the first row is
// ITEM_PLAY.
const MenuButton menu_buttons[MENU_ITEMS] = {
    {OBJ_PLAY, OBJ_PLAY_LIT, 226, 245, 0},
    {OBJ_EDITOR, OBJ_EDITOR_LIT, 76, 135, -1},
    {OBJ_SCORES, OBJ_SCORES_LIT, 396, 131, 1},
    {OBJ_OPTIONS, OBJ_OPTIONS_LIT, 70, 304, -1},
    {OBJ_QUIT, OBJ_QUIT_LIT, 391, 304, 1},
};

// At most 64 characters each, the width of the band they are drawn in.
const char *const credit_lines[CREDIT_LINES] = {
    "Kegway V1.05 - made by the Kegway project",
    "Code, pictures, levels and music: the Kegway project",
    "Drawing, input and timing: the Allegro 4 library",
    "Music and sound effects played with libxmp",
    "Letters rendered with FreeType from the DejaVu fonts",
    "Free to play, share and change. Thanks for playing!",
};

// Credits fade in through the green ramp over 64 ticks, hold, and fade out.
enum { CREDIT_DARK_UNTIL = 299, CREDIT_FADE_IN_END = 236, CREDIT_FADE_OUT_START = 63 };

void menu_reset()
{
    // The datafile pointer goes back to null; the datafile itself is not unloaded here.
    menu = Menu{};
}

static const DATAFILE *common_object(int index, int type)
{
    if (!menu.data || index < 0)
        return nullptr;
    // An Allegro datafile carries no count, only a DAT_END object at its end, so the walk up to
    // and including `index` is what keeps a too large index from reading past it.
    for (int i = 0; i <= index; i++)
        if (menu.data[i].type == DAT_END)
            return nullptr;
    const DATAFILE *d = &menu.data[index];
    // The type is checked because the callers cast `dat` straight to the kind they asked for.
    return d->type == type && d->dat ? d : nullptr;
}

RLE_SPRITE *common_sprite(int index)
{
    const DATAFILE *d = common_object(index, DAT_RLE_SPRITE);
    return d ? (RLE_SPRITE *)d->dat : nullptr;
}

BITMAP *common_bitmap(int index)
{
    const DATAFILE *d = common_object(index, DAT_BITMAP);
    return d ? (BITMAP *)d->dat : nullptr;
}

const RGB *common_palette(int index)
{
    const DATAFILE *d = common_object(index, DAT_PALETTE);
    return d ? (const RGB *)d->dat : nullptr;
}

void palette_black(PALETTE pal, int first, int count)
{
    for (int i = first; i < first + count && i < PAL_SIZE; i++)
        pal[i].r = pal[i].g = pal[i].b = 0;
}

static unsigned char scaled(unsigned char c, int level)
{
    // Half the divisor is added to round to nearest: 63 at level 50 gives (3150 + 50) / 100 = 32.
    return (unsigned char)((c * level + FULL_LEVEL / 2) / FULL_LEVEL);
}

void palette_scale(PALETTE pal, int first, int count, const RGB *src, int src_first, int level)
{
    if (!src) {
        palette_black(pal, first, count);
        return;
    }
    // Only the target is cut off at the palette's end; `src` must hold all the entries read from
    // src_first on.
    for (int i = 0; i < count && first + i < PAL_SIZE; i++) {
        const RGB &c = src[src_first + i];
        pal[first + i].r = scaled(c.r, level);
        pal[first + i].g = scaled(c.g, level);
        pal[first + i].b = scaled(c.b, level);
    }
}

void title_palette_build(PALETTE pal, const RGB *logo_low, const RGB *logo_high,
                         const RGB *title_art)
{
    // Entries 144 to 191 are filled by nothing below and stay black.
    palette_black(pal, 0, PAL_SIZE);
    palette_scale(pal, LOGO_LOW_FIRST, LOGO_HALF, logo_low, LOGO_LOW_FIRST, FULL_LEVEL);
    palette_scale(pal, LOGO_HIGH_FIRST, LOGO_HALF, logo_high, LOGO_HIGH_FIRST, FULL_LEVEL);
    for (int k = 0; k < RAMP_SIZE; k++) {
        // Each ramp starts at black, and its strongest component ends at 4 * 15 = 60, within the
        // limit of 63.
        pal[RED_RAMP + k] = RGB{(unsigned char)(4 * k), (unsigned char)(2 * k),
                                (unsigned char)(2 * k), 0};
        pal[GREEN_RAMP + k] = RGB{(unsigned char)(2 * k), (unsigned char)(4 * k),
                                  (unsigned char)(2 * k), 0};
        pal[BLUE_RAMP + k] = RGB{(unsigned char)(2 * k), (unsigned char)(2 * k),
                                 (unsigned char)(4 * k), 0};
    }
    palette_scale(pal, TITLE_ART_FIRST, PAL_SIZE - TITLE_ART_FIRST, title_art, TITLE_ART_FIRST,
                  FULL_LEVEL);
}

int menu_hit_test(const MenuButton *buttons, BITMAP *const *masks, int count, int x, int y)
{
    for (int i = 0; i < count; i++) {
        BITMAP *mask = masks[i];
        if (!mask)
            continue;
        const MenuButton &b = buttons[i];
        // The left and top edges do not count: for a button at x 226 the first column that can hit
        // is 227, which reads mask column 1. A pixel of 0 ends the search with no item, even if a
        // later button lies under the point.
        if (x > b.x && x < b.x + mask->w && y > b.y && y < b.y + mask->h)
            return getpixel(mask, x - b.x, y - b.y) != 0 ? i + 1 : ITEM_NONE;
    }
    return ITEM_NONE;
}

int menu_item_at(int x, int y)
{
    BITMAP *masks[MENU_ITEMS];
    for (int i = 0; i < MENU_ITEMS; i++)
        masks[i] = common_bitmap(menu_buttons[i].lit);
    return menu_hit_test(menu_buttons, masks, MENU_ITEMS, x, y);
}

// The timer counts down from CREDIT_CYCLE. From 310 to 300 the line is unseen, from 299 it climbs
// from entry 112 to 127, which it reaches at 239, holds there until 60, and then sinks back to 112
// at 0.
int credit_colour(int timer)
{
    if (timer > CREDIT_DARK_UNTIL)
        return 0;
    if (timer > CREDIT_FADE_IN_END)
        return GREEN_RAMP + RAMP_SIZE - 1 - (timer - CREDIT_FADE_IN_END) / 4;
    if (timer > CREDIT_FADE_OUT_START)
        return GREEN_RAMP + RAMP_SIZE - 1;
    return GREEN_RAMP + timer / 4;
}

void start_title_music()
{
    music_start(0);
    wait_key_release(KEY_X);
}

void erase_dirty_rects()
{
    // Must come before the frame's first draw_recorded, as it also starts the list those calls
    // fill.
    dirty_fill(menu.rects, pages.draw_page, 0);
}

void draw_recorded(BITMAP *page, int object, int x, int y)
{
    // A missing sprite draws nothing and records nothing.
    RLE_SPRITE *s = common_sprite(object);
    if (!s)
        return;
    draw_rle_sprite(page, s, x, y);
    dirty_record(menu.rects, x, y, s->w, s->h);
}

void draw_logo(BITMAP *page, int logo_y, const bool *drawn)
{
    for (int i = 0; i < LOGO_PIECES; i++) {
        const LogoPiece &p = logo_pieces[i];
        if (!drawn || drawn[i])
            draw_recorded(page, p.object, LOGO_X + p.dx, logo_y + p.dy);
    }
}

// The built-in 8 x 8 font: one credits line fades in and out at a time.
static void draw_credits(BITMAP *page)
{
    if (menu.credit_timer <= 0) {
        menu.credit_line = (menu.credit_line + 1) % (CREDIT_LINES + 1);
        menu.credit_timer = CREDIT_CYCLE;
        return;
    }
    if (menu.credit_line >= 0 && menu.credit_line < CREDIT_LINES)
        textout_centre_ex(page, font, credit_lines[menu.credit_line], SCREEN_WIDTH / 2, CREDIT_Y,
                          credit_colour(menu.credit_timer), -1);
}

static void draw_buttons(BITMAP *page, int hovered)
{
    for (int i = 0; i < MENU_ITEMS; i++) {
        const MenuButton &b = menu_buttons[i];
        if (i + 1 != hovered) {
            draw_recorded(page, b.normal, b.x, b.y);
            continue;
        }
        // This picture is also the hit mask, so a button without it is never reported as hovered
        // by menu_item_at.
        BITMAP *lit = common_bitmap(b.lit);
        if (lit) {
            masked_blit(lit, page, 0, 0, b.x, b.y, lit->w, lit->h);
            dirty_record(menu.rects, b.x, b.y, lit->w, lit->h);
        }
    }
}

static void draw_pointer(BITMAP *page)
{
    draw_recorded(page, OBJ_POINTER, menu.mouse_x - POINTER_HOT, menu.mouse_y - POINTER_HOT);
}

int main_menu()
{
    menu.mouse_x = sampled.mouse_x;
    menu.mouse_y = sampled.mouse_y;
    starfield.squash = SQUASH_OPEN;
    // Already run out, so the first frame moves on to the first credits line.
    menu.credit_timer = 0;
    menu.credit_line = -1;
    menu.fade = -1;
    menu.last_hovered = ITEM_NONE;
    int hit = ITEM_NONE;

    bool quit = false;
    loop_frames([&](int n) {
        menu.credit_timer -= n;

        BITMAP *page = pages.draw_page;
        acquire_bitmap(page);
        // The credits are not recorded as a rectangle, so their band is cleared whole: 64
        // characters of 8 pixels fill the 512 from x 64.
        rectfill(page, CREDIT_BAND_MARGIN, CREDIT_Y, SCREEN_WIDTH - CREDIT_BAND_MARGIN,
                 CREDIT_Y + 10, 0);
        release_bitmap(page);
        erase_dirty_rects();
        // After the erasing and before the logo, so the stars lie behind everything else.
        starfield_draw_on(starfield, page, n);
        acquire_bitmap(page);
        draw_logo(page, 0, nullptr);
        // While fading, the pointer stays where the choice was made. `hit` is worked out anew each
        // frame and returned at the end, so a moving pointer would change the answer.
        if (menu.fade < 0) {
            menu.mouse_x = sampled.mouse_x;
            menu.mouse_y = sampled.mouse_y;
        }
        hit = menu_item_at(menu.mouse_x, menu.mouse_y);
        if (hit != ITEM_NONE && hit != menu.last_hovered) {
            play_effect(EFFECT_HOVER);
            // Not cleared when the pointer leaves, so returning to the same button makes no sound
            // until another has been hovered.
            menu.last_hovered = hit;
        }
        draw_buttons(page, hit);
        draw_credits(page);
        draw_pointer(page);
        release_bitmap(page);
        show_page(SHOW_PRESENT);

        // Fading out after a choice: nothing more is chosen.
        if (menu.fade > 0) {
            quit = quit_requested();
            if (quit)
                return false;
            // The 64 frames of single steps are enough to bring a component of 63 down to black;
            // the loop ends when the count reaches 0.
            menu.fade--;
            palette_step_toward(menu.fade_palette, black_palette, 1);
            palette_show(menu.fade_palette);
            return menu.fade != 0;
        }
        if (sampled.key(KEY_ESC) || quit_requested()) {
            // Waiting for Esc to come up keeps the same press from reaching the next screen. This
            // way out has no fade.
            wait_key_release(KEY_ESC);
            quit = true;
            return false;
        }
        if (!(sampled.buttons & MOUSE_LEFT) || hit == ITEM_NONE)
            return true;
        play_effect(hit == ITEM_QUIT ? EFFECT_QUIT : EFFECT_CLICK);
        if (hit == ITEM_SCORES) {
            high_score_view();
        } else if (hit == ITEM_OPTIONS) {
            options_screen();
        } else {
            // The fade uses a copy, because title_palette is still needed for the rest of the
            // visit.
            for (int i = 0; i < PAL_SIZE; i++)
                menu.fade_palette[i] = menu.title_palette[i];
            menu.fade = FADE_FRAMES;
        }
        return true;
    });
    // Looked at first, since a request to quit during the fade must win over the item chosen.
    if (quit)
        return ITEM_QUIT;
    // The click that chose the item must not act on the screen that follows.
    wait_mouse_release();
    return hit;
}

void high_score_view()
{
    wait_mouse_release(MOUSE_LEFT);
    // A score of 0 shows the table without entering anything.
    hiscore_submit(level_set_path(), 0, 0);
    // The menu's loop goes on after this, so it gets back clean pages and its own palette, and the
    // key or click that closed the table must be up before it looks at input again.
    clear_both_pages();
    palette_show(menu.title_palette);
    wait_release({KEY_ESC}, MOUSE_LEFT);
}

}  // namespace kegway
