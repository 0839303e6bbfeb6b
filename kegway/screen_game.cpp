/*
 * Plays one level set from its first or a chosen level to the score table. play_level_set reads
 * the set's control line, offers a start level where progress allows, then plays level after level
 * and raises the saved progress as it goes. A run that wins the last level passes through the
 * ending picture before its score is submitted. The level set's fields in levelset and the counter
 * in game carry the state between these steps, so the control line must be read before the
 * selection or the loop uses them. The row, pick, progress and origin helpers work from their
 * arguments alone.
 */
#include "kegway/screen_game.h"

#include <algorithm>
#include <cstdio>

#include "kegway/data_common.h"
#include "kegway/draw.h"
#include "kegway/effects.h"
#include "kegway/levelset.h"
#include "kegway/screen_level.h"
#include "kegway/prefs.h"
#include "kegway/sound.h"
#include "shell/datafile.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pages.h"
#include "shell/palette.h"
#include "shell/quit.h"
#include "shell/timing.h"

namespace kegway {

// current_level holds the number of levels skipped until the loop in play_level_set raises it;
// from then on it is the number of the level in play.
Game game;

namespace {

enum {
    RESULT_WON = 1,
    MUSIC_IN_GAME = 1,
    MUSIC_TABLE = 2,
    CONTROL_LINE_BYTES = 256,
    CONTROL_ENDING_BYTES = 4096,
    ENDING_MAX_LINES = CONTROL_ENDING_BYTES / 2,
    ENDING_LINE_STEP = 30,
    SHADOW = 2
};

// Blanks the palette except for what this screen sets: entry 1, white at 255, and the font's
// shading at 176-183, which falls by 3 a shade from 63 to 42.
void start_level_palette()
{
    PALETTE pal;
    for (int i = 0; i < PAL_SIZE; i++)
        pal[i] = RGB{0, 0, 0, 0};
    pal[1] = RGB{56, 56, 20, 0};
    for (int k = 0; k < 8; k++) {
        const unsigned char v = (unsigned char)(63 - 3 * k);
        pal[176 + k] = RGB{v, v, v, 0};
    }
    pal[255] = RGB{63, 63, 63, 0};
    palette_show(pal);
}

}  // namespace

void game_reset()
{
    game = Game{};
}

// One row per unlocked start: progress 20 with step 10 gives "New game (level one)", "Level 11"
// and "Level 21". A step of zero or less gives no rows, which also keeps the loop from running on
// the spot.
std::vector<StartRow> start_level_rows(int progress, int step)
{
    std::vector<StartRow> rows;
    if (step <= 0)
        return rows;
    // Only the rows the screen shows: a hand-edited progress may be huge.
    long long s = 0;
    // s is wider than int, so adding a large step to it cannot overflow before the comparison with
    // progress.
    for (int r = 0; r < START_ROWS_SHOWN && s <= progress; r++, s += step) {
        char text[32];
        if (r == 0)
            std::snprintf(text, sizeof text, "New game (level one)");
        else
            std::snprintf(text, sizeof text, "Level %lld", s + 1);
        rows.push_back(StartRow{text, START_FIRST_ROW_Y + START_ROW_STEP * r});
    }
    return rows;
}

// Returns how many levels to skip, not a level number, or -1 for a click on no row. With progress
// 20 and step 10 the third row gives 20, so play begins at level 21. The limits on r must match
// the rows start_level_rows lists, or a click below them would pick a locked level.
int start_level_pick(int x, int y, int progress, int step)
{
    if (step <= 0)
        return -1;
    const int mid = SCREEN_WIDTH / 2;
    if (x <= mid - START_BAND_HALF_W || x >= mid + START_BAND_HALF_W || y <= START_BAND_TOP)
        return -1;
    const int r = (y - START_BAND_TOP) / START_ROW_STEP;
    return r < START_ROWS_SHOWN && r <= progress / step ? r * step : -1;
}

// Rounds the levels before `level` down to a whole step and never lowers progress. With step 10,
// level 10 gives 9 / 10 * 10 = 0 and level 11 gives 10.
int progress_after(int level, int step, int progress)
{
    if (step <= 0)
        return progress;
    return std::max(progress, (level - 1) / step * step);
}

// Centres the block of text: three lines start 45 pixels above the middle of the screen.
void ending_origin(int lines, int widest, int &x, int &y)
{
    x = SCREEN_WIDTH / 2 - widest / 2;
    y = SCREEN_HEIGHT / 2 - ENDING_LINE_STEP / 2 * lines;
}

int select_start_level()
{
    const int progress = levelset.progress[levelset.levlistnum];
    const int step = levelset.unlock_step;
    clear_both_pages();
    start_level_palette();
    BITMAP *page = pages.draw_page;
    textout_centre_ex(page, common.game_font, "Select starting level:", SCREEN_WIDTH / 2,
                      START_TITLE_Y, 1, -1);
    for (const StartRow &row : start_level_rows(progress, step))
        textout_centre_ex(page, common.game_font, row.text.c_str(), SCREEN_WIDTH / 2, row.y, -1, -1);
    show_page(SHOW_PRESENT);
    // When presenting has switched the draw page, the menu is copied to the new one so that both
    // pages hold it.
    if (pages.draw_page != page)
        blit(page, pages.draw_page, 0, 0, 0, 0, page->w, page->h);
    show_page(SHOW_RESET);

    // A button still down from an earlier click would otherwise pick a row at once.
    wait_mouse_release(MOUSE_LEFT);
    show_mouse(screen);
    int skip = -1;
    loop_wait([&] {
        if (sampled.buttons & MOUSE_LEFT)
            skip = start_level_pick(sampled.mouse_x, sampled.mouse_y, progress, step);
        return skip >= 0;
    });
    show_mouse(nullptr);
    // A press held on into the level's introduction would pass it unseen.
    wait_mouse_release(MOUSE_LEFT);
    return skip;
}

// Returns without a picture when the control text, the palette or the picture can't be read;
// play_level_set submits the score either way.
void show_set_ending()
{
    std::string control;
    if (!read_control(CONTROL_ENDING_BYTES, control))
        return;
    std::vector<std::string> lines(ENDING_MAX_LINES);
    const int n = control_ending_lines(control.data(), (long)control.size(), lines.data(),
                                       ENDING_MAX_LINES);
    int widest = 0;
    for (int i = 0; i < n; i++)
        widest = std::max(widest, text_length(common.game_font, lines[i].c_str()));
    clear_both_pages();

    std::string path = level_set_path();
    if (!path.empty())
        path.pop_back();  // the datafile itself, without the "#"
    DATAFILE *pal = load_datafile_object_checked(path.c_str(), "ENDPAL");
    DATAFILE *pic = load_datafile_object_checked(path.c_str(), "END");
    // One object may have loaded without the other, so each is unloaded on its own.
    if (!pal || !pic || pal->type != DAT_PALETTE) {
        if (pal)
            unload_datafile_object(pal);
        if (pic)
            unload_datafile_object(pic);
        return;
    }
    palette_show((RGB *)pal->dat);
    if (pic->type == DAT_RLE_SPRITE)
        draw_rle_sprite(pages.draw_page, (RLE_SPRITE *)pic->dat, 0, 0);
    else if (pic->type == DAT_BITMAP)
        blit((BITMAP *)pic->dat, pages.draw_page, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);

    int x, y;
    ending_origin(n, widest, x, y);
    // In an 8-bit mode makecol looks for the nearest colour in the current palette, so this comes
    // after palette_show.
    const int black = makecol(0, 0, 0), white = makecol(255, 255, 255);
    for (int i = 0; i < n; i++, y += ENDING_LINE_STEP) {
        textout_ex(pages.draw_page, common.game_font, lines[i].c_str(), x + SHADOW, y + SHADOW, black, -1);
        textout_ex(pages.draw_page, common.game_font, lines[i].c_str(), x, y, white, -1);
    }
    show_page(SHOW_PRESENT);
    play_effect(EFFECT_CHEER);
    loop_wait([] { return (sampled.buttons & MOUSE_ANY) != 0; });
    // The click that ends the picture must not also pass the table that follows.
    wait_mouse_release();
    unload_datafile_object(pal);
    unload_datafile_object(pic);
}

void play_level_set()
{
    game_reset();
    const std::string prefix = level_set_path();
    std::string control;
    if (!read_control(CONTROL_LINE_BYTES, control))
        return;
    const ControlLine first = control_first_line(control.data(), (long)control.size());
    const bool default_set = levelset.levlistnum == 0;
    // The set at index 0 must carry the default mark in its control line; without it nothing is
    // played and no score is submitted.
    if (default_set && !first.default_mark)
        return;
    levelset.level_count = control_set_levels(first, levelset.levlistnum);
    levelset.unlock_step = first.unlock_step;
    levelset.set_title = first.title;

    music_start(MUSIC_IN_GAME);
    levelset.score = 0;
    // A reference, so the assignments below change the set's own entry before write_prefs is
    // called.
    int &progress = levelset.progress[std::clamp(levelset.levlistnum, 0, LEVEL_LIST_ENTRIES - 1)];
    if (progress > 0 && levelset.unlock_step > 0)
        game.current_level = select_start_level();
    // Leaves before a level is loaded or a score submitted.
    if (quit_requested()) {
        music_stop();
        return;
    }

    int result = 0;
    while (game.current_level < levelset.level_count) {
        game.current_level++;
        char path[LEVEL_LIST_TEXT + 16];
        // Level 7 of "KDATA/DEFLEVS.DAT#" becomes "KDATA/DEFLEVS.DAT#LEVEL07".
        std::snprintf(path, sizeof path, "%sLEVEL%02d", prefix.c_str(), game.current_level);
        const int best = hiscore_top(prefix.c_str());
        result = play_level(path, game.current_level, best);
        if (result == 2 || result == 3 || result == -1)
            break;
        // Kept as soon as it is earned: the next level is reached.
        const int reached = std::min(game.current_level + 1, levelset.level_count);
        const int earned = progress_after(reached, levelset.unlock_step, progress);
        if (earned != progress) {
            progress = earned;
            write_prefs();
        }
    }

    music_stop();
    music_start(MUSIC_TABLE);
    // result is still 0 if the chosen start lies past the last level and the loop never ran, so
    // the ending needs a level won in this run.
    if (game.current_level == levelset.level_count && result == RESULT_WON) {
        show_set_ending();
        hiscore_submit(prefix.c_str(), levelset.score, -1);
    } else {
        hiscore_submit(prefix.c_str(), levelset.score, game.current_level);
    }
    const int earned = progress_after(game.current_level, levelset.unlock_step, progress);
    if (earned != progress) {
        progress = earned;
        write_prefs();
    }
    music_stop();
}

}  // namespace kegway
