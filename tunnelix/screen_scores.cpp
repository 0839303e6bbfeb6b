#include "tunnelix/screen_scores.h"

#include <allegro.h>
#include <cstring>
#include <vector>

#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pages.h"
#include "shell/quit.h"
#include "shell/saves.h"
#include "tunnelix/data_items.h"
#include "tunnelix/display.h"

namespace tunnelix {

void draw_score_name(BITMAP *page, FONT *font, const ScoreEntry &e, int y, int colour,
                     int background)
{
    int cl, ct, cr, cb;
    get_clip_rect(page, &cl, &ct, &cr, &cb);
    set_clip_rect(page, cl, ct, cr < SCORES_NAME_RIGHT ? cr : SCORES_NAME_RIGHT, cb);
    textout_ex(page, font, score_entry_name(e).c_str(), SCORES_NAME_X, y, colour, background);
    set_clip_rect(page, cl, ct, cr, cb);
}

// The table's colours: a ramp of 32 per column, black at the ramp's first
// entry and from its 13th (the tenth row's) a colour that still reads
// well on black, rising to the column's full colour at its 31st (row one).
void hiscore_palette(RGB *pal)
{
    struct Ramp {
        int first;
        RGB dim, full;
    };
    static const Ramp ramps[] = {
        {0, {34, 34, 4, 0}, {63, 63, 8, 0}},     // score: yellow
        {32, {52, 6, 4, 0}, {63, 14, 8, 0}},     // rank: red
        {64, {8, 40, 8, 0}, {20, 63, 20, 0}},    // level: green
        {96, {8, 8, 40, 0}, {24, 24, 63, 0}},    // blue (not used by the rows)
        {128, {50, 24, 2, 0}, {63, 40, 6, 0}},   // name: orange
        {160, {34, 34, 4, 0}, {63, 63, 8, 0}},   // yellow (not used by the rows)
        {192, {12, 28, 52, 0}, {24, 46, 63, 0}}, // difficulty: sky blue
    };
    for (const Ramp &r : ramps)
        for (int i = 0; i < 32; i++) {
            const int t = i - SCORES_DIMMEST;
            const int span = 31 - SCORES_DIMMEST;
            const auto mix = [&](int a, int b) {
                if (i < SCORES_DIMMEST)  // below the rows' entries: down to black
                    return (unsigned char)((a * i + SCORES_DIMMEST / 2) / SCORES_DIMMEST);
                return (unsigned char)((a * (span - t) + b * t + span / 2) / span);
            };
            pal[r.first + i] = RGB{mix(r.dim.r, r.full.r), mix(r.dim.g, r.full.g),
                                   mix(r.dim.b, r.full.b), 0};
        }
    pal[253] = RGB{60, 60, 40, 0};
    pal[254] = RGB{20, 60, 20, 0};
    pal[255] = RGB{60, 60, 60, 0};
}

static const char *difficulty_text(int d)
{
    return d == 0 ? " EASY" : d == 1 ? "MEDIUM" : " HARD";
}

static void draw_table(BITMAP *page, int pos, int score)
{
    FONT *f = item_font();
    textout_centre_ex(page, f, "Magnificent Mole Manoeuvrers", 320, 10, 255, -1);
    // Each heading word over its own column.
    // Rank ends with the widest rank, "10". The Level column is narrower
    // than its word: Level ends just past its numbers and Difficulty starts
    // a little into its own, so that Score, Level and Difficulty keep apart.
    textout_right_ex(page, f, "Rank", 100 + text_length(f, "10") + 2, 60, 253, -1);
    textout_ex(page, f, "Name", SCORES_NAME_X, 60, 253, -1);
    textout_ex(page, f, "Score", 380, 60, 253, -1);
    textout_right_ex(page, f, "Level", 492, 60, 253, -1);
    textout_ex(page, f, "Difficulty", 502, 60, 253, -1);
    for (int i = 0; i < SCORES_ROWS; i++) {
        const ScoreEntry &e = scores.table[i];
        int y = 100 + 26 * i;
        textprintf_ex(page, f, 100, y, 63 - 2 * i, -1, "%d", i + 1);
        draw_score_name(page, f, e, y, 159 - 2 * i, -1);
        textprintf_ex(page, f, 380, y, 31 - 2 * i, -1, "%d", (int)e.score);
        textprintf_ex(page, f, 460, y, 95 - 2 * i, -1, "%d", (int)e.level);
        textout_ex(page, f, difficulty_text(e.difficulty), 490, y, 223 - 2 * i, -1);
    }
    if (score == 0)
        return;
    if (score < scores.table[SCORES_ROWS - 1].score) {
        textprintf_centre_ex(page, f, 320, 440, 254, -1,
                             "Your score was %d, better luck next game", score);
    } else if (pos < SCORES_ROWS) {
        textout_centre_ex(page, f, "Wow, great score, enter your name in the top 10", 320,
                          440, 254, -1);
        rect(page, 136, 98 + 26 * pos, 370, 124 + 26 * pos, 253);
    }
}

// Both pages hold the table, so presenting either shows it.
static void draw_hiscores(int pos, int score)
{
    for (int i = 0; i < 2; i++) {
        draw_table(pages.draw_page, pos, score);
        present_frame();
    }
}

static void row_on_both_pages(void (*draw)(BITMAP *, int, const ScoreEntry &), int pos)
{
    draw_into_both_pages([&](BITMAP *page) { draw(page, pos, scores.table[pos]); });
}

static void draw_name(BITMAP *page, int pos, const ScoreEntry &e)
{
    draw_score_name(page, item_font(), e, 100 + 26 * pos, 255, 0);
}

static void clear_name(BITMAP *page, int pos, const ScoreEntry &e)
{
    rectfill(page, 137, 99 + 26 * pos, 369, 123 + 26 * pos, 0);
    draw_name(page, pos, e);
}

static void erase_frame(BITMAP *page, int pos, const ScoreEntry &)
{
    rect(page, 136, 98 + 26 * pos, 370, 124 + 26 * pos, 0);
}

void hiscore_screen(const std::optional<GameScore> &entered)
{
    wait_key_release(KEY_ESC);

    hiscore_palette(display.palette);
    // Only a finished game goes into the table; looking at it changes nothing.
    const int score = entered ? entered->score : 0;
    int pos = entered ? score_insert(score, entered->level, entered->difficulty) : SCORES_ROWS;
    draw_hiscores(pos, score);
    fade_in();
    input_forget_typed();

    bool named = pos >= SCORES_ROWS;
    input_ticks_drop();
    // Both pages hold the same picture: a present is only due after a
    // change, on the tick after it; between keys the screen only sleeps.
    bool present_due = true;
    loop_frames([&](int) {
        if (present_due)
            present_frame();
        present_due = false;
        // While a name is typed only a key (or the quit request) may end the screen.
        bool keyed = named;
        if (!named) {
            const std::vector<int> keys = name_keys();
            for (size_t i = 0; i < keys.size() && !named; i++) {
                ScoreEntry &e = scores.table[pos];
                const NameKey result =
                    name_key(SCORES_NAME_FIELD, e.name, keys[i] >> 8, keys[i] & 0xFF, item_font());
                switch (result) {
                case NAME_ENTERED: row_on_both_pages(erase_frame, pos); break;
                case NAME_SHORTER: row_on_both_pages(clear_name, pos); break;
                case NAME_LONGER: row_on_both_pages(draw_name, pos); break;
                case NAME_SAME: break;
                }
                named = result == NAME_ENTERED || name_full(SCORES_NAME_FIELD, e.name);
                present_due = keyed = true;
            }
            // Saved as soon as it is named (by Enter or a full field),
            // whatever happens to the program next.
            if (named && save_molehisc() != 0)
                save_failed("molehisc.bin");
            if (keyed)
                wait_release({KEY_ENTER, KEY_ENTER_PAD, KEY_SPACE});
        }
        if (display.switched) {
            draw_hiscores(pos, score);
            display.switched = 0;
        }
        return !keyed || !(leave_down() || quit_requested());
    });
    // Left with Esc or a click while typing: the score and the name so far
    // are kept now too, not only when the program ends.
    if (!named && save_molehisc() != 0)
        save_failed("molehisc.bin");
    fade_out();
    draw_into_both_pages(clear_bitmap);
}

}  // namespace tunnelix
