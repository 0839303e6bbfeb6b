// One game: level after level, mouse and keys turned into the rules' calls,
// the frame loop and the end of each level.
#pragma once

#include <allegro.h>

#include <optional>

#include "shell/input.h"
#include "tunnelix/draw_ground.h"
#include "tunnelix/rules.h"
#include "tunnelix/scores.h"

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

// The drawing's own record of the display pages: what the last frame on
// each covered under the pointer and the mole, and where; and the cell the
// mole left last, which the next two frames draw again, one on each page.
struct DrawnRecord {
    BITMAP *pointer_save[2];  // per display page: what the pointer covered
    BITMAP *mole_save[2];     // ... and what the mole covered
    int pointer_at_x[2], pointer_at_y[2];
    int mole_at_x[2], mole_at_y[2];
    int left_col, left_row, left_redraws;
};

// One game as the game screen holds it from its start to its end.
struct Game {
    Ground ground;       // the rules' state
    GroundArt art;       // the pictures it is drawn with, the mole's place and pose
    DrawnRecord drawn;   // what the frames drew where
    int queue_scroll;    // the queue's slide after a placement: 32 down to 0, one a tick
    bool piece_laid;     // a piece has been laid in this level: the hint goes
    LevelInput input;
};

// The click, arrow, Enter and F1 handling of one tick. The click itself is
// the rules' (at the pointer), the pause the loop's.
TickRequests level_input_step(LevelInput &in, const Ground &g, const TickKeys &keys);

// True when the pointer at (px, py) has moved onto another ground cell
// that deserves the hover click (the volume is the caller's matter).
bool hover_entered_cell(LevelInput &in, const Ground &g, int px, int py);

// What the screen makes of a tick's events: the queue's slide, the hint,
// the cell left to draw again; the sounds are the frame's.
void take_tick_events(Game &game, const std::vector<Event> &events);

// Puts a level in place: masks, palette, ground, pages, start values.
// 0, or -1 when a tunnel mask cannot be made.
int level_setup(Game &game);

// Restores on `page` what was drawn on it two frames ago; `index` is the
// page's own save areas.
void restore_frame(Game &game, BITMAP *page, int index);
// The frame of a level once all of its ticks have run: the panels, the
// mole's cell and the preview as the ticks left them, then the rules'
// frame step (rules_frame), then the replacement's marker, the mole and
// the pointer.
void level_frame(Game &game, BITMAP *page, int index, int px, int py);

// The frame loop of one level: every tick due, then a frame; returns when
// the level is won, lost or left with Esc.
Outcome play_level(Game &game);

// Creates and destroys the six working pictures of a game. 0 or -1.
int create_game_pictures(Game &game);
void destroy_game_pictures(Game &game);

// One whole game from the menu; a lost game gives its score for the table,
// a game left with Esc (or that could not start) nothing.
std::optional<GameScore> run_game();

}  // namespace tunnelix
