// The rules of a level: starts send barrels, barrels roll along the paths,
// score, collide, burst and reach ends; the player picks up and swaps paths.
// Pure: the rules see cells and sampled input and queue effects and cell
// repaints for the screen; they never draw or play sounds.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "kegway/rules_hexgrid.h"
#include "kegway/level.h"

namespace kegway {

enum {
    SWAP_LOCK_TIME = 120,  // logic steps without clicks after a swap
    TEXT_SLOTS = 32,
    STATUS_SLOT = 31,      // slots 0-30 hold short-lived texts
    FAST_STEPS = 4,        // logic steps per tick while fast-forward is held
    CLOCK_OFF = 50000,     // time_left once a record is done: its clock is out of view
    // A year of ticks: longer delays are held here when a level starts, so a
    // hand-edited value near the 32-bit limits never overflows a countdown.
    LONGEST_DELAY = 60 * 60 * 60 * 24 * 365,
    BURST_LAST = 31,       // burst frame counter past which a barrel is gone
    VANISH_START = 28      // burst counter of a barrel taken in by an end
};

// The path kinds 1-9 join two sides; anything else joins nothing.
// The side a barrel entering through `entry` leaves by, or -1.
int path_exit(int p, int entry);

struct Barrel {
    int col, row;
    int entry_side, exit_side;
    int travel;  // 0-31 from the entry edge to the centre, 32-63 on to the exit edge
    int burst;   // 0 rolling; else the frame counter of bursting or vanishing
    int value;   // points it brings to an end
};

// The side whose offsets place the barrel (entry side in the first half of
// the cell, exit side in the second), and its centre on the screen.
int barrel_side(const Barrel &b);
void barrel_centre(const Barrel &b, int &x, int &y);

enum TextColour { TEXT_FONT_COLOURS = -1, TEXT_RED = 1, TEXT_YELLOW = 2 };
enum TextKind { TEXT_LEFT = 0, TEXT_CENTRED = 1, TEXT_OWNED = 2 };

struct Text {
    std::string text;  // empty: the slot is free
    int x, y;
    int colour;        // a TextColour; the screen maps it to the palette
    int kind;
    int life;
};

enum Outline { OUTLINE_NONE, OUTLINE_NO, OUTLINE_YES, OUTLINE_SWAP };

struct OutlineChoice {
    Outline kind;
    CellPos cell;
};

// What one tick of input is: the cell under the sampled mouse position, the
// left button, the fast-forward and Esc keys.
struct TickInput {
    CellPos cell;
    bool left;
    bool fast;
    bool esc;
};

enum Outcome { PLAY_ON = 0, LEVEL_WON = 1, LEVEL_LOST = 2, LEVEL_ESCAPED = 3 };

struct Playfield {
    Level level;                 // the level in play, with its working values
    std::list<Barrel> barrels;   // newest first
    Text texts[TEXT_SLOTS];
    int held;                    // path value picked up; 0: nothing held
    CellPos held_cell;
    int swap_lock, swap_lock_time;
    int click_state;             // 0 waiting, 1 press to handle, 2 handled, waiting for release
    int barrel_countdown;
    int score;                   // the game's running score while the level plays
    std::vector<int> effects;    // effect numbers for the screen to play, in order
    std::vector<CellPos> repaints;  // cells whose path changed, in order
};

extern Playfield playfield;

void playfield_reset();

// Starts `level` with `score`: working values from the records (time_left
// F, barrels_left B, direction the first side of A), nothing held, no lock,
// no barrels, no texts. Records whose cell lies outside the grid take no part.
void playfield_start(Playfield &pf, const Level &level, int score);

bool barrel_in_cell(const Playfield &pf, CellPos cell);
void spawn_barrel(Playfield &pf, CellPos cell, int side);
void add_text(Playfield &pf, const std::string &text, int x, int y, int colour, int kind, int life);

// The logic step, in the order it runs.
void player_step(Playfield &pf, CellPos cell, bool left_down);
void update_starts(Playfield &pf);
void update_barrels(Playfield &pf);
void check_collisions(Playfield &pf);
void age_texts(Playfield &pf);
void update_supply_line(Playfield &pf);
bool update_end_timers(Playfield &pf);  // true: an end's clock ran out (lost)

// One tick: 1 or FAST_STEPS logic steps (none while paused), then the
// outcome. Winning and losing queue their effects.
int rules_tick(Playfield &pf, const TickInput &in, bool paused);

// The outline for the cell under the mouse (the held cell's own outline is
// drawn separately while something is held).
OutlineChoice cursor_outline(const Playfield &pf, CellPos cell);

}  // namespace kegway
