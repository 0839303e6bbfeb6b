#include "tiltpile/screen_game.h"

#include <allegro.h>

#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pages.h"
#include "shell/palette.h"
#include "shell/quit.h"
#include "tiltpile/data.h"
#include "tiltpile/draw.h"
#include "tiltpile/scores.h"

namespace tiltpile {

namespace {

// When the board fills up, the last board stays this many ticks (1.5 s)
// with GAME_OVER on a plate at GAME_OVER_Y before the table.
const char GAME_OVER[] = "Game over";
enum { GAME_OVER_TICKS = 150, GAME_OVER_Y = 226, GAME_OVER_MARGIN = 24 };

void release_game(Game &game)
{
    art_close();
    particles_close(game.particles);
}

// Everything a game draws with exists, or the game is not played.
bool open_game(Game &game)
{
    if (art_open() == 0 && particles_open(game.particles) == 0)
        return true;
    release_game(game);
    allegro_message("Not enough memory to start a game\n");
    return false;
}

// The next page, with what it showed two frames ago erased, and the
// pointer of the frame to come.
void start_frame(DirtyRects &dirty, Game &game, BITMAP *background)
{
    show_page(SHOW_PRESENT);
    plan_blocks(dirty, game.board);
    dirty_restore(dirty, pages.draw_page, background);
    point_at(game, sampled.mouse_x, sampled.mouse_y);
}

// The board as it ended, with "Game over" over it, for a moment before
// the table; the game's rules have stopped.
void hold_game_over(DirtyRects &dirty, Game &game, BITMAP *background)
{
    start_frame(dirty, game, background);
    draw_frame(dirty, game);
    FONT *f = item_font();
    const int w = text_length(f, GAME_OVER), h = text_height(f);
    draw_plate(pages.draw_page, SCREEN_W / 2 - w / 2 - GAME_OVER_MARGIN, GAME_OVER_Y - 10,
               SCREEN_W / 2 + w / 2 + GAME_OVER_MARGIN, GAME_OVER_Y + h + 8, makecol(44, 38, 33));
    textout_centre_ex(pages.draw_page, f, GAME_OVER, SCREEN_W / 2, GAME_OVER_Y, -1, -1);
    show_page(SHOW_PRESENT);
    loop_hold(GAME_OVER_TICKS);
}

}  // namespace

void play_game(Hover &hover)
{
    BITMAP *background = item_bitmap(ITEM_BACKGROUND);
    DirtyRects dirty = game_dirty();
    for (int i = 0; i < 2; i++) {
        blit(background, pages.draw_page, 0, 0, 0, 0, background->w, background->h);
        show_page(SHOW_PRESENT);
    }
    build_palette(art.palette);
    palette_show(art.palette);
    wait_mouse_release(MOUSE_LEFT);
    input_ticks_drop();
    Game game{};
    game.top_score = hiscore_top(SCORE_TABLE);
    game.board = board_new(session_seed_next());
    if (!open_game(game))
        return;
    random_seed(game.particles.rng, session_seed_next());

    Outcome outcome = Outcome::PLAY_ON;
    const auto frame = [&] {
        start_frame(dirty, game, background);
        play_hover(hover, game.pointer);
        draw_frame(dirty, game);
        return true;
    };
    frame();
    loop_run(
        [&] {
            const bool escape = sampled.key(KEY_ESC) || quit_requested();
            outcome = play_tick(game, sampled.mouse_x, sampled.mouse_y, sampled.buttons, escape);
            return outcome == Outcome::PLAY_ON;
        },
        frame);
    wait_key_release(KEY_ESC);
    if (outcome == Outcome::LOST && !quit_requested())
        hold_game_over(dirty, game, background);

    board_finish(game.board);
    release_game(game);
    hiscore_submit(SCORE_TABLE, game.board.score, game.board.level);
}

}  // namespace tiltpile
