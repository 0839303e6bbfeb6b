/*
 * Paints the panels, text and hint strip around the ground onto whichever page the caller passes.
 * For a full redraw the ground goes down first, then the corner pictures, then the panels over
 * them, once per display page so that both hold the same image. The smaller functions repaint only
 * their own area: they cover the old content first, then write text with a transparent background.
 * Pictures that are not available are skipped.
 */
#include "tunnelix/draw_hud.h"

#include <string>

#include "shell/pages.h"
#include "tunnelix/data_items.h"

namespace tunnelix {

// Piece i lands at x = 96 - 32 * i - scroll, so the next piece stands rightmost. With scroll 32
// piece 0 is at 64, the place piece 1 takes at scroll 0; counting scroll down to 0 therefore
// slides the row right.
void draw_queue_panel(BITMAP *page, const GroundArt &art, const Ground &g, int scroll)
{
    BITMAP *panel = item_bitmap(ITEM_PANEL_TOP);
    if (panel)
        blit(panel, page, 0, 0, 0, 0, 128, 48);
    textprintf_ex(page, font, 8, 37, makecol(255, 255, 255), -1, "Left: %d",
                  g.blocks_left < 0 ? 0 : g.blocks_left);
    // Eight bits deep, so that each byte written through line[] below is one pixel.
    BITMAP *mini = create_bitmap_ex(8, 32, 32);
    if (!mini)
        return;
    const int frame_colour = makecol(128, 128, 128);
    for (int i = 0; i < 4; i++) {
        BITMAP *mask = art.tunnel_masks[g.piece_queue[i] & 7];
        if (!mask)
            continue;
        // Every second pixel of the piece's mask, in palette entry 128.
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 32; x++)
                mini->line[y][x] = mask->line[2 * y][2 * x];
        // Drawn after the copy, which rewrites all 32x32 pixels; that is why mini needs no
        // clearing between pieces.
        rect(mini, 0, 0, 31, 31, frame_colour);
        masked_blit(mini, page, 0, 0, 96 - 32 * i - scroll, 3, 32, 32);
    }
    destroy_bitmap(mini);
}

void draw_score_box(BITMAP *page, int score)
{
    rectfill(page, 518, 455, 571, 469, makecol(41, 4, 4));
    textprintf_ex(page, font, 522, 459, makecol(255, 255, 255), -1, "%6d", score);
}

void draw_message(BITMAP *page, const Ground &g)
{
    // Cleared even when the message is empty, which is how an old message disappears.
    rectfill(page, 220, 0, 419, 18, 0);
    if (g.message[0])
        textout_centre_ex(page, item_font(), g.message, 320, 0, makecol(255, 255, 255), -1);
}

const char *hint_text(bool paused, bool piece_laid)
{
    if (paused)
        return PAUSE_HINT;
    return piece_laid ? nullptr : LEVEL_HINT;
}

namespace {

const char LONG_DASH[] = "\u2014";
const size_t LONG_DASH_BYTES = sizeof LONG_DASH - 1;

// Calls each(part, dash_follows) for the text's parts between long dashes.
template <class Each> void for_each_part(const std::string &text, Each each)
{
    for (size_t at = 0;;) {
        const size_t d = text.find(LONG_DASH, at);
        each(text.substr(at, d == std::string::npos ? d : d - at), d != std::string::npos);
        if (d == std::string::npos)
            return;
        at = d + LONG_DASH_BYTES;
    }
}

}  // namespace

// The library's 8x8 font has no long dash: each is drawn as a line one
// character wide.
void draw_hint_line(BITMAP *page, const char *text)
{
    // The strip is wiped before the null test, so passing null erases the previous hint.
    rectfill(page, 0, HINT_TOP, HINT_RIGHT, page->h - 1, 0);
    if (!text)
        return;
    const int dash_w = text_length(font, " ");
    // The first pass only measures, because the start x depends on the full width; the second must
    // advance by exactly the same amounts or the line drifts off centre.
    int width = 0;
    for_each_part(text, [&](const std::string &part, bool dash) {
        width += text_length(font, part.c_str()) + (dash ? dash_w : 0);
    });
    const int colour = makecol(HINT_R, HINT_G, HINT_B), y = HINT_TOP + 2;
    int x = HINT_CENTRE - width / 2;
    for_each_part(text, [&](const std::string &part, bool dash) {
        textout_ex(page, font, part.c_str(), x, y, colour, -1);
        x += text_length(font, part.c_str());
        if (dash) {
            hline(page, x, y + 3, x + dash_w - 1, colour);
            x += dash_w;
        }
    });
}

void draw_level_page(BITMAP *page, const GroundArt &art, const Ground &g)
{
    draw_ground(page, art, g);
    // The corner cells are no ground; their pictures frame the panels.
    BITMAP *corner_top = item_bitmap(ITEM_CORNER_TOP), *corner_bottom = item_bitmap(ITEM_CORNER_BOTTOM);
    if (corner_top)
        blit(corner_top, page, 0, 0, 0, 0, corner_top->w, corner_top->h);
    if (corner_bottom)
        blit(corner_bottom, page, 0, 0, page->w - corner_bottom->w, page->h - corner_bottom->h,
             corner_bottom->w, corner_bottom->h);
    BITMAP *top = item_bitmap(ITEM_PANEL_TOP), *bottom = item_bitmap(ITEM_PANEL_BOTTOM);
    if (top)
        blit(top, page, 0, 0, 0, 0, 128, 48);
    if (bottom)
        blit(bottom, page, 0, 0, 512, 432, 128, 48);
}

void redraw_both_pages(const GroundArt &art, const Ground &g)
{
    BITMAP *both[2] = {pages.first_page, pages.second_page};
    for (BITMAP *page : both) {
        if (!page)
            continue;
        acquire_bitmap(page);
        clear_bitmap(page);
        draw_level_page(page, art, g);
        release_bitmap(page);
    }
}

}  // namespace tunnelix
