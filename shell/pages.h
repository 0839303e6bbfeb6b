// Display pages and frame presentation shared by the three programs.
#pragma once

#include <allegro.h>

enum {
    FLIP_PAGES = 0,    // two video pages, presented by page flipping
    FLIP_MEMORY = 3,   // two memory buffers, presented by blitting
    FLIP_WINDOWED = 4  // command-line request only: page flipping in a window
};

struct Pages {
    int fliptype;            // FLIP_PAGES or FLIP_MEMORY once the display is open
    BITMAP *first_page;
    BITMAP *second_page;
    BITMAP *draw_page;       // where the next frame is drawn
    int page_offset;         // 0 or 480: which page is shown in mode 0
    bool reset_shows_screen; // show_page(1) shows `screen` itself, not the first page
};

extern Pages pages;

void pages_reset();

// Only the first argument counts, and only as a whole-string match.
int fliptype_from_args(int argc, char **argv);

enum { OPEN_OK = 0, OPEN_NO_MODE = -1, OPEN_NO_PAGES = -2 };

// Sets the 640x480x8 mode for the requested fliptype and creates both pages.
// A 960-line virtual screen is asked for first so that two video pages fit;
// when the second video page still cannot be had, memory buffers take over.
int pages_open(int requested_fliptype);
void pages_close();

// mode 0 presents draw_page; mode 1 makes the visible page the draw page, so
// library dialogs and the library's pointer draw where the player sees them.
void show_page(int mode);

// The variant without a reset mode: the caller flips page_offset afterwards.
void show_page();
