/*
 * Takes the player from the title screen through one game to the high-score table. tiltpile_setup
 * gives the sound and table modules their data, and title_screen waits for a click or an exit.
 * play_game resets the shared board, opens art and particles, and hands loop_run a tick and a
 * frame to run until the board is lost or the player leaves. Both work on the global board and the
 * input in `sampled`. Art and particles are released before the score goes to the table.
 */
#include "tiltpile/game.h"

#include <algorithm>

#include "tiltpile/board.h"
#include "tiltpile/dirty.h"
#include "tiltpile/draw.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pages.h"
#include "shell/palette.h"
#include "shell/quit.h"
#include "shell/sound_layer.h"
#include "shell/still_pointer.h"
#include "tiltpile/particles.h"
#include "tiltpile/play.h"
#include "tiltpile/sounds.h"
#include "tiltpile/tiltdata.h"
#include "shell/timing.h"

namespace tiltpile {

// tiltpile has no volume settings: its effects play at the highest one.
enum { EFFECTS_SETTING = 255, SOUND_CHANNELS = 16 };

// `frequency` is in thousandths of the sample's own rate: 1000 leaves it unchanged, 2000 turns
// 11025 Hz into 22050. An item without a sample stays silent.
static void play_datafile_sample(int item, int frequency)
{
    SAMPLE *sample = item_sample(item);
    if (sample)
        sounds.last_effect = audio_play_sample(sample, (int)(sample->freq * (long)frequency / 1000),
                                               library_volume(EFFECTS_SETTING), 0);
}

void tiltpile_sound_start()
{
    layer_start(SOUND_CHANNELS);
}

void tiltpile_sound_stop()
{
    // The samples belong to the datafile.
    layer_stop(sounds.last_effect, nullptr, 0);
    sounds.last_effect = 0;
}

void score_table_setup(FONT *font)
{
    // A fresh config wipes fields set earlier, so tiltpile_setup adds the backdrop and pointer
    // after this call.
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
    // Also reached when art_open failed and particles_open was never tried, so both closers must
    // accept a part that was not opened.
    release_game();
    allegro_message("Not enough memory to start a game\n");
    return false;
}

// The board as it ended, with "Game over" over it, for a moment before
// the table; the game's rules have stopped.
static void hold_game_over(BITMAP *background)
{
    // A frame draws after it shows, so its last picture still waits on the draw page and is
    // presented before this one is drawn.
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
    // One round for each page: dirty_reset has forgotten what was drawn, so both must start as
    // plain background.
    for (int i = 0; i < 2; i++) {
        blit(background, pages.draw_page, 0, 0, 0, 0, background->w, background->h);
        show_page(SHOW_PRESENT);
    }
    build_palette(art.palette);
    palette_show(art.palette);
    // The click that left the title may still be down and could otherwise zap a block on the first
    // tick.
    wait_mouse_release(MOUSE_LEFT);
    input_ticks_drop();
    play.top_score = hiscore_top(SCORE_TABLE);
    board_start_values(board);
    random_seed(board.rng, session_seed_next());
    board_fill_queue(board);
    if (!open_game())
        return;
    // Grains draw from their own generator, so the size of a burst does not shift which blocks
    // come next.
    random_seed(particles.rng, session_seed_next());

    // Each call shows the picture drawn by the call before, then draws the next one. Hover runs
    // here, once a frame, not in the tick.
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
            // Leaving here skips the rules and keeps game_over at 0, so the "Game over" hold is
            // passed over.
            if (sampled.key(KEY_ESC) || quit_requested())
                return false;
            play_tick(sampled.mouse_x, sampled.mouse_y, sampled.buttons);
            return !board.game_over;
        },
        frame);
    wait_key_release(KEY_ESC);
    if (board.game_over && !quit_requested())
        hold_game_over(background);

    // A pending combo must enter the score before it is submitted; the counters are put back only
    // after the table has taken them.
    board_finish(board);
    release_game();
    hiscore_submit(SCORE_TABLE, board.score, board.level);
    board.score = 0;
    board.level = 1;
    board.level_progress = 0;
}

namespace {

struct TitleLine {
    int y;
    const char *text;
};
const TitleLine title_lines[] = {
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
const int RULES_LINES = 8;  // the lines on the rules panel; the last has a plate of its own
const int PLATE_MARGIN = 20;

// The title screen on the draw page: the background, the rules on a solid
// panel and the last line on a plate, so the board never shows through.
void draw_title()
{
    BITMAP *page = pages.draw_page, *background = item_bitmap(ITEM_BACKGROUND);
    FONT *f = item_font();
    blit(background, page, 0, 0, 0, 0, background->w, background->h);
    int widest = 0;
    for (int i = 0; i < RULES_LINES; i++)
        widest = std::max(widest, text_length(f, title_lines[i].text));
    const int fill = makecol(44, 38, 33), h = text_height(f);
    // With text 20 pixels high the panel ends at 230 + 20 + 10 = 260, clear of the last plate,
    // which starts at 340 - 8 = 332.
    draw_plate(page, SCREEN_W / 2 - widest / 2 - PLATE_MARGIN, 4,
               SCREEN_W / 2 + widest / 2 + PLATE_MARGIN, title_lines[RULES_LINES - 1].y + h + 10,
               fill);
    const TitleLine &last = title_lines[RULES_LINES];
    const int w = text_length(f, last.text);
    draw_plate(page, SCREEN_W / 2 - w / 2 - PLATE_MARGIN, last.y - 8,
               SCREEN_W / 2 + w / 2 + PLATE_MARGIN, last.y + h + 6, fill);
    for (const TitleLine &l : title_lines)
        textout_centre_ex(page, f, l.text, SCREEN_W / 2, l.y, -1, -1);
}

}  // namespace

int title_screen()
{
    // An Esc or click still held from the game would otherwise answer the title at once.
    wait_key_release(KEY_ESC);
    wait_mouse_release(MOUSE_LEFT);

    clear_bitmap(pages.draw_page);
    build_palette(art.palette);
    palette_show(art.palette);
    // Both pages hold the title, so the pointer can move over either.
    draw_present_draw(draw_title);

    StillPointer pointer;
    still_pointer_open(pointer, item_sprite(ITEM_POINTER), POINTER_HOT_X, POINTER_HOT_Y);
    int result = TITLE_PLAY;
    loop_ticks([&] {
        // Tested before the click, so quitting wins when both arrive in the same tick.
        if (sampled.key(KEY_ESC) || quit_requested()) {
            result = TITLE_QUIT;
            return false;
        }
        if (sampled.buttons & LEFT_BUTTON)
            return false;
        still_pointer_step(pointer, sampled.mouse_x, sampled.mouse_y);
        return true;
    });
    still_pointer_close(pointer);
    return result;
}

}  // namespace tiltpile
