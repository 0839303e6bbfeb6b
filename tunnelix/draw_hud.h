// The panels around the ground: the queue with the "Left" count, the score
// box and the message line.
#pragma once

#include <allegro.h>

#include "tunnelix/draw_ground.h"
#include "tunnelix/rules.h"

namespace tunnelix {

// The queue's next four pieces, `scroll` pixels into their slide to the
// right after a placement, and the cells still to dig.
void draw_queue_panel(BITMAP *page, const GroundArt &art, const Ground &g, int scroll);
void draw_score_box(BITMAP *page, int score);
void draw_message(BITMAP *page, const Ground &g);

// The strip under the ground, left of the score panel, where nothing else
// is drawn: what to do while no piece is laid yet in a level, and how to
// go on while the game is paused; cleared otherwise.
enum { HINT_TOP = 468, HINT_RIGHT = 479, HINT_CENTRE = 240 };
enum { HINT_R = 255, HINT_G = 236, HINT_B = 160 };  // a pale gold, asked of makecol
#define LEVEL_HINT "Lay pieces ahead of the mole \u2014 click a cell"
#define PAUSE_HINT "Paused \u2014 any key"
const char *hint_text(bool paused, bool piece_laid);
void draw_hint_line(BITMAP *page, const char *text);

// The whole ground and both panels on both pages: at level start and
// after a display switch.
void redraw_both_pages(const GroundArt &art, const Ground &g);

// The ground, the pictures in the corner cells and the two panels over
// them, on one page.
void draw_level_page(BITMAP *page, const GroundArt &art, const Ground &g);

}  // namespace tunnelix
