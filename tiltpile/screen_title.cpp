#include "tiltpile/screen_title.h"

#include <allegro.h>

#include <algorithm>

#include "shell/input.h"
#include "shell/loop.h"
#include "shell/pages.h"
#include "shell/palette.h"
#include "shell/quit.h"
#include "shell/still_pointer.h"
#include "tiltpile/data.h"
#include "tiltpile/draw.h"

namespace tiltpile {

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

TitleChoice title_screen()
{
    wait_key_release(KEY_ESC);
    wait_mouse_release(MOUSE_LEFT);

    clear_bitmap(pages.draw_page);
    build_palette(art.palette);
    palette_show(art.palette);
    // Both pages hold the title, so the pointer can move over either.
    draw_present_draw(draw_title);

    StillPointer pointer;
    still_pointer_open(pointer, item_sprite(ITEM_POINTER), POINTER_HOT_X, POINTER_HOT_Y);
    TitleChoice choice = TitleChoice::PLAY;
    loop_ticks([&] {
        if (sampled.key(KEY_ESC) || quit_requested()) {
            choice = TitleChoice::QUIT;
            return false;
        }
        if (sampled.buttons & MOUSE_LEFT)
            return false;
        still_pointer_step(pointer, sampled.mouse_x, sampled.mouse_y);
        return true;
    });
    still_pointer_close(pointer);
    return choice;
}

}  // namespace tiltpile
