// The title sequence and the main menu.
#pragma once

#include <allegro.h>

#include "shell/starfield.h"

namespace kegway {

enum { MENU_PLAY = 1, MENU_EDITOR = 2, MENU_QUIT = 5 };

// Ticks of the animation (60 a second) at which its stages begin.
enum {
    TITLE_FALL_AFTER = 700,   // the logo rises, the barrel drops, the field opens
    TITLE_ARRIVAL = 810,      // the buttons slide in
    TITLE_LAST_TICK = 909,    // the menu takes over after this one
    BARREL_START_X = -32,
    BARREL_START_Y = 202,
    BARREL_STOP_X = 355,      // rolls while at or left of this
    BARREL_GONE_Y = 479,      // drawn while at or above this
    LOGO_START_Y = 170,
    FLASH_W = 96,
    FLASH_H = 128,
    ARRIVAL_MODE = 6          // flash mode of the buttons' arrival
};

struct Title {
    BITMAP *flash = nullptr;  // the flashing piece, in palette entries 144-191
    int tick = 0;             // T: ticks since the sequence began
    int barrel_x = BARREL_START_X, barrel_y = BARREL_START_Y, fall_speed = 0;
    int logo_y = LOGO_START_Y;
    int flash_level = -1;     // 0..100 while a flash or the arrival runs, else -1
    int flash_mode = -1;      // the piece that flashed last, or ARRIVAL_MODE
    int flash_x = 0, flash_y = 0;
};

extern Title title;

// The star field behind the title, the menu and the options screen.
extern Starfield starfield;
extern const StarLook KEGWAY_STARS;

void title_reset();

// One tick of the animation; true when the buttons' arrival begins on it.
// `squash` is the star field's.
bool title_tick(Title &t, int &squash);
// The first piece after flash mode `mode` whose flash starts on a frame at
// tick T, or -1.
int title_flash_due(int tick, int mode);
// Piece i is drawn at tick T.
bool logo_piece_drawn(int piece, int tick);

// Draws one frame of the animation on `page` after `ticks` ticks (the
// title, menu.data and menu.rects set up).
void title_frame(BITMAP *page, int ticks);

// Runs the title animation and the menu; MENU_PLAY, MENU_EDITOR or
// MENU_QUIT, or -1 when its working memory cannot be had.
int title_sequence(DATAFILE *common_datafile);

}  // namespace kegway
