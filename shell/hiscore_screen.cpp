// The table screen, name entry and the submission of a result.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pages.h"
#include "shell/quit.h"
#include "shell/saves.h"
#include "shell/still_pointer.h"
#include "shell/system.h"
#include "shell/timing.h"

namespace {

// Step and height are equal, so the rows touch without overlapping. The last of the ten starts at
// 94 + 270 = 364 and ends at 393, above the message line at 400.
const int ROW_Y = 94, ROW_STEP = 30, ROW_H = 30;
const int CURSOR_W = 2;

void drawn(HiscoreItem item, int row, int x, int y, int w, int h)
{
    if (hiscore.config.item_drawn)
        hiscore.config.item_drawn(item, row, x, y, w, h);
}

void row_text(HiscoreItem item, int row, const char *text, int x)
{
    FONT *f = hiscore.config.font;
    int y = ROW_Y + ROW_STEP * row;
    // Colour -1 makes Allegro draw a colour font in its own colours, and background -1 leaves what
    // is behind the letters.
    textout_ex(pages.draw_page, f, text, x, y, -1, -1);
    drawn(item, row, x, y, text_length(f, text), ROW_H);
}



// Presents the draw page and copies it onto the next one, so both pages
// hold the same picture.
void present_on_both()
{
    // Remembered first, because show_page can change pages.draw_page. If it did not, there is no
    // second page to copy to.
    BITMAP *shown = pages.draw_page;
    show_page(SHOW_PRESENT);
    if (pages.draw_page != shown)
        blit(shown, pages.draw_page, 0, 0, 0, 0, shown->w, shown->h);
}

// A line of white text centred at y on both pages.
void message_line(const char *text, int y = HISCORE_MESSAGE_Y)
{
    int white = makecol(255, 255, 255);
    draw_present_draw([&] {
        textout_centre_ex(pages.draw_page, hiscore.config.font, text, SCREEN_W / 2, y, white, -1);
    });
}

void draw_name(int rank, bool cursor = false)
{
    int y = ROW_Y + ROW_STEP * rank;
    // Clears the whole field, so that a removed letter or the old cursor disappears. The box stays
    // inside the red frame of hiscore_enter_name: for rank 0 it is (93, 91)-(419, 114) within (92,
    // 90)-(420, 116).
    rectfill(pages.draw_page, 93, y - 3, HISCORE_NAME_RIGHT, y + 20, 0);
    const int white = makecol(255, 255, 255);
    hiscore_draw_name(pages.draw_page, hiscore.entry[rank].name, y, white, 0);
    if (cursor) {
        const int x = hiscore_cursor_x(hiscore.entry[rank].name);
        // The cursor must end inside the box cleared above, whatever the font's height, or
        // blinking would leave marks below it.
        const int bottom = std::min(y + text_height(hiscore.config.font) - 2, y + 19);
        rectfill(pages.draw_page, x, y + 1, x + CURSOR_W - 1, bottom, white);
    }
}

// Blinks about twice a second, whatever the program's tick rate.
unsigned cursor_period()
{
    // With 10 ms ticks this is 50 ticks on and 50 off. The lower bound prevents a division by
    // zero, and ticks longer than 500 ms give 0, which hiscore_cursor_on takes as steadily on.
    return 500u / (unsigned)std::max(1, timing.period_ms);
}

}  // namespace

int hiscore_cursor_x(const char *name)
{
    const int x = HISCORE_NAME_X + text_length(hiscore.config.font, name) + 1;
    // For a long name the cursor stops at 419 - 2 = 417, over the end of the text, and so remains
    // within the field.
    return std::min(x, (int)HISCORE_NAME_RIGHT - CURSOR_W);
}

bool hiscore_cursor_on(unsigned ticks, unsigned period)
{
    // Zero is tested first, since it would divide. With a period of 50, ticks 0 to 49 show the
    // cursor and 50 to 99 hide it.
    return period == 0 || (ticks / period) % 2 == 0;
}

void hiscore_draw_name(BITMAP *page, const char *name, int y, int colour, int background)
{
    int cl, ct, cr, cb;
    get_clip_rect(page, &cl, &ct, &cr, &cb);
    // Only the right edge is tightened, and never widened past a clip the page already had; the
    // old rectangle is put back afterwards.
    set_clip_rect(page, cl, ct, std::min(cr, (int)HISCORE_NAME_RIGHT), cb);
    textout_ex(page, hiscore.config.font, name, HISCORE_NAME_X, y, colour, background);
    set_clip_rect(page, cl, ct, cr, cb);
}

