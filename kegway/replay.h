// Plays a level headless from a script of sampled input, tick by tick,
// through the same rules the game runs. Scripts are small text files, one
// event a line, so level solutions can be kept beside their levels:
//
//   # a comment; blank lines are skipped
//   120 304 200 1     from tick 120 on: pointer at (304, 200), left button down
//   121 304 200 0     ... and up again
//   300 click 402 232 shorthand: down at tick 300, up at tick 301
//   500 fast 1        the fast-forward key held from tick 500 (0: let go)
//   900 esc 1         the Esc key
//   950 pause 1       play paused from this tick on (0: resumed)
//
// Ticks count from 1, the first tick of play, and must not go down from one
// line to the next. Each input stays as set until a later line changes it;
// the pointer starts at (0, 0) with everything up.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kegway/level.h"

namespace kegway {

struct Playfield;

enum ReplayEventKind { REPLAY_MOUSE, REPLAY_FAST, REPLAY_ESC, REPLAY_PAUSE };

enum {
    REPLAY_SCREEN_W = 640,
    REPLAY_SCREEN_H = 480,
    REPLAY_TICK_LIMIT = 1000000  // about four and a half hours of play
};

struct ReplayEvent {
    long tick;
    int kind;    // a ReplayEventKind
    int x, y;    // REPLAY_MOUSE: the pointer
    int down;    // the left button or the key: 1 down, 0 up
};

struct ReplayScript {
    std::vector<ReplayEvent> events;  // in tick order
};

inline bool operator==(const ReplayEvent &a, const ReplayEvent &b)
{
    return a.tick == b.tick && a.kind == b.kind && a.down == b.down &&
           (a.kind != REPLAY_MOUSE || (a.x == b.x && a.y == b.y));
}

// 0, or -1 with `error` (when given) naming the line and what is wrong.
int replay_parse(const std::string &text, ReplayScript &out, std::string *error);
// One line per event (clicks written out as their two samples), LF ends.
std::string replay_serialise(const ReplayScript &script);

struct ReplayResult {
    int outcome;         // 1 won, 2 lost, 3 Esc; 0 still playing at the tick limit
    long ticks;          // ticks played, the deciding one included
    int score;           // the running score at the end
    long barrels_sent;   // by the starts in play
    long barrels_needed; // by the ends in play, as the level asks
    int moves;           // paths put down in another cell
    int swaps;           // of those, moves that traded two paths (each starts the swap lock)
    int presses;         // left-button presses
};

// Sees the playfield after every tick, with the tick's effects and repaints
// still queued; tick counts from 1.
using ReplayWatch = std::function<void(const Playfield &pf, long tick)>;

// Plays `level` from `score` until an outcome or `max_ticks`.
ReplayResult replay_run(const Level &level, const ReplayScript &script, int score, long max_ticks,
                        const ReplayWatch &watch = nullptr);

// Reads a level text with the game's rules and a script, then plays them
// from score 0. 0, or -1 with `error` when either cannot be read.
int replay_texts(const std::string &level_text, const std::string &script_text, long max_ticks,
                 ReplayResult &out, std::string *error);

}  // namespace kegway
