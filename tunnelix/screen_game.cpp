#include "tunnelix/screen_game.h"

#include <initializer_list>

#include "tunnelix/sound_cues.h"
#include "tunnelix/draw_frame.h"
#include "tunnelix/draw_ground.h"
#include "tunnelix/draw_hud.h"
#include "tunnelix/data_items.h"
#include "tunnelix/rules_levels.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pages.h"
#include "tunnelix/prefs.h"
#include "tunnelix/data.h"
#include "tunnelix/rules.h"
#include "tunnelix/screen_scores.h"
#include "tunnelix/sound.h"
#include "shell/palette.h"
#include "shell/quit.h"
#include "shell/timing.h"

namespace tunnelix {

Game game;

void game_reset()
{
    for (BITMAP *b : {game.pointer_save[0], game.pointer_save[1], game.mole_save[0], game.mole_save[1]})
        if (b)
            destroy_bitmap(b);
    game = Game{};
}

void level_input_reset()
{
    game.input = LevelInput{};
}

// Steps the keyboard cursor one cell, then on over the cells that are not
// part of the ground, wrapping at the edges.
static void move_cursor(int arrow)
{
    static const int dcol[] = {0, 1, 0, -1}, drow[] = {-1, 0, 1, 0};
    LevelInput &in = game.input;
    for (int i = 0; i < GROUND_COLS; i++) {
        in.cursor_col = (in.cursor_col + dcol[arrow] + GROUND_COLS) % GROUND_COLS;
        in.cursor_row = (in.cursor_row + drow[arrow] + GROUND_ROWS) % GROUND_ROWS;
        if (rules.ground[cell_index(in.cursor_col, in.cursor_row)])
            return;
    }
}

TickRequests level_input_step(const TickKeys &keys)
{
    TickRequests req{};
    LevelInput &in = game.input;

    const bool click_was_held = in.click.held;
    latch_press(in.click, keys.button);
    if ((keys.button || in.enter_pending) && !click_was_held) {
        req.lay = true;
        in.enter_pending = false;
    }

    for (int a = 0; a < 4; a++) {
        if (!latch_press(in.arrows[a], keys.arrow[a]))
            continue;
        move_cursor(a);
        req.move_pointer = true;
        req.pointer_x = GROUND_X + CELL_SIZE * in.cursor_col + CELL_SIZE / 2;  // the cell's centre
        req.pointer_y = GROUND_Y + CELL_SIZE * in.cursor_row + CELL_SIZE / 2;
    }

    if (latch_press(in.enter, keys.enter || keys.space))
        in.enter_pending = true;

    if (keys.f1) {
        in.paused = true;
        req.empty_key_buffer = true;
    }
    return req;
}

bool hover_entered_cell(int px, int py)
{
    const int h = (px - GROUND_X) / CELL_SIZE + 10 * ((py - GROUND_Y) / CELL_SIZE);
    // The ground's top and left edge lines do not count here.
    const bool entered = h != game.input.last_hover && px > GROUND_X && px < GROUND_RIGHT &&
                         py > GROUND_Y && py < GROUND_BOTTOM && ground_cell_at(px, py) != 0;
    game.input.last_hover = h;
    return entered;
}

int level_setup()
{
    if (make_tunnel_masks() != 0)
        return -1;
    const RGB *base = item_palette(ITEM_GAME_PALETTE);
    if (base)
        make_level_palette(base, rules.level, frame.game_palette);

    random_seed(rules.rng, session_seed_next());
    level_rules_setup(rules);
    tint_dug_texture(item_bitmap(ITEM_DUG), rules.level);

    redraw_both_pages();
    ground_art.mole_x = ground_art.mole_y = ground_art.anim_counter = 0;
    return 0;
}

void restore_frame(BITMAP *page, int index)
{
    const int ox = game.pointer_at_x[index], oy = game.pointer_at_y[index];
    if (game.pointer_save[index])
        blit(game.pointer_save[index], page, 0, 0, ox, oy, 12, 22);
    if (game.mole_save[index])
        blit(game.mole_save[index], page, 0, 0, game.mole_at_x[index], game.mole_at_y[index], 48,
             48);
    if (over_ground(ox, oy))
        draw_ground_cell(page, (ox - GROUND_X) / CELL_SIZE, (oy - GROUND_Y) / CELL_SIZE);
    if (rules.alter_timer != 0)
        draw_ground_cell(page, rules.alter_col, rules.alter_row);
    if (rules.prev_redraw != 0) {
        rules.prev_redraw--;
        draw_ground_cell(page, rules.prev_col, rules.prev_row);
    }
}

static void save_pointer_area(BITMAP *page, int index, int x, int y)
{
    game.pointer_at_x[index] = x;
    game.pointer_at_y[index] = y;
    if (game.pointer_save[index])
        blit(page, game.pointer_save[index], x, y, 0, 0, 12, 22);
}

static void save_mole_area(BITMAP *page, int index)
{
    game.mole_at_x[index] = ground_art.mole_x - 6;
    game.mole_at_y[index] = ground_art.mole_y;
    if (game.mole_save[index])
        blit(page, game.mole_save[index], game.mole_at_x[index], game.mole_at_y[index], 0, 0, 48,
             48);
}

void draw_frame(BITMAP *page, int index, int px, int py)
{
    acquire_bitmap(page);
    draw_queue_panel(page);
    draw_score_box(page);
    draw_message(page);
    draw_hint_line(page, hint_text(game.input.paused, rules.piece_laid));
    draw_mole_cell(page);
    draw_piece_preview(page, px, py);
    // The replacement counts drawn frames: the preview above still shows
    // the frame's ticks, the marker shows the frame counted.
    rules_frame(rules);
    draw_alter_marker(page);
    save_pointer_area(page, index, px, py);
    mole_sprite_position();
    save_mole_area(page, index);
    draw_mole(page);
    RLE_SPRITE *pointer = item_rle(ITEM_GAME_POINTER);
    if (pointer)
        draw_rle_sprite(page, pointer, px, py);
    release_bitmap(page);
}

int create_game_pictures()
{
    for (int i = 0; i < 2; i++) {
        game.pointer_save[i] = create_bitmap_ex(8, 12, 22);
        game.mole_save[i] = create_bitmap_ex(8, 48, 48);
        if (game.pointer_save[i])
            clear_bitmap(game.pointer_save[i]);
        if (game.mole_save[i])
            clear_bitmap(game.mole_save[i]);
    }
    ground_art.mole_cell_picture = create_bitmap_ex(8, CELL_SIZE, CELL_SIZE);
    ground_art.obstacle_tile = create_bitmap_ex(8, CELL_SIZE, CELL_SIZE);
    for (int i = 0; i < 2; i++)
        if (!game.pointer_save[i] || !game.mole_save[i])
            return -1;
    return ground_art.mole_cell_picture && ground_art.obstacle_tile ? 0 : -1;
}

void destroy_game_pictures()
{
    BITMAP **all[6] = {&game.pointer_save[0], &game.pointer_save[1],
                       &game.mole_save[0],    &game.mole_save[1],
                       &ground_art.mole_cell_picture, &ground_art.obstacle_tile};
    for (BITMAP **b : all) {
        if (*b)
            destroy_bitmap(*b);
        *b = nullptr;
    }
}

// Plays what the rules asked for since the last call, in order.
static void play_rule_events()
{
    for (int i = 0; i < rules.event_count; i++)
        cue(rules.events[i].effect, rules.events[i].speed);
    rules.event_count = 0;
}

static void failure_box(const char *text)
{
    palette_show(desktop_palette);
    alert(text, nullptr, nullptr, "&OK", nullptr, 'o', 0);
}

static TickKeys sample_keys()
{
    TickKeys k{};
    k.button = (sampled.buttons & MOUSE_LEFT) != 0;
    k.enter = enter_down();
    k.space = sampled.key(KEY_SPACE);
    k.f1 = sampled.key(KEY_F1);
    k.arrow[ARROW_UP] = sampled.key(KEY_UP);
    k.arrow[ARROW_RIGHT] = sampled.key(KEY_RIGHT);
    k.arrow[ARROW_DOWN] = sampled.key(KEY_DOWN);
    k.arrow[ARROW_LEFT] = sampled.key(KEY_LEFT);
    return k;
}

// One tick of a level; false when the pause drops the frame's other ticks.
static bool run_tick(int px, int py)
{
    LevelInput &in = game.input;
    if (in.paused) {
        if (sampled.typed.empty())
            return false;
        in.paused = false;
        wait_key_release(KEY_F1);
    }
    TickRequests req = level_input_step(sample_keys());
    if (req.move_pointer)
        input_move_pointer(req.pointer_x, req.pointer_y);
    if (req.empty_key_buffer)
        sampled.typed.clear();  // the key that paused does not also resume

    ground_art.anim_counter = (ground_art.anim_counter + 1) % 32;
    rules_tick(rules, tick_input_at(req.lay, px, py));
    dig_step();
    return true;
}

void play_level_frames()
{
    // The frame drawn last is shown as the first tick of the next one
    // comes due; a pause drops the frame's other ticks.
    bool frame_open = false, running = true, escape = false;
    int index = 0;
    loop_run(
        [&] {
            if (!frame_open) {
                present_frame();
                index = draw_page_index();
                restore_frame(pages.draw_page, index);
                if (res.display_switched)
                    redraw_both_pages();
                frame_open = running = true;
                escape = false;
            }
            if (running && rules.game_end == GAME_PLAYING)
                running = run_tick(sampled.mouse_x, sampled.mouse_y);
            escape = escape || sampled.key(KEY_ESC) || quit_requested();
            return true;
        },
        [&] {
            frame_open = false;
            play_rule_events();
            // A frame whose ticks ended the level is not drawn: the
            // replacement does not count it.
            if (rules.blocks_left < 0 || rules.game_end != GAME_PLAYING)
                return false;
            if (escape) {
                rules.game_end = GAME_QUIT;
                return false;
            }
            const int px = sampled.mouse_x, py = sampled.mouse_y;
            if (hover_entered_cell(px, py) && prefs.effects_volume > 60)
                cue_at(FX_SELECT, prefs.effects_volume - 60, 1500);
            draw_frame(pages.draw_page, index, px, py);
            return true;
        });
}

// Shows the charge for every laid piece the mole never dug, then waits.
static void show_level_end()
{
    int charged[GROUND_CELLS];
    BITMAP *page = pages.draw_page;
    const int count = undug_piece_penalty(rules, charged);
    play_rule_events();
    FONT *f = item_font();
    const int shadow = makecol(10, 10, 10), white = makecol(255, 255, 255);
    for (int i = 0; i < count; i++) {
        const int c = charged[i] % GROUND_COLS, r = charged[i] / GROUND_COLS;
        textout_centre_ex(page, f, "-200", 64 + 64 * c, 42 + 64 * r, shadow, -1);
        textout_centre_ex(page, f, "-200", 62 + 64 * c, 40 + 64 * r, white, -1);
    }
    draw_score_box(page);
    present_frame();
    input_ticks_drop();
    loop_hold(101);
}

// Returns false when the level cannot be set up (the game is over then).
static bool start_level()
{
    clear_bitmap(ground_art.mole_cell_picture);
    BITMAP *soil = item_bitmap(ITEM_SOIL_FIRST + level_soil(rules.level) - 1);
    if (soil)
        blit(soil, ground_art.obstacle_tile, 0, 0, 0, 0, CELL_SIZE, CELL_SIZE);
    RLE_SPRITE *obstacle = item_rle(ITEM_OBSTACLE);
    if (obstacle)
        draw_rle_sprite(ground_art.obstacle_tile, obstacle, 0, 0);

    if (level_setup() != 0) {
        draw_into_both_pages(clear_bitmap);
        failure_box("Couldn't initialise Game");
        return false;
    }
    level_input_reset();
    input_ticks_drop();

    const int px = sampled.mouse_x, py = sampled.mouse_y;
    rules.prev_redraw = 0;
    BITMAP *both[2] = {pages.first_page, pages.second_page};
    for (int i = 0; i < 2; i++) {
        save_pointer_area(both[i], i, px, py);
        save_mole_area(both[i], i);
    }
    wait_mouse_release(MOUSE_LEFT);
    fade_in();
    return true;
}

void run_game()
{
    fade_out();
    draw_into_both_pages(clear_bitmap);
    rules.level = 1;
    rules.score = 0;
    rules.game_end = GAME_PLAYING;
    rules.difficulty = prefs.difficulty;
    rules.event_count = 0;

    if (create_game_pictures() != 0) {
        destroy_game_pictures();
        failure_box("create_bitmap error");
        return;
    }
    music_start(1, prefs.music_volume);

    bool set_up = true;
    while (rules.game_end == GAME_PLAYING) {
        if (!start_level()) {
            set_up = false;
            break;
        }
        play_level_frames();
        if (rules.game_end <= GAME_LOST)
            show_level_end();
        fade_out();
        draw_into_both_pages(clear_bitmap);
        if (rules.game_end == GAME_PLAYING)
            rules.level++;
        free_tunnel_masks();
    }
    free_tunnel_masks();
    destroy_game_pictures();
    music_stop();
    if (set_up && rules.game_end == GAME_LOST)
        hiscore_screen(true);
}

}  // namespace tunnelix