void hiscore_show()
{
    const HiscoreConfig &c = hiscore.config;
    clear_both_pages();
    if (c.screen_start)
        c.screen_start();

    // All parts go onto this one page, and present_on_both copies the finished picture at the end.
    // So item_drawn runs once for each part, and what it changes on this page reaches the other
    // one too.
    BITMAP *p = pages.draw_page;
    textout_centre_ex(p, c.font, c.heading, SCREEN_W / 2, 0, -1, -1);
    drawn(HISCORE_HEADING, 0, 0, 0, SCREEN_W, 28);
    if (c.title) {
        textout_centre_ex(p, c.font, c.title, SCREEN_W / 2, 28, -1, -1);
        drawn(HISCORE_TITLE, 0, 0, 28, SCREEN_W, 30);
    }
    textout_ex(p, c.font, "Rank", 24, 62, -1, -1);
    textout_ex(p, c.font, "Name", 96, 62, -1, -1);
    textout_ex(p, c.font, "Score", 440, 62, -1, -1);
    textout_ex(p, c.font, "Level", 530, 62, -1, -1);
    drawn(HISCORE_HEADERS, 0, 24, 62, SCREEN_W - 24, 30);

    char text[32];
    for (int i = 0; i < HISCORE_ENTRIES; i++) {
        const HiscoreEntry &e = hiscore.entry[i];
        std::snprintf(text, sizeof text, "%d", i + 1);
        row_text(HISCORE_RANK, i, text, 42);
        const int y = ROW_Y + ROW_STEP * i;
        hiscore_draw_name(p, e.name, y, -1, -1);
        // The clip's right edge is itself drawn, so a cut name covers columns 96 to 419, which is
        // 324 and one more than HISCORE_NAME_ROOM.
        drawn(HISCORE_NAME, i, HISCORE_NAME_X, y,
              std::min(text_length(c.font, e.name), HISCORE_NAME_ROOM + 1), ROW_H);
        std::snprintf(text, sizeof text, "%d", e.score);
        row_text(HISCORE_SCORE, i, text, 440);
        if (e.level == -1 && c.level_end)
            std::snprintf(text, sizeof text, "%s", c.level_end);
        else
            std::snprintf(text, sizeof text, "%d", e.level);
        row_text(HISCORE_LEVEL, i, text, c.level_x);
    }
    present_on_both();
}

void hiscore_enter_name(int rank)
{
    if (rank < 0 || rank >= HISCORE_ENTRIES)
        return;
    int y = ROW_Y + ROW_STEP * rank;
    int red = makecol(255, 0, 0);
    draw_present_draw([&] { rect(pages.draw_page, 92, y - 4, 420, y + 22, red); });
    // Keys typed before the field showed do not count.
    input_tick();

    // Typing edits the table entry itself, so hiscore_write later saves the name without a further
    // copy.
    HiscoreEntry &e = hiscore.entry[rank];
    bool entered = false;
    // The cursor shows from the start and after every key, then blinks.
    unsigned since_key = 0;
    // What the screen shows now, as opposed to what the blink wants. Starting at false makes the
    // first tick differ and draw the cursor.
    bool cursor = false;
    // The row was just given an empty name: there is room for the first key.
    loop_ticks([&] {
        const std::vector<int> keys = name_keys();
        // Several keys can arrive in one tick. Those after Enter, or after the key that fills the
        // name, are not applied.
        for (size_t i = 0; i < keys.size() && !entered && !name_full(HISCORE_NAME_FIELD, e.name); i++) {
            // Split the way Allegro packs a key: scancode above, character in the low byte.
            const NameKey result = name_key(HISCORE_NAME_FIELD, e.name, keys[i] >> 8, keys[i] & 0xff,
                                            hiscore.config.font);
            entered = result == NAME_ENTERED;
            if (entered) {
                draw_present_draw([&] {
                    rect(pages.draw_page, 92, y - 4, 420, y + 22, 0);
                    draw_name(rank);
                });
                // The name was just drawn without a cursor, so the final redraw after the loop is
                // not needed.
                cursor = false;
            } else if (result != NAME_SAME) {
                draw_present_draw([&] { draw_name(rank, true); });
                cursor = true;
                since_key = 0;
            }
        }
        if (entered)
            return false;
        // Counts after testing, so the tick of a key tests 0, finds the cursor already shown and
        // draws nothing twice.
        const bool on = hiscore_cursor_on(since_key++, cursor_period());
        if (on != cursor) {
            cursor = on;
            draw_present_draw([&] { draw_name(rank, cursor); });
        }
        return !name_full(HISCORE_NAME_FIELD, e.name);
    });
    if (cursor)  // the name was filled up: no more typing, no cursor
        draw_present_draw([&] { draw_name(rank); });
    wait_enter_release();
}

void hiscore_submit(const char *prefix, int score, int level)
{
    if (hiscore.config.prepare && hiscore.config.prepare() < 0)
        return;
    std::string path = native_path(hiscore_file_name(prefix));
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        hiscore_reset();
    } else {
        int ok = hiscore_read(f);
        std::fclose(f);
        // Leaves the file on disk as it is, although the table in memory has already been
        // overwritten by the failed read.
        if (ok != 0)
            return;
    }

    // Equal scores stay above the new one. Against the default table 950 gets rank 1, the second
    // row, while 100 ties with the last entry, gets 10 and is not entered.
    int rank = hiscore_rank(score);
    if (rank < HISCORE_ENTRIES) {
        // Inserted before the table is drawn, so that the row already stands empty in its place
        // when typing starts.
        hiscore_insert(rank, score, level);
        hiscore_show();
        message_line("Please enter your name in the high score table");
        if (hiscore.config.name_wanted)
            hiscore.config.name_wanted();
        hiscore_enter_name(rank);
        // Saved as soon as it is named, whatever happens to the program next.
        if (hiscore_write(path) != 0)
            save_failed(path);
    } else {
        hiscore_show();
        if (level > 0) {
            char text[96];
            std::snprintf(text, sizeof text, "Your score was %d on level %d", score, level);
            message_line(text);
        }
    }

    message_line(HISCORE_CONTINUE, HISCORE_CONTINUE_Y);
    StillPointer pointer;
    // Opened after the last message has been drawn and closed after the wait, so no text is drawn
    // here while the pointer is up.
    still_pointer_open(pointer, hiscore.config.pointer, hiscore.config.pointer_hot_x,
                       hiscore.config.pointer_hot_y);
    loop_ticks([&] {
        still_pointer_step(pointer, sampled.mouse_x, sampled.mouse_y);
        // A request to quit ends the wait too; otherwise the program would stay here until the
        // player acts.
        return !leave_down() && !quit_requested();
    });
    still_pointer_close(pointer);
}
