// Playing one level from its file to an outcome.
#pragma once

#include <allegro.h>

#include <string>

#include "kegway/rules_hexgrid.h"
#include "kegway/level.h"
#include "kegway/replay.h"
#include "kegway/rules.h"
#include "shell/input.h"

namespace kegway {

// 1 completed, 2 lost, 3 Esc, -1 the level cannot be set up. `level_number`
// is the level's place in its set, or -1 for a play-test; while the score
// is above `record_score` it is shown in red. With `demo`, a solution
// script plays the level: its pointer (gliding from press to press) and
// presses replace the player's, at the game's own speed; Esc and the
// pause still work.
int play_level(const char *level_ref, int level_number, int record_score, const ReplayScript *demo = nullptr);

// Sets `palette` on the display through the six brightness settings.
void apply_palette(const RGB *palette);

enum {
    INTRO_TICKS = 400,        // the introduction screen goes by itself after these
    INTRO_LOCKED_TICKS = 21,  // and cannot be clicked away before these
    FADE_STEPS = 64,
    DEMO_GLIDE_TICKS = 40,    // a demonstration's pointer glides this long to its next press
    DEMO_REST_X = 320, DEMO_REST_Y = 240  // and rests here before its first
};

// The running level's screen-side state.
struct LevelPlay {
    int level_number, record_score;
    bool paused;
    Latch pause_key;
    Latch screenshot_key;
    int mouse_x, mouse_y;       // sampled once per tick
    OutlineChoice outline;      // the cursor outline for the mouse's cell, as the last tick left it
    CellPos last_outline;       // the cell that last showed a cursor outline; col -1: none
    const RGB *level_palette;   // null until a tileset palette is in use
    const ReplayScript *demo;   // a demonstration's script, or null
    long demo_tick;             // its ticks of play so far (none while paused)
};

extern LevelPlay level_play;

void level_play_reset();

// `in` through the brightness settings: each of six ranges of entries scaled
// by (setting + 1) / 4, truncated and limited to 63.
void brightness_palette(const RGB *in, RGB *out);
// What the display shows (before brightness) paused or not.
void shown_palette(const RGB *level, bool paused, RGB *out);
// The introduction's palette: black but for the font's shading ramp
// (176-182 gold, 183 its dark edge) and the plaque's three colours.
void intro_palette(RGB *out);
// What the ends of a level need together (the introduction's goal line).
int barrels_to_deliver(const Level &level);
// The introduction screen is over after `ticks` with the left button so.
bool intro_over(int ticks, bool left_down);

// The two lines telling the player why a level cannot be shown: which
// tileset, and that it cannot be loaded (`loaded` false) or lacks `missing`.
void refusal_lines(const Level &level, const char *missing, bool loaded, std::string &first,
                   std::string &second);

// A demonstration's pointer and left button on tick `tick` of play (from
// 1): as the script sets them, the pointer gliding in a straight line to
// each press over the DEMO_GLIDE_TICKS before it.
void demo_pointer(const ReplayScript &demo, long tick, int &x, int &y, bool &left);

// Toggles the pause on a fresh press of the pause key; true when it changed.
bool pause_key_step(LevelPlay &lp, bool key_down);
// True when the cursor outline moved onto another cell (the hover sound);
// remembers the cell.
bool outline_moved(LevelPlay &lp, int outline_kind, CellPos cell);

}  // namespace kegway
