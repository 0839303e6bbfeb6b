// Display pages and frame presentation shared by the three programs: the
// two pages a screen draws into in turn, how a finished frame is shown
// (page flipping or a blit from memory), and helpers for the static
// screens that draw the same thing into both pages.
#pragma once

#include <allegro.h>

#include <functional>

#include "shell/display_settings.h"

// The display mode of all three programs, and the size of each page.
enum { SCREEN_WIDTH = 640, SCREEN_HEIGHT = 480 };
// What a program says when it cannot have that mode.
#define NO_SCREEN_LINE "Couldn't open screen in 640*480*8"

enum {
    FLIP_PAGES = 0,    // two video pages, presented by page flipping
    FLIP_MEMORY = 3,   // two memory buffers, presented by blitting
    FLIP_WINDOWED = 4  // command-line request only: page flipping in a window
};

struct Pages {
    int fliptype;            // FLIP_PAGES or FLIP_MEMORY once the display is open
    int chosen_fliptype;     // what the command line chose: FLIP_PAGES or FLIP_MEMORY
    BITMAP *first_page;
    BITMAP *second_page;
    BITMAP *draw_page;       // where the next frame is drawn
    int page_offset;         // 0 or 480: which page is shown in mode 0
    bool reset_shows_screen; // show_page(1) shows `screen` itself, not the first page
    BITMAP *shown;           // what the display shows now
};

extern Pages pages;

void pages_reset();  // destroys both pages

// Only the first argument counts, and only as a whole-string match.
int fliptype_from_args(int argc, char **argv);

enum { OPEN_OK = 0, OPEN_NO_MODE = -1, OPEN_NO_PAGES = -2 };

// Sets the screen for the placement chosen (shell/present.h) and creates
// both pages. At factor 1 that is the 640x480x8 mode: a 960-line virtual
// screen is asked for first so that two video pages fit; when the second
// video page still cannot be had, memory buffers take over. Scaled, the
// pages are memory buffers that keep the fliptype's order of pages, and a
// screen that cannot be scaled onto falls back to factor 1.
int pages_open(int requested_fliptype);

enum { SWITCH_DONE = 0, SWITCH_KEPT = 1, SWITCH_LOST = -1 };
// Moves both pages to the screen for `to` with what they hold, the draw
// page and the page shown, and shows that one there with the palette in
// force. SWITCH_KEPT when that screen cannot be had and the old one is
// back; SWITCH_LOST when neither can be had (there are no pages then).
int pages_switch(const Placement &to);
// Runs `what` (a library screen drawn over the pages, an alert) and puts
// both pages back as they were, the draw page, the page shown and the
// palette too: to the screens around it, nothing happened.
void pages_kept_through(const std::function<void()> &what);
void pages_close();

enum {
    SHOW_PRESENT = 0, // show draw_page; the other page becomes the draw page
    SHOW_RESET = 1    // show the first page (or `screen`) and draw there, so
                      // library dialogs and the library's pointer draw where
                      // the player sees them
};
void show_page(int mode);

// Shows the page page_offset names (0: first, 480: second), makes the other
// one the draw page and flips page_offset, as one present of a screen that
// counts pages by offset. With memory buffers the same as SHOW_PRESENT.
void show_page_flipping_offset();

// 0 while the first page is the draw page, 1 for the second: the index of
// per-page bookkeeping (what was drawn where two presents ago).
int draw_page_index();

// Clears both pages: the draw page, presented (the display goes black),
// then the next draw page.
void clear_both_pages();

// Draws into both page bitmaps without presenting: `draw(page)` for each.
template <class Draw> void draw_into_both_pages(Draw draw)
{
    BITMAP *both[2] = {pages.first_page, pages.second_page};
    for (BITMAP *page : both)
        if (page)
            draw(page);
}

// Draws into the draw page, presents it, and draws the same into the next
// draw page: `draw()` draws into pages.draw_page.
template <class Draw> void draw_present_draw(Draw draw)
{
    draw();
    show_page(SHOW_PRESENT);
    draw();
}

// rotate_sprite for any position: the library's own shifts a negative x or
// y left, which is undefined; this passes the same fixed-point centre
// without a shift, so pieces may start off the left or top edge.
void rotate_sprite_anywhere(BITMAP *bmp, BITMAP *sprite, int x, int y, fixed angle);
