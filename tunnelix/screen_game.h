// One game: level after level, mouse and keys turned into the rules' calls,
// the frame loop and the end of each level.
#pragma once

#include <allegro.h>

#include "shell/input.h"

namespace tunnelix {

enum { ARROW_UP, ARROW_RIGHT, ARROW_DOWN, ARROW_LEFT };

// Input state of a level; every press acts once, through its latch.
struct LevelInput {
    Latch click;         // a pending Enter acts through it too
    Latch enter;         // Enter or Space
    bool enter_pending;  // Enter or Space: a click on the next tick
    Latch arrows[4];
    int cursor_col = 4, cursor_row = 3;  // the keyboard's cell, apart from the mouse
    bool paused;
    int last_hover;
};

// Buttons and keys as sampled on one tick.
struct TickKeys {
    bool button, enter, space, f1;
    bool arrow[4];
};

// What a tick's input asks of the library.
struct TickRequests {
    bool lay;  // a click, or Enter or Space, at the pointer for the rules
    bool move_pointer;
    int pointer_x, pointer_y;
    bool empty_key_buffer;
};

struct Game {
    BITMAP *pointer_save[2];  // per display page: what the pointer covered
    BITMAP *mole_save[2];     // ... and what the mole covered
    int pointer_at_x[2], pointer_at_y[2];
    int mole_at_x[2], mole_at_y[2];
    LevelInput input;
};

extern Game game;

void game_reset();
void level_input_reset();

// The click, arrow, Enter and F1 handling of one tick. The click itself is
// the rules' (at the pointer), the pause the loop's.
TickRequests level_input_step(const TickKeys &keys);

// True when the pointer at (px, py) has moved onto another ground cell
// that deserves the hover click (the volume is the caller's matter).
bool hover_entered_cell(int px, int py);

// Puts a level in place: masks, palette, ground, pages, start values.
// 0, or -1 when a tunnel mask cannot be made.
int level_setup();

// Restores on `page` what was drawn on it two frames ago; `index` is the
// page's own save areas.
void restore_frame(BITMAP *page, int index);
// The frame of a level once all of its ticks have run: draws the panels,
// the mole and the pointer over the ground, and takes the rules' frame
// step (rules_frame) between the preview and the replacement's marker.
void draw_frame(BITMAP *page, int index, int px, int py);

// The frame loop of one level: every tick due, then a frame; returns when
// the level is won, lost or left.
void play_level_frames();

// Creates and destroys the six working pictures of a game. 0 or -1.
int create_game_pictures();
void destroy_game_pictures();

void run_game();

}  // namespace tunnelix
