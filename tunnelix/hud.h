// The panels around the ground: the queue with the "Left" count, the score
// box and the message line.
#pragma once

#include <allegro.h>

void draw_queue_panel(BITMAP *page);
void draw_score_box(BITMAP *page);
void draw_message(BITMAP *page);

// The whole ground and both panels on both pages: at level start and
// after a display switch.
void redraw_both_pages();

// The ground, the pictures in the corner cells and the two panels over
// them, on one page.
void draw_level_page(BITMAP *page);
