/*
 * Shows the settings as bars, steps one of them per click and stores them all on leaving.
 * options_screen fills the shared options state through options_open, which prepares the palette
 * and draws the normal and the hovered bars once into two bitmaps. Each frame then copies bands of
 * those bitmaps to the page and paints the current values over them. OK, Esc and a quit request
 * leave by the same path, which frees the bitmaps, writes the preferences and brings back the
 * title palette.
 */
#include "kegway/screen_options.h"

#include "kegway/data_common.h"
#include "kegway/effects.h"
#include "kegway/levelset.h"
#include "kegway/screen_menu.h"
#include "kegway/prefs.h"
#include "kegway/settings.h"
#include "kegway/sound.h"
#include "kegway/screen_title.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pages.h"
#include "shell/palette.h"
#include "shell/quit.h"
#include "shell/timing.h"

namespace kegway {

Options options;

const OptionRowInfo option_rows[OPTION_ROWS] = {
    {"Levels:", 100},          {"Mouse speed:", 134},      {"Music volume:", 168},
    {"Effects volume:", 202},  {"Backdrop bright:", 236},  {"Path bright:", 270},
    {"Barrel bright:", 304},   {"Pointer bright:", 338},   {"Panel bright:", 372},
    {"Text bright:", 406},     {"OK:", 450},
};

// Palette ranges of the panels: the blue ramp shades a bar, the font's
// shading ramp its label; hovered, the bar turns red and the label grey,
// and the normal label is yellow.
enum {
    // The colour steps down one entry every two rows, from 143 on row 0 to 143 - 14 = 129 on row
    // 29, so a bar stays inside the blue range that options_panel_highlight looks for.
    BAR_SHADE_TOP = 143,
    BLUE_FIRST = 128,
    BLUE_LAST = 143,
    LIT_BAR_SHIFT = 32,   // blue ramp -> red ramp
    FONT_FIRST = 176,
    FONT_LAST = 183,
    GREY_RAMP = 8,        // entries 8-15
    YELLOW_RAMP = 16,     // entries 16-23
    RAMP_STEPS = 8
};

// Where the parts of a bar go, relative to its top-left corner or its top.
enum {
    LABEL_X = 10, LABEL_Y = 4, SHADOW = 2,
    OK_CENTRE_X = 120,
    VALUE_X = 372,         // first block or bar of a value
    VALUE_TOP = 6, VALUE_BOTTOM = 24,
    BLOCK_W = 10, BLOCK_PITCH = 12,
    VOLUME_BAR_W = 6, VOLUME_BAR_PITCH = 8,
    NAME_X = 290, NAME_Y = 4,
    HEADING_Y = 12,
    TITLE_TOP = 76, TITLE_BOTTOM = 99, TITLE_MARGIN = 64
};

static const char HEADING[] = "Kegway Options:";

void options_reset()
{
    // The assignment below overwrites both pointers, so the bitmaps have to be destroyed first.
    if (options.panel)
        destroy_bitmap(options.panel);
    if (options.panel_lit)
        destroy_bitmap(options.panel_lit);
    options = Options{};
}

int options_row_at(int x, int y)
{
    // The first bar is hit at x 201 to 439 and y 101 to 130; y 131 to 134 lies between bars and
    // gives ROW_NONE.
    if (x <= BAR_X || x >= BAR_X + BAR_W)
        return ROW_NONE;
    for (int r = 0; r < OPTION_ROWS; r++)
        if (y > option_rows[r].top && y <= option_rows[r].top + BAR_H)
            return r;
    return ROW_NONE;
}

int volume_step(int v)
{
    // From the default 192 the clicks give 224, then 255 (256 is capped), then 0, then 32.
    if (v >= VOLUME_MAX)
        return 0;
    return v + VOLUME_STEP > VOLUME_MAX ? VOLUME_MAX : v + VOLUME_STEP;
}

int mouse_speed_step(int v)
{
    // The cycle is 1 to 5; a stored 0 or less goes to 1, and no click leads back to 0.
    return v >= MOUSE_SPEED_MAX || v < 1 ? 1 : v + 1;
}

int brightness_step(int v)
{
    return v >= BRIGHTNESS_MAX || v < 0 ? 0 : v + 1;
}

void options_palette_build(PALETTE pal, const RGB *title_palette)
{
    for (int i = 0; i < PAL_SIZE; i++)
        pal[i] = title_palette[i];
    // Both ramps fall from 63 to 35 in steps of 4. They replace entries 8 to 23 in the copy only,
    // so the title palette can be shown again unchanged.
    for (int k = 0; k < RAMP_STEPS; k++) {
        const unsigned char c = (unsigned char)(63 - 4 * k);
        pal[GREY_RAMP + k] = RGB{c, c, c, 0};
        pal[YELLOW_RAMP + k] = RGB{c, c, 40, 0};
    }
}

static FONT *text_font()
{
    return common.game_font ? common.game_font : font;
}

void options_panels_draw(BITMAP *panel, BITMAP *lit, FONT *f)
{
    clear_bitmap(panel);
    for (int b = 0; b < OPTION_ROWS; b++) {
        // The last band starts at 34 x 10 = 340 and ends at row 369, which is why PANEL_H is 370.
        const int t = BAND_PITCH * b;
        for (int y = t; y < t + BAR_H; y++)
            hline(panel, 0, y, panel->w - 1, BAR_SHADE_TOP - (y - t) / 2);
        const char *label = option_rows[b].label;
        if (b == ROW_OK) {
            // The shadow goes down first so that the label covers it. Colour -1 keeps a colour
            // font's own entries, which options_panel_highlight needs to tell label pixels from
            // the bar.
            textout_centre_ex(panel, f, label, OK_CENTRE_X + SHADOW, t + LABEL_Y + SHADOW, 0, -1);
            textout_centre_ex(panel, f, label, OK_CENTRE_X, t + LABEL_Y, -1, -1);
        } else {
            textout_ex(panel, f, label, LABEL_X + SHADOW, t + LABEL_Y + SHADOW, 0, -1);
            textout_ex(panel, f, label, LABEL_X, t + LABEL_Y, -1, -1);
        }
    }
    options_panel_highlight(panel, lit);
}

// Runs once per drawn panel: a label pixel 176 becomes 8 in the lit copy and 16 in the normal one.
// A second pass would no longer find the font range and would copy yellow labels into the lit
// panel. It writes through the line pointers, so both bitmaps must be 8-bit memory bitmaps, with
// lit at least as large as panel.
void options_panel_highlight(BITMAP *panel, BITMAP *lit)
{
    for (int y = 0; y < panel->h; y++) {
        for (int x = 0; x < panel->w; x++) {
            const int p = panel->line[y][x];
            int q = p;
            if (p >= BLUE_FIRST && p <= BLUE_LAST) {
                q = p - LIT_BAR_SHIFT;
            } else if (p >= FONT_FIRST && p <= FONT_LAST) {
                q = p - FONT_FIRST + GREY_RAMP;
                panel->line[y][x] = (unsigned char)(p - FONT_FIRST + YELLOW_RAMP);
            }
            lit->line[y][x] = (unsigned char)q;
        }
    }
}

// A filled block with its shadow, corners inclusive.
static void block(BITMAP *page, int x0, int y0, int x1, int y1)
{
    rectfill(page, x0 + SHADOW, y0 + SHADOW, x1 + SHADOW, y1 + SHADOW, 0);
    rectfill(page, x0, y0, x1, y1, options.yellow);
}

// `count` blocks from VALUE_X, as many as fit inside the bar.
static void blocks(BITMAP *page, int top, int count, int width, int pitch)
{
    for (int i = 0; i < count; i++) {
        const int x0 = VALUE_X + pitch * i;
        // The shadow counts too, because only the bar's own area is repainted next frame. Five
        // blocks of pitch 12 fit, or eight bars of pitch 8, just enough for the highest mouse
        // speed, volume and brightness.
        if (x0 + width + SHADOW >= BAR_X + BAR_W)
            break;
        block(page, x0, top + VALUE_TOP, x0 + width, top + VALUE_BOTTOM);
    }
}

static void volume_value(BITMAP *page, int top, int v)
{
    if (v == 0) {
        FONT *f = text_font();
        textout_ex(page, f, "OFF", VALUE_X + SHADOW, top + VALUE_TOP + SHADOW, 0, -1);
        textout_ex(page, f, "OFF", VALUE_X, top + VALUE_TOP, options.yellow, -1);
        return;
    }
    // Adding 1 lets 255 count as a full 256 / 32 = 8 bars; 192 still gives 193 / 32 = 6.
    blocks(page, top, (v + 1) / VOLUME_STEP, VOLUME_BAR_W, VOLUME_BAR_PITCH);
}

// Text that may be of any length, kept inside (x0, y0)-(x1, y1) where the
// next frame erases it.
static void clipped_text(BITMAP *page, const char *text, int x, int y, bool centre, int x0,
                         int y0, int x1, int y1)
{
    int cl, ct, cr, cb;
    // The caller's clip rectangle is put back at the end; otherwise the rest of the frame would be
    // cut to this text's box.
    get_clip_rect(page, &cl, &ct, &cr, &cb);
    set_clip_rect(page, x0, y0, x1, y1);
    FONT *f = text_font();
    if (centre) {
        textout_centre_ex(page, f, text, x, y, options.yellow, -1);
    } else {
        textout_ex(page, f, text, x + SHADOW, y + SHADOW, 0, -1);
        textout_ex(page, f, text, x, y, options.yellow, -1);
    }
    set_clip_rect(page, cl, ct, cr, cb);
}

static void draw_values(BITMAP *page)
{
    const int levels_top = option_rows[ROW_LEVELS].top;
    clipped_text(page, current_level_set_name(), NAME_X, levels_top + NAME_Y, false, BAR_X,
                 levels_top, BAR_X + BAR_W - 1, levels_top + BAR_H - 1);
    blocks(page, option_rows[ROW_MOUSE_SPEED].top, settings.mousespeed, BLOCK_W, BLOCK_PITCH);
    volume_value(page, option_rows[ROW_MUSIC_VOLUME].top, settings.modvol);
    volume_value(page, option_rows[ROW_EFFECTS_VOLUME].top, settings.sndvol);
    // The order must follow the rows from ROW_BACK_BRIGHT on, since i picks both the value and the
    // row.
    const int brightness[] = {settings.backbrightness,    settings.pathbrightness,
                              settings.barrelsbrightness, settings.pointerbrightness,
                              settings.panelbrightness,   settings.textbrightness};
    // One bar more than the value, so brightness 0 still shows one bar and 7 shows eight.
    for (int i = 0; i < 6; i++)
        blocks(page, option_rows[ROW_BACK_BRIGHT + i].top, brightness[i] + 1, VOLUME_BAR_W,
               VOLUME_BAR_PITCH);
}

// Expects the two pages to alternate: this page was last drawn two frames ago, so the pointer to
// erase is the one in slot 0. The erasing comes before the stars and texts, which would otherwise
// be wiped out again.
void options_draw(BITMAP *page, int ticks, int mx, int my)
{
    RLE_SPRITE *pointer = common_sprite(OBJ_POINTER);
    acquire_bitmap(page);
    if (pointer)
        rectfill(page, options.pointer_x[0], options.pointer_y[0],
                 options.pointer_x[0] + pointer->w - 1, options.pointer_y[0] + pointer->h - 1, 0);
    rectfill(page, TITLE_MARGIN, TITLE_TOP, SCREEN_WIDTH - TITLE_MARGIN, TITLE_BOTTOM, 0);
    release_bitmap(page);
    starfield_draw_on(starfield, page, ticks);
    acquire_bitmap(page);
    textout_centre_ex(page, text_font(), HEADING, SCREEN_WIDTH / 2, HEADING_Y, options.yellow, -1);
    clipped_text(page, options.set_title.c_str(), SCREEN_WIDTH / 2, TITLE_TOP, true, TITLE_MARGIN,
                 TITLE_TOP, SCREEN_WIDTH - TITLE_MARGIN, TITLE_BOTTOM);
    // Clicks are resolved by the same function, so the lit bar is the one a click will act on.
    // ROW_NONE is -1 and matches no row.
    const int hovered = options_row_at(mx, my);
    // Copying the whole bar also erases the values of the earlier frame, so draw_values has to
    // come afterwards.
    for (int r = 0; r < OPTION_ROWS; r++)
        if (options.panel && options.panel_lit)
            blit(r == hovered ? options.panel_lit : options.panel, page, 0, BAND_PITCH * r, BAR_X,
                 option_rows[r].top, BAR_W, BAR_H);
    draw_values(page);
    // The history moves on even when there is no pointer sprite. The stored position is the
    // sprite's corner, not the mouse position, as the erase starts from the corner.
    options.pointer_x[0] = options.pointer_x[1];
    options.pointer_y[0] = options.pointer_y[1];
    options.pointer_x[1] = mx - POINTER_HOT;
    options.pointer_y[1] = my - POINTER_HOT;
    if (pointer)
        draw_rle_sprite(page, pointer, options.pointer_x[1], options.pointer_y[1]);
    release_bitmap(page);
}

static void read_set_title()
{
    options.set_title.clear();
    // A failed read may have left something in the string, so it is emptied again and no title is
    // drawn.
    if (level_set_title(options.set_title) != 0)
        options.set_title.clear();
}

bool options_click(int row)
{
    switch (row) {
    case ROW_LEVELS:
        next_level_set();
        read_set_title();
        break;
    case ROW_MOUSE_SPEED:
        settings.mousespeed = mouse_speed_step(settings.mousespeed);
        set_mouse_speed(settings.mousespeed, settings.mousespeed);
        break;
    case ROW_MUSIC_VOLUME:
        // Stored before the music call because the sound code takes its volume from
        // settings.modvol.
        settings.modvol = volume_step(settings.modvol);
        start_title_music();
        break;
    case ROW_EFFECTS_VOLUME:
        // Stepping from 255 to 0 is silent, since play_effect returns at once when the volume is
        // 0.
        settings.sndvol = volume_step(settings.sndvol);
        break;
    case ROW_BACK_BRIGHT: settings.backbrightness = brightness_step(settings.backbrightness); break;
    case ROW_PATH_BRIGHT: settings.pathbrightness = brightness_step(settings.pathbrightness); break;
    case ROW_BARREL_BRIGHT:
        settings.barrelsbrightness = brightness_step(settings.barrelsbrightness);
        break;
    case ROW_POINTER_BRIGHT:
        settings.pointerbrightness = brightness_step(settings.pointerbrightness);
        break;
    case ROW_PANEL_BRIGHT: settings.panelbrightness = brightness_step(settings.panelbrightness); break;
    case ROW_TEXT_BRIGHT: settings.textbrightness = brightness_step(settings.textbrightness); break;
    default: break;
    }
    // The effects volume is confirmed at its new level.
    play_effect(row == ROW_EFFECTS_VOLUME ? EFFECT_ARRIVE : EFFECT_CLICK);
    // ROW_OK changes no setting but still gets its click sound before the screen closes.
    return row != ROW_OK;
}

static bool options_open()
{
    // The press that opened the screen must not count as a click on a bar.
    wait_mouse_release(MOUSE_LEFT);
    clear_both_pages();
    options_palette_build(options.palette, menu.title_palette);
    palette_show(options.palette);
    // This is an index into the options palette, so the palette has to be built first.
    options.yellow = bestfit_color(options.palette, 63, 63, 0);
    options.panel = create_bitmap(BAR_W, PANEL_H);
    options.panel_lit = create_bitmap(BAR_W, PANEL_H);
    // If only one bitmap could be made it stays in options, and the caller's options_reset
    // destroys it.
    if (!options.panel || !options.panel_lit) {
        palette_show(menu.title_palette);
        return false;
    }
    options_panels_draw(options.panel, options.panel_lit, text_font());
    read_set_title();
    return true;
}

void options_screen()
{
    options_reset();
    // After a failed opening no setting has changed, so the preferences are not written.
    if (!options_open()) {
        options_reset();
        return;
    }
    input_ticks_drop();
    loop_frames([](int ticks) {
        const int mx = sampled.mouse_x, my = sampled.mouse_y;
        options_draw(pages.draw_page, ticks, mx, my);
        show_page(SHOW_PRESENT);
        // The latch is set even when the press misses every bar, so dragging a held button onto
        // one does nothing. It opens again only once no mouse button is down.
        if ((sampled.buttons & MOUSE_LEFT) && !options.latched) {
            options.latched = true;
            const int row = options_row_at(mx, my);
            if (row != ROW_NONE && !options_click(row))
                return false;
        }
        // Esc is not a cancel: the steps already made stay in force and are saved below.
        if (sampled.key(KEY_ESC) || quit_requested())
            return false;
        if (!(sampled.buttons & MOUSE_ANY))
            options.latched = false;
        return true;
    });
    if (options.panel)
        destroy_bitmap(options.panel);
    if (options.panel_lit)
        destroy_bitmap(options.panel_lit);
    // options_reset runs again at the end and would destroy the bitmaps a second time if the
    // pointers were kept.
    options.panel = options.panel_lit = nullptr;
    wait_release({KEY_ESC}, MOUSE_LEFT);
    // The pages are cleared before the palette changes, so the bars are not seen in the title's
    // colours.
    clear_both_pages();
    palette_show(menu.title_palette);
    write_prefs();
    options_reset();
}

}  // namespace kegway
