#include "tiltpile/screen_game.h"

#include <algorithm>

#include "tiltpile/rules.h"
#include "tiltpile/draw_dirty.h"
#include "tiltpile/draw.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pages.h"
#include "shell/palette.h"
#include "shell/quit.h"
#include "tiltpile/draw_particles.h"
#include "tiltpile/scores.h"
#include "tiltpile/screen_game_tick.h"
#include "tiltpile/sound.h"
#include "tiltpile/data.h"
#include "shell/timing.h"

namespace tiltpile {

void tiltpile_setup()
{
    sounds.play = play_datafile_sample;
    score_table_setup(item_font());
    hiscore.config.screen_start = draw_table_backdrop;
    hiscore.config.pointer = item_sprite(ITEM_POINTER);
    hiscore.config.pointer_hot_x = POINTER_HOT_X;
    hiscore.config.pointer_hot_y = POINTER_HOT_Y;
    play_reset();
}

static void release_game()
{
    art_close();
    particles_close();
}

// Everything a game draws with exists, or the game is not played.
static bool open_game()
{
    if (art_open() == 0 && particles_open() == 0)
        return true;
    release_game();
    allegro_message("Not enough memory to start a game\n");
    return false;
}

// The board as it ended, with "Game over" over it, for a moment before
// the table; the game's rules have stopped.
static void hold_game_over(BITMAP *background)
{
    show_page(SHOW_PRESENT);
    plan_blocks();
    erase_dirty(pages.draw_page, background);
    draw_frame(sampled.mouse_x, sampled.mouse_y);
    FONT *f = item_font();
    const int w = text_length(f, GAME_OVER), h = text_height(f);
    draw_plate(pages.draw_page, SCREEN_W / 2 - w / 2 - GAME_OVER_MARGIN, GAME_OVER_Y - 10,
               SCREEN_W / 2 + w / 2 + GAME_OVER_MARGIN, GAME_OVER_Y + h + 8, makecol(44, 38, 33));
    textout_centre_ex(pages.draw_page, f, GAME_OVER, SCREEN_W / 2, GAME_OVER_Y, -1, -1);
    show_page(SHOW_PRESENT);
    loop_hold(GAME_OVER_TICKS);
}

void play_game()
{
    BITMAP *background = item_bitmap(ITEM_BACKGROUND);
    board_reset(board);
    dirty_reset();
    for (int i = 0; i < 2; i++) {
        blit(background, pages.draw_page, 0, 0, 0, 0, background->w, background->h);
        show_page(SHOW_PRESENT);
    }
    build_palette(art.palette);
    palette_show(art.palette);
    wait_mouse_release(MOUSE_LEFT);
    input_ticks_drop();
    play.top_score = hiscore_top(SCORE_TABLE);
    board_start_values(board);
    random_seed(board.rng, session_seed_next());
    board_fill_queue(board);
    if (!open_game())
        return;
    random_seed(particles.rng, session_seed_next());

    const auto frame = [&] {
        show_page(SHOW_PRESENT);
        plan_blocks();
        erase_dirty(pages.draw_page, background);
        play_hover(sampled.mouse_x, sampled.mouse_y);
        draw_frame(sampled.mouse_x, sampled.mouse_y);
        return true;
    };
    frame();
    loop_run(
        [] {
            if (sampled.key(KEY_ESC) || quit_requested())
                return false;
            play_tick(sampled.mouse_x, sampled.mouse_y, sampled.buttons);
            return !board.game_over;
        },
        frame);
    wait_key_release(KEY_ESC);
    if (board.game_over && !quit_requested())
        hold_game_over(background);

    board_finish(board);
    release_game();
    hiscore_submit(SCORE_TABLE, board.score, board.level);
    board.score = 0;
    board.level = 1;
    board.level_progress = 0;
}

}  // namespace tiltpile
