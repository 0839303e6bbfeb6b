#include "tiltpile/game.h"

#include "tiltpile/board.h"
#include "tiltpile/dirty.h"
#include "tiltpile/draw.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/pages.h"
#include "shell/quit.h"
#include "tiltpile/particles.h"
#include "tiltpile/play.h"
#include "tiltpile/sounds.h"
#include "tiltpile/tiltdata.h"
#include "shell/timing.h"

static void play_datafile_sample(int item, int frequency)
{
    play_sample(item_sample(item), 255, 128, frequency, 0);
}

void score_table_setup(FONT *font)
{
    hiscore.config = HiscoreConfig{};
    hiscore.config.divisor = SCORE_DIVISOR;
    hiscore.config.default_name = "Tiltpile";
    hiscore.config.heading = "Plucky Tiltpile perfectionists";
    hiscore.config.level_x = 540;
    hiscore.config.font = font;
}

void tiltpile_setup()
{
    sounds.play = play_datafile_sample;
    score_table_setup(item_font());
    hiscore.config.screen_start = draw_table_backdrop;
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

void play_game()
{
    BITMAP *background = item_bitmap(ITEM_BACKGROUND);
    board_reset();
    dirty_reset();
    for (int i = 0; i < 2; i++) {
        blit(background, pages.draw_page, 0, 0, 0, 0, background->w, background->h);
        show_page(SHOW_PRESENT);
    }
    build_palette(art.palette);
    set_palette(art.palette);
    wait_mouse_release(MOUSE_LEFT);
    input_ticks_drop();
    play.top_score = hiscore_top(SCORE_TABLE);
    board_start_values();
    random_seed(board.rng, session_seed_next());
    board_fill_queue();
    if (!open_game())
        return;
    random_seed(particles.rng, session_seed_next());
    play_start_game();

    for (bool left = false; !left && !board.game_over;) {
        show_page(SHOW_PRESENT);
        plan_blocks();
        erase_dirty(pages.draw_page, background);
        play_hover(sampled.mouse_x, sampled.mouse_y);
        draw_frame(sampled.mouse_x, sampled.mouse_y);

        do {
            input_tick();
            left = sampled.key(KEY_ESC) || quit_requested();
            if (!left)
                play_tick(sampled.mouse_x, sampled.mouse_y, sampled.buttons);
        } while (!left && !board.game_over && input_ticks_due() > 0);
    }
    wait_key_release(KEY_ESC);

    play_finish();
    release_game();
    hiscore_submit(SCORE_TABLE, board.score, board.level);
    board.score = 0;
    board.level = 1;
    board.level_progress = 0;
}

int title_screen()
{
    static const struct {
        int y;
        const char *text;
    } lines[] = {
        {10, "Tiltpile"},
        {50, "A small studio production"},
        {80, "One of three small mouse games"},
        {110, "Click blocks to zap them"},
        {140, "Match 3 or more same colour blocks HORIZONTALLY or"},
        {170, "Match 3 or more same shape blocks HORIZONTALLY"},
        {200, "for points and extra zaps"},
        {230, "Click right mouse button to change gravity direction"},
        {340, "Click mouse to start ... Press ESC to exit"},
    };
    wait_key_release(KEY_ESC);
    wait_mouse_release(MOUSE_LEFT);

    clear_bitmap(pages.draw_page);
    build_palette(art.palette);
    set_palette(art.palette);
    BITMAP *background = item_bitmap(ITEM_BACKGROUND);
    blit(background, pages.draw_page, 0, 0, 0, 0, background->w, background->h);
    for (const auto &l : lines)
        textout_centre_ex(pages.draw_page, item_font(), l.text, 320, l.y, -1, -1);
    show_page(SHOW_PRESENT);

    for (;;) {
        input_tick();
        if (sampled.key(KEY_ESC) || quit_requested())
            return TITLE_QUIT;
        if (sampled.buttons & LEFT_BUTTON)
            return TITLE_PLAY;
    }
}
