#include "tunnelix/screen_game.h"

#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pages.h"
#include "shell/palette.h"
#include "shell/quit.h"
#include "tunnelix/data.h"
#include "tunnelix/data_items.h"
#include "tunnelix/display.h"
#include "tunnelix/draw_hud.h"
#include "tunnelix/prefs.h"
#include "tunnelix/rules_levels.h"
#include "tunnelix/sound.h"
#include "tunnelix/sound_cues.h"

namespace tunnelix {

enum { POINTER_W = 12, POINTER_H = 22, MOLE_AREA = 48 };  // the save areas' sizes
enum { QUEUE_SLIDE = 32 };  // pixels the queue slides after a placement, one a tick
enum { LEFT_CELL_REDRAWS = 2 };  // one frame on each page
enum { LEVEL_END_TICKS = 101 };  // the charge stays on screen this long before the fade

// Steps the keyboard cursor one cell, then on over the cells that are not
// part of the ground, wrapping at the edges.
static void move_cursor(LevelInput &in, const Ground &g, int arrow)
{
    static const int dcol[] = {0, 1, 0, -1}, drow[] = {-1, 0, 1, 0};
    for (int i = 0; i < GROUND_COLS; i++) {
        in.cursor_col = (in.cursor_col + dcol[arrow] + GROUND_COLS) % GROUND_COLS;
        in.cursor_row = (in.cursor_row + drow[arrow] + GROUND_ROWS) % GROUND_ROWS;
        if (g.cells[cell_index(in.cursor_col, in.cursor_row)])
            return;
    }
}

TickRequests level_input_step(LevelInput &in, const Ground &g, const TickKeys &keys)
{
    TickRequests req{};

    const bool click_was_held = in.click.held;
    latch_press(in.click, keys.button);
    if ((keys.button || in.enter_pending) && !click_was_held) {
        req.lay = true;
        in.enter_pending = false;
    }

    for (int a = 0; a < 4; a++) {
        if (!latch_press(in.arrows[a], keys.arrow[a]))
            continue;
        move_cursor(in, g, a);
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

bool hover_entered_cell(LevelInput &in, const Ground &g, int px, int py)
{
    const int h = (px - GROUND_X) / CELL_SIZE + 10 * ((py - GROUND_Y) / CELL_SIZE);
    // The ground's top and left edge lines do not count here.
    const bool entered = h != in.last_hover && px > GROUND_X && px < GROUND_RIGHT &&
                         py > GROUND_Y && py < GROUND_BOTTOM && ground_cell_at(g, px, py) != 0;
    in.last_hover = h;
    return entered;
}

void take_tick_events(Game &game, const std::vector<Event> &events)
{
    for (const Event &e : events) {
        switch (e.kind) {
        case EventKind::LAID:
        case EventKind::REPLACING:
            game.queue_scroll = QUEUE_SLIDE;
            game.piece_laid = true;
            break;
        case EventKind::LEFT_CELL:
            game.drawn.left_col = e.col;
            game.drawn.left_row = e.row;
            game.drawn.left_redraws = LEFT_CELL_REDRAWS;
            break;
        default:
            break;
        }
    }
    if (game.queue_scroll > 0)
        game.queue_scroll--;
}

// The sounds of the events a frame's ticks raised, in order.
static void play_events(const std::vector<Event> &events)
{
    for (const Event &e : events) {
        switch (e.kind) {
        case EventKind::LAID:
        case EventKind::REPLACING: cue(FX_CONFIRM, 1000); break;
        case EventKind::REFUSED: cue(FX_ALERT, 1000); break;
        case EventKind::BIG_BONUS: cue(FX_CHEER, 1000); break;
        case EventKind::STUCK: cue(FX_ALERT, 100); break;  // played slow: a low note
        default: break;
        }
    }
}

// The ground and both panels on both pages, which the display then shows again.
static void redraw_level(const Game &game)
{
    redraw_both_pages(game.art, game.ground);
    display.switched = 0;
}

int level_setup(Game &game)
{
    if (make_tunnel_masks(game.art) != 0)
        return -1;
    Ground &g = game.ground;
    const RGB *base = item_palette(ITEM_GAME_PALETTE);
    if (base)
        make_level_palette(base, g.level, display.palette);

    random_seed(g.rng, session_seed_next());
    level_rules_setup(g);
    tint_dug_texture(item_bitmap(ITEM_DUG), g.level);

    redraw_level(game);
    game.art.mole_x = game.art.mole_y = game.art.anim_counter = 0;
    game.queue_scroll = 0;
    game.piece_laid = false;
    game.drawn.left_redraws = 0;
    return 0;
}

void restore_frame(Game &game, BITMAP *page, int index)
{
    DrawnRecord &rec = game.drawn;
    const Ground &g = game.ground;
    const int ox = rec.pointer_at_x[index], oy = rec.pointer_at_y[index];
    if (rec.pointer_save[index])
        blit(rec.pointer_save[index], page, 0, 0, ox, oy, POINTER_W, POINTER_H);
    if (rec.mole_save[index])
        blit(rec.mole_save[index], page, 0, 0, rec.mole_at_x[index], rec.mole_at_y[index],
             MOLE_AREA, MOLE_AREA);
    if (over_ground(ox, oy))
        draw_ground_cell(page, game.art, g, (ox - GROUND_X) / CELL_SIZE, (oy - GROUND_Y) / CELL_SIZE);
    if (g.alter_timer != 0)
        draw_ground_cell(page, game.art, g, g.alter_col, g.alter_row);
    if (rec.left_redraws != 0) {
        rec.left_redraws--;
        draw_ground_cell(page, game.art, g, rec.left_col, rec.left_row);
    }
}

static void save_pointer_area(DrawnRecord &rec, BITMAP *page, int index, int x, int y)
{
    rec.pointer_at_x[index] = x;
    rec.pointer_at_y[index] = y;
    if (rec.pointer_save[index])
        blit(page, rec.pointer_save[index], x, y, 0, 0, POINTER_W, POINTER_H);
}

// The mole's picture turns about its centre: the square around it that any
// turn stays inside.
static void save_mole_area(DrawnRecord &rec, const GroundArt &art, BITMAP *page, int index)
{
    rec.mole_at_x[index] = art.mole_x - 6;
    rec.mole_at_y[index] = art.mole_y;
    if (rec.mole_save[index])
        blit(page, rec.mole_save[index], rec.mole_at_x[index], rec.mole_at_y[index], 0, 0,
             MOLE_AREA, MOLE_AREA);
}

void level_frame(Game &game, BITMAP *page, int index, int px, int py)
{
    const Ground &g = game.ground;
    acquire_bitmap(page);
    draw_queue_panel(page, game.art, g, game.queue_scroll);
    draw_score_box(page, g.score);
    draw_message(page, g);
    draw_hint_line(page, hint_text(game.input.paused, game.piece_laid));
    draw_mole_cell(page, game.art, g);
    draw_piece_preview(page, game.art, g, px, py);
    // The replacement counts drawn frames: the preview above still shows
    // the frame's ticks, the marker shows the frame counted.
    rules_frame(game.ground);
    draw_alter_marker(page, g);
    save_pointer_area(game.drawn, page, index, px, py);
    mole_sprite_position(g, game.art.mole_x, game.art.mole_y);
    save_mole_area(game.drawn, game.art, page, index);
    draw_mole(page, game.art, g);
    RLE_SPRITE *pointer = item_rle(ITEM_GAME_POINTER);
    if (pointer)
        draw_rle_sprite(page, pointer, px, py);
    release_bitmap(page);
}

int create_game_pictures(Game &game)
{
    DrawnRecord &rec = game.drawn;
    for (int i = 0; i < 2; i++) {
        rec.pointer_save[i] = create_bitmap_ex(8, POINTER_W, POINTER_H);
        rec.mole_save[i] = create_bitmap_ex(8, MOLE_AREA, MOLE_AREA);
        if (rec.pointer_save[i])
            clear_bitmap(rec.pointer_save[i]);
        if (rec.mole_save[i])
            clear_bitmap(rec.mole_save[i]);
    }
    game.art.mole_cell_picture = create_bitmap_ex(8, CELL_SIZE, CELL_SIZE);
    game.art.obstacle_tile = create_bitmap_ex(8, CELL_SIZE, CELL_SIZE);
    for (int i = 0; i < 2; i++)
        if (!rec.pointer_save[i] || !rec.mole_save[i])
            return -1;
    return game.art.mole_cell_picture && game.art.obstacle_tile ? 0 : -1;
}

void destroy_game_pictures(Game &game)
{
    BITMAP **all[6] = {&game.drawn.pointer_save[0], &game.drawn.pointer_save[1],
                       &game.drawn.mole_save[0],    &game.drawn.mole_save[1],
                       &game.art.mole_cell_picture, &game.art.obstacle_tile};
    for (BITMAP **b : all) {
        if (*b)
            destroy_bitmap(*b);
        *b = nullptr;
    }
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
// The tick's events are added to `heard`, the level's outcome to `outcome`.
static bool run_tick(Game &game, int px, int py, Outcome &outcome, std::vector<Event> &heard)
{
    LevelInput &in = game.input;
    if (in.paused) {
        if (sampled.typed.empty())
            return false;
        in.paused = false;
        wait_key_release(KEY_F1);
    }
    TickRequests req = level_input_step(in, game.ground, sample_keys());
    if (req.move_pointer)
        input_move_pointer(req.pointer_x, req.pointer_y);
    if (req.empty_key_buffer)
        sampled.typed.clear();  // the key that paused does not also resume

    game.art.anim_counter = (game.art.anim_counter + 1) % 32;
    TickResult result = rules_tick(game.ground, tick_input_at(req.lay, px, py));
    take_tick_events(game, result.events);
    heard.insert(heard.end(), result.events.begin(), result.events.end());
    outcome = result.outcome;
    dig_step(game.art, game.ground);
    return true;
}

Outcome play_level(Game &game)
{
    // The frame drawn last is shown as the first tick of the next one
    // comes due; a pause drops the frame's other ticks. A level won goes
    // on ticking to the end of its frame, a level lost does not.
    bool frame_open = false, running = true, escape = false;
    int index = 0;
    Outcome outcome = Outcome::PLAY_ON;
    std::vector<Event> heard;
    loop_run(
        [&] {
            if (!frame_open) {
                present_frame();
                index = draw_page_index();
                restore_frame(game, pages.draw_page, index);
                if (display.switched)
                    redraw_level(game);
                frame_open = running = true;
                escape = false;
            }
            if (running && outcome != Outcome::LOST)
                running = run_tick(game, sampled.mouse_x, sampled.mouse_y, outcome, heard);
            escape = escape || sampled.key(KEY_ESC) || quit_requested();
            return true;
        },
        [&] {
            frame_open = false;
            play_events(heard);
            heard.clear();
            // A frame whose ticks ended the level is not drawn: the
            // replacement does not count it.
            if (outcome != Outcome::PLAY_ON)
                return false;
            if (escape) {
                outcome = Outcome::ESCAPED;
                return false;
            }
            const int px = sampled.mouse_x, py = sampled.mouse_y;
            if (hover_entered_cell(game.input, game.ground, px, py) && prefs.effects_volume > 60)
                cue_at(FX_SELECT, prefs.effects_volume - 60, 1500);
            level_frame(game, pages.draw_page, index, px, py);
            return true;
        });
    return outcome;
}

// Shows the charge for every laid piece the mole never dug, then waits.
static void show_level_end(Game &game)
{
    BITMAP *page = pages.draw_page;
    const std::vector<Event> charged = charge_undug_pieces(game.ground);
    cue(FX_CHEER, 1000);
    FONT *f = item_font();
    const int shadow = makecol(10, 10, 10), white = makecol(255, 255, 255);
    for (const Event &e : charged) {
        // Over the cell's centre, a little above it, with a shadow.
        textout_centre_ex(page, f, "-200", 64 + 64 * e.col, 42 + 64 * e.row, shadow, -1);
        textout_centre_ex(page, f, "-200", 62 + 64 * e.col, 40 + 64 * e.row, white, -1);
    }
    draw_score_box(page, game.ground.score);
    present_frame();
    input_ticks_drop();
    loop_hold(LEVEL_END_TICKS);
}

// Returns false when the level cannot be set up (the game is over then).
static bool start_level(Game &game)
{
    GroundArt &art = game.art;
    clear_bitmap(art.mole_cell_picture);
    BITMAP *soil = item_bitmap(ITEM_SOIL_FIRST + level_soil(game.ground.level) - 1);
    if (soil)
        blit(soil, art.obstacle_tile, 0, 0, 0, 0, CELL_SIZE, CELL_SIZE);
    RLE_SPRITE *obstacle = item_rle(ITEM_OBSTACLE);
    if (obstacle)
        draw_rle_sprite(art.obstacle_tile, obstacle, 0, 0);

    if (level_setup(game) != 0) {
        draw_into_both_pages(clear_bitmap);
        failure_box("Couldn't initialise Game");
        return false;
    }
    game.input = LevelInput{};
    input_ticks_drop();

    const int px = sampled.mouse_x, py = sampled.mouse_y;
    BITMAP *both[2] = {pages.first_page, pages.second_page};
    for (int i = 0; i < 2; i++) {
        save_pointer_area(game.drawn, both[i], i, px, py);
        save_mole_area(game.drawn, art, both[i], i);
    }
    wait_mouse_release(MOUSE_LEFT);
    fade_in();
    return true;
}

std::optional<GameScore> run_game()
{
    fade_out();
    draw_into_both_pages(clear_bitmap);
    Game game{};
    game.ground.level = 1;
    game.ground.difficulty = prefs.difficulty;

    if (create_game_pictures(game) != 0) {
        destroy_game_pictures(game);
        failure_box("create_bitmap error");
        return std::nullopt;
    }
    music_start(1, prefs.music_volume);

    // Level after level while they are won; a level that cannot be set up
    // ends the game as Esc does.
    std::optional<GameScore> lost;
    for (bool next = true; next && start_level(game);) {
        const Outcome outcome = play_level(game);
        if (outcome != Outcome::ESCAPED)
            show_level_end(game);
        fade_out();
        draw_into_both_pages(clear_bitmap);
        if (outcome == Outcome::WON)
            game.ground.level++;
        else if (outcome == Outcome::LOST)
            lost = GameScore{game.ground.score, game.ground.level, game.ground.difficulty};
        free_tunnel_masks(game.art);
        next = outcome == Outcome::WON;
    }
    free_tunnel_masks(game.art);
    destroy_game_pictures(game);
    music_stop();
    return lost;
}

}  // namespace tunnelix
