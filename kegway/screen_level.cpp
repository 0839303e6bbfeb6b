/*
 * Plays one level from its file to its outcome. play_level reads the level, refuses it when its
 * tileset lacks something, shows the introduction, fades the playfield in and then alternates
 * ticks and frames until the rules report a result. A tick stores the pointer and outline in
 * level_play and feeds the rules; a frame draws from what the tick left there. Palettes are kept
 * unscaled and get the brightness settings only on their way to the display. Once the drawing side
 * is open, the ways out of play_level go through clean_up, which frees things in an order that
 * matters.
 */
#include "kegway/screen_level.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "kegway/data_common.h"
#include "kegway/draw.h"
#include "kegway/effects.h"
#include "kegway/level_io.h"
#include "kegway/levelset.h"
#include "kegway/rules.h"
#include "kegway/settings.h"
#include "kegway/sound.h"
#include "kegway/tileset.h"
#include "shell/datafile.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pages.h"
#include "shell/palette.h"
#include "shell/quit.h"
#include "shell/saves.h"
#include "shell/timing.h"

namespace kegway {

LevelPlay level_play;

namespace {

enum {
    PALETTE_SIZE = 256,
    FONT_RAMP = 176,        // the font's shading: entries 176-183
    FONT_RAMP_SIZE = 8,
    FONT_RAMP_STEP = 3,
    INTRO_TITLE_Y = 100,
    INTRO_LEVEL_Y = 160,
    INTRO_NAME_Y = 200,
    INTRO_GOAL_Y = 260,
    INTRO_AUTHOR_Y = 340,
    INTRO_CLICK_Y = 410,
    // The plaque the introduction stands on, and its colours (entries the
    // font does not use).
    PLAQUE_LEFT = 96, PLAQUE_TOP = 76, PLAQUE_RIGHT = 543, PLAQUE_BOTTOM = 452,
    PLAQUE_FILL = 1, PLAQUE_EDGE = 2, PLAQUE_TRIM = 3
};

const char SCREENSHOT_FILE[] = "KWYSS3.BMP";
const char DEFAULT_TILESET[] = "KDATA/LEVSET01.DAT";

// The first entry of each brightness range, with its setting.
struct BrightnessRange {
    int first;
    int Settings::*setting;
};
// A range ends where the next one starts and the last ends at entry 255, so the rows must stay in
// ascending order and begin at 0; otherwise brightness_palette would leave entries of its output
// unwritten.
const BrightnessRange brightness_ranges[] = {
    {0, &Settings::backbrightness},     {128, &Settings::pathbrightness},
    {160, &Settings::barrelsbrightness}, {176, &Settings::textbrightness},
    {184, &Settings::pointerbrightness}, {192, &Settings::panelbrightness},
};

void set_grey(RGB &c, int v)
{
    c.r = c.g = c.b = (unsigned char)v;
    c.filler = 0;
}

// Fades are cut short when the program is asked to quit: it has a second.
// From black, a step of 1 after each frame but the first.
void fade_in(const RGB *level)
{
    // The first of the 64 frames shows plain black, which leaves 63 steps of 1: just enough for a
    // component to climb from 0 to 63, the highest Allegro shows.
    RGB pal[PALETTE_SIZE] = {};
    for (int k = 0; k < FADE_STEPS && !quit_requested(); k++) {
        input_frame();  // one step a frame
        if (k > 0)
            palette_step_toward(pal, level, 1);
        apply_palette(pal);
    }
}

void fade_out(const RGB *level)
{
    RGB pal[PALETTE_SIZE];
    // The steps work on a copy, because `level` is the tileset's own palette.
    std::copy(level, level + PALETTE_SIZE, pal);
    for (int k = 0; k < FADE_STEPS && !quit_requested(); k++) {
        input_frame();  // one step a frame
        palette_step_toward(pal, black_palette, 1);
        apply_palette(pal);
    }
}

void centred(const char *text, int y)
{
    // In Allegro a text colour of -1 keeps the colours of a colour font, and a background of -1
    // lets the plaque show through.
    textout_centre_ex(pages.draw_page, common.game_font, text, SCREEN_WIDTH / 2, y, -1, -1);
}

// A dark plaque with a gold trim behind the introduction's lines.
void intro_plaque(BITMAP *b)
{
    rectfill(b, PLAQUE_LEFT, PLAQUE_TOP, PLAQUE_RIGHT, PLAQUE_BOTTOM, PLAQUE_FILL);
    rect(b, PLAQUE_LEFT, PLAQUE_TOP, PLAQUE_RIGHT, PLAQUE_BOTTOM, PLAQUE_EDGE);
    rect(b, PLAQUE_LEFT + 4, PLAQUE_TOP + 4, PLAQUE_RIGHT - 4, PLAQUE_BOTTOM - 4, PLAQUE_TRIM);
}

void intro_screen(const Level &level)
{
    clear_both_pages();
    RGB pal[PALETTE_SIZE];
    intro_palette(pal);
    intro_plaque(pages.draw_page);
    char line[300];
    // A play-test or a demonstration has no place in a set (-1), so the set's title and the level
    // count are left out.
    if (level_play.level_number >= 0) {
        centred(levelset.set_title.c_str(), INTRO_TITLE_Y);
        std::snprintf(line, sizeof line, "Level %d of %d:", level_play.level_number,
                      levelset.level_count);
        centred(line, INTRO_LEVEL_Y);
    } else {
        centred(level_play.demo ? "Showing a solution" : "Playtesting level", INTRO_LEVEL_Y);
    }
    centred(level.level_name.c_str(), INTRO_NAME_Y);
    // A level with nothing to deliver gets no goal line.
    if (const int barrels = barrels_to_deliver(level)) {
        std::snprintf(line, sizeof line, barrels == 1 ? "Deliver %d barrel" : "Deliver %d barrels",
                      barrels);
        centred(line, INTRO_GOAL_Y);
    }
    if (!level.level_author.empty()) {
        std::snprintf(line, sizeof line, "Made by %s", level.level_author.c_str());
        centred(line, INTRO_AUTHOR_Y);
    }
    centred("Click to start", INTRO_CLICK_Y);
    palette_show(pal);
    show_page(SHOW_PRESENT);

    input_ticks_drop();
    int ticks = 0;
    // The tick is counted inside the condition, so it advances whether or not the button is down;
    // a request to quit also ends the wait.
    loop_ticks([&] { return !intro_over(++ticks, sampled.buttons & MOUSE_LEFT) && !quit_requested(); });
    input_ticks_drop();
}

// The player is told which tileset keeps the level from being shown.
void refuse_level(const Level &level, const char *missing)
{
    std::string first, second;
    refusal_lines(level, missing, tileset.datafile != nullptr, first, second);
    std::fprintf(stderr, "%s %s\n", first.c_str(), second.c_str());
    // An alert needs colours that show: the library's palette with white text.
    PALETTE pal;
    std::copy(default_palette, default_palette + PALETTE_SIZE, pal);
    set_grey(pal[0], 0);
    set_grey(pal[255], PALETTE_COMPONENT_MAX);
    palette_show(pal);
    show_page(SHOW_RESET);
    alert(first.c_str(), second.c_str(), "The level cannot be played.", "OK", nullptr, 0, 0);
    // The key or click that closed the alert must not also pass the screen after it.
    wait_release({KEY_ENTER, KEY_ENTER_PAD, KEY_SPACE, KEY_ESC}, MOUSE_ANY);
    // level_palette is still null on this path, so clean_up will not fade; the alert's colours are
    // blanked here instead.
    palette_show(black_palette);
}

// The rules' effects; their repaints wait for the frame.
void play_queued()
{
    for (int e : playfield.effects)
        play_effect(e);
    // Without this the same effects would sound again on the next tick.
    playfield.effects.clear();
}

void show_pause_change()
{
    LevelPlay &lp = level_play;
    if (lp.paused)
        music_mute();
    else
        music_unmute();
    // The palette is worked out afresh from the level's own colours, so pausing again and again
    // never wears them down.
    RGB pal[PALETTE_SIZE];
    shown_palette(lp.level_palette, lp.paused, pal);
    apply_palette(pal);
}

// One tick of play: input, rules, effects, then the pause key and the outline. Returns 0 to go on,
// or the rules' result, which skips the later steps.
int run_tick()
{
    LevelPlay &lp = level_play;
    lp.mouse_x = sampled.mouse_x;
    lp.mouse_y = sampled.mouse_y;
    bool left = (sampled.buttons & MOUSE_LEFT) != 0;
    bool fast = sampled.key(KEY_A);
    if (lp.demo) {
        // The script counts ticks of play at the game's own speed.
        if (!lp.paused)
            ++lp.demo_tick;
        // demo_tick was raised first, so play starts at tick 1. While paused it stands still and
        // the pointer with it. The script's position replaces the mouse in level_play, so the
        // drawing follows it too.
        demo_pointer(*lp.demo, lp.demo_tick, lp.mouse_x, lp.mouse_y, left);
        fast = false;
    }
    // Asked to quit, the level is given up as Esc gives it up.
    const TickInput in{cell_at(lp.mouse_x, lp.mouse_y), left, fast, sampled.key(KEY_ESC) || quit_requested()};
    const int result = rules_tick(playfield, in, lp.paused);
    // Played before the result is looked at, so the effects of the deciding tick are still heard.
    play_queued();
    if (result)
        return result;
    // Looked at after the rules, so a press of F1 reaches them with the next tick.
    if (pause_key_step(lp, sampled.key(KEY_F1)))
        show_pause_change();
    // Chosen after the rules have moved things, so the outline fits the playfield the next frame
    // draws.
    lp.outline = cursor_outline(playfield, in.cell);
    if (outline_moved(lp, lp.outline.kind, lp.outline.cell))
        play_effect(EFFECT_HOVER);
    return 0;
}

void frame()
{
    const LevelPlay &lp = level_play;
    draw_frame(FrameView{&playfield, &tileset, lp.mouse_x, lp.mouse_y, lp.outline,
                         lp.record_score, lp.paused},
               playfield.repaints);
}

void screenshot()
{
    // Saved with the level's own palette: neither the brightness settings nor the pause colours
    // get into the file.
    if (save_bmp_atomic(SCREENSHOT_FILE, pages.draw_page, level_play.level_palette) != 0) {
        save_failed(SCREENSHOT_FILE);
        timing.pages_to_refresh = 2;  // the alert was drawn over the level
    }
}

// Undoes what play_level set up. `started` tells whether playfield_start ran; without it the set's
// score must stay as it was.
void clean_up(bool started)
{
    LevelPlay &lp = level_play;
    // The fade reads the palette that belongs to the tileset, so it must come before the tileset
    // is unloaded. A null palette means no level was shown yet.
    if (lp.level_palette)
        fade_out(lp.level_palette);
    if (lp.paused)
        music_unmute();
    unload_level_tileset();
    level_draw_reset();
    // The score goes back to the set whatever the outcome, and before playfield_reset gives up the
    // playfield.
    if (started)
        levelset.score = playfield.score;
    playfield_reset();
    level_play_reset();
}

}  // namespace

void refusal_lines(const Level &level, const char *missing, bool loaded, std::string &first,
                   std::string &second)
{
    first = "Tileset " + (level.has_tileset ? level.level_tileset : std::string(DEFAULT_TILESET));
    // `missing` is read only when the tileset is loaded.
    second = loaded ? std::string("lacks ") + missing : "cannot be loaded";
}

void level_play_reset()
{
    level_play = LevelPlay{};
    // Column -1 stands for no cell, so the first outline of a level counts as a move and is heard.
    level_play.last_outline = CellPos{-1, -1};
}

void brightness_palette(const RGB *in, RGB *out)
{
    const int ranges = (int)(sizeof brightness_ranges / sizeof brightness_ranges[0]);
    for (int r = 0; r < ranges; r++) {
        const int last = r + 1 < ranges ? brightness_ranges[r + 1].first : PALETTE_SIZE;
        const int first = brightness_ranges[r].first;
        // By the (setting + 1) / 4 rule a setting of 3 leaves colours as they are, and 7 doubles
        // them, so a component of 40 stops at 63 instead of 80. The second range covers entries
        // 128 to 159.
        palette_brighten(in, settings.*brightness_ranges[r].setting, out, first, last - first);
    }
}

void apply_palette(const RGB *palette)
{
    // Scaled into a separate array: the fades step the caller's palette from frame to frame, and
    // scaling it in place would add up.
    RGB out[PALETTE_SIZE];
    brightness_palette(palette, out);
    palette_show(out);
}

void shown_palette(const RGB *level, bool paused, RGB *out)
{
    if (paused)
        pause_palette(level, out);
    else
        std::copy(level, level + PALETTE_SIZE, out);
}

void intro_palette(RGB *out)
{
    // Everything is black first, then the ramp runs from (63, 63, 48) at entry 176 to (57, 45, 12)
    // at 182. Its loop stops one short of the ramp's size, which leaves 183 for the edge.
    for (int i = 0; i < PALETTE_SIZE; i++)
        set_grey(out[i], 0);
    // Warm gold from the top of the letters down, a dark edge round them.
    for (int i = 0; i < FONT_RAMP_SIZE - 1; i++)
        out[FONT_RAMP + i] = RGB{(unsigned char)(PALETTE_COMPONENT_MAX - i),
                                 (unsigned char)(PALETTE_COMPONENT_MAX - FONT_RAMP_STEP * i),
                                 (unsigned char)(48 - 6 * i), 0};
    out[FONT_EDGE] = RGB{4, 2, 0, 0};
    out[PLAQUE_FILL] = RGB{6, 4, 2, 0};
    out[PLAQUE_EDGE] = RGB{20, 13, 4, 0};
    out[PLAQUE_TRIM] = RGB{42, 30, 10, 0};
}

int barrels_to_deliver(const Level &level)
{
    int barrels = 0;
    for (int i = FIRST_END; i < POINT_RECORDS; i++) {
        const Point &p = level.points[i];
        // An x of -1 marks a record to pass over, and one outside the grid does not count either.
        // Negative amounts are taken as 0, so 3, -1 and 2 add up to 5.
        if (p.x != -1 && in_grid(p.x, p.y))
            barrels += std::max(p.b, 0);
    }
    return barrels;
}

bool intro_over(int ticks, bool left_down)
{
    // The button's state counts, not a fresh press: one held since the screen opened ends it at
    // tick 21.
    return ticks >= INTRO_TICKS || (left_down && ticks >= INTRO_LOCKED_TICKS);
}

void demo_pointer(const ReplayScript &demo, long tick, int &x, int &y, bool &left)
{
    int from_x = DEMO_REST_X, from_y = DEMO_REST_Y;
    long from_tick = 0;
    left = false;
    size_t i = 0;
    // The events must be in ascending tick order. The last mouse event already due gives the
    // button and the place a glide starts from; `i` stops at the first event still to come.
    for (; i < demo.events.size() && demo.events[i].tick <= tick; ++i) {
        const ReplayEvent &e = demo.events[i];
        if (e.kind != REPLAY_MOUSE)
            continue;
        from_x = e.x;
        from_y = e.y;
        from_tick = e.tick;
        left = e.down != 0;
    }
    x = from_x;
    y = from_y;
    // Only a press is worth gliding to, so releases and other events on the way are passed over.
    while (i < demo.events.size() && !(demo.events[i].kind == REPLAY_MOUSE && demo.events[i].down))
        ++i;
    if (i == demo.events.size())
        return;
    const ReplayEvent &next = demo.events[i];
    // A press that follows closely shortens the glide, so the pointer never leaves before the last
    // mouse event. With the last one at tick 90 and the press at 100, it glides for 10 ticks.
    const long glide = std::min<long>(DEMO_GLIDE_TICKS, next.tick - from_tick);
    const long from = next.tick - glide;
    if (glide <= 0 || tick <= from)
        return;
    // Multiplied before dividing, to keep the fraction. For a first press at tick 100 and x 400
    // the glide starts at tick 60 from x 320; at tick 80 it gives 320 + 80 * 20 / 40 = 360.
    x = from_x + static_cast<int>((next.x - from_x) * (tick - from) / glide);
    y = from_y + static_cast<int>((next.y - from_y) * (tick - from) / glide);
}

bool pause_key_step(LevelPlay &lp, bool key_down)
{
    if (!latch_press(lp.pause_key, key_down))
        return false;
    lp.paused = !lp.paused;
    return true;
}

bool outline_moved(LevelPlay &lp, int outline_kind, CellPos cell)
{
    // No outline leaves the remembered cell alone, so moving off and back onto the same cell is
    // silent.
    if (outline_kind == OUTLINE_NONE || cell == lp.last_outline)
        return false;
    lp.last_outline = cell;
    return true;
}

int play_level(const char *level_ref, int level_number, int record_score, const ReplayScript *demo)
{
    level_play_reset();
    level_play.level_number = level_number;
    level_play.record_score = record_score;
    // Only the pointer is kept, so the script must outlive the call.
    level_play.demo = demo;
    if (!level_draw_open())
        return -1;
    palette_show(black_palette);

    Level level;
    if (read_level(level_ref, -1, level) != 0) {
        clean_up(false);
        return -1;
    }
    // The refusal comes before clean_up, because its text depends on whether the tileset is still
    // loaded.
    if (const char *missing = tileset_missing(tileset, level)) {
        refuse_level(level, missing);
        clean_up(false);
        return -1;
    }
    intro_screen(level);

    // Black until the fade brings the playfield up. A cell whose picture
    // is missing shows black, never the introduction's text.
    palette_show(black_palette);
    clear_bitmap(level_draw.background);
    draw_playfield(level_draw.background, level, tileset);
    // The background is drawn before each of the two page changes and once more after them, so
    // whichever page comes next starts from the same picture.
    blit(level_draw.background, pages.draw_page, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    show_page(SHOW_PRESENT);
    blit(level_draw.background, pages.draw_page, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    show_page(SHOW_PRESENT);
    blit(level_draw.background, pages.draw_page, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    playfield_start(playfield, level, levelset.score);

    // Borrowed from the tileset. From here on clean_up fades the level out.
    level_play.level_palette = tileset.level_palette;
    fade_in(level_play.level_palette);
    level_draw_colours();
    input_ticks_drop();

    int result = 0;
    // Only a tick can end the loop; the frame part answers true each time. The screenshot follows
    // frame(), so it holds the picture just drawn.
    loop_run([&] { return (result = run_tick()) == 0; },
             [] {
                 frame();
                 // Once a press: the level goes on while F10 is held.
                 if (latch_press(level_play.screenshot_key, sampled.key(KEY_F10)))
                     screenshot();
                 return true;
             });
    clean_up(true);
    return result;
}

}  // namespace kegway
