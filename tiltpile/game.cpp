#include "tiltpile/game.h"

#include <cstdlib>
#include <ctime>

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
    timing.tick_count = 0;
    play.top_score = hiscore_top(SCORE_TABLE);
    board_start_values();
    std::srand((unsigned)std::time(nullptr));
    board_fill_queue();
    if (!open_game())
        return;
    play_start_game();

    while (!board.game_over) {
        show_page(SHOW_PRESENT);
        plan_blocks();
        erase_dirty(pages.draw_page, background);
        int mx = mouse_x, my = mouse_y;
        play_hover(mx, my);
        draw_frame(mx, my);

        wait_for_tick();
        int n = timing.tick_count.exchange(0);
        for (int i = 0; i < n; i++)
            play_tick(mouse_x, mouse_y, mouse_b);

        if (key[KEY_ESC] || quit_requested()) {
            wait_key_release(KEY_ESC);
            break;
        }
    }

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
        if (key[KEY_ESC] || quit_requested())
            return TITLE_QUIT;
        if (mouse_b & LEFT_BUTTON)
            return TITLE_PLAY;
        idle_rest();
    }
}
