// A session's input as a file: the program it came from, the seed of its
// random numbers, and one input sample per tick. Pure: text in, text out.
//
//     tick recording 1
//     program Kegway V1.05
//     seed 2791145318
//     0 320 240 0 - - 0
//     57 322 241 1 - - 0
//     58 322 241 0 - - 1
//     59 322 241 0 - - 0
//     912 322 241 0 28,59 1c0d 0
//     end 3600
//     check 5d1a77c2
//
// A sample line is: tick (from 0), pointer x and y, buttons (1 left, 2
// right, 4 middle), the scancodes of the keys down (comma-separated, "-"
// for none), then the keys typed during the tick as the library's readkey()
// gives them (hexadecimal, "-" for none), the ticks that were already due
// after this one (a frame is drawn once none are, so a replay draws the
// same frames), and "q" last while the program is asked to quit. Only ticks whose sample differs from the tick before (or
// that typed something) have a line; the others repeat it. "end" gives the
// number of ticks; the check is a 32-bit FNV-1a hash of every byte before
// its line. The file is written as the session goes, so a session cut off
// (a crash, a kill) leaves a recording without its end, which is refused.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

enum { INPUT_KEYS = 128 };  // the library's scancodes, 1-126

struct InputSample {
    int mouse_x = 0, mouse_y = 0;
    int buttons = 0;               // MOUSE_* bits down, or pressed since the last sample
    std::bitset<INPUT_KEYS> keys;  // the same for keys, by scancode
    std::vector<int> typed;        // readkey() values typed since the last sample
    int due = 0;                   // ticks already due after this one
    bool quit = false;             // the quit request (close button, signal)

    bool key(int scancode) const { return scancode > 0 && scancode < INPUT_KEYS && keys[scancode]; }
    // The same held state (what a tick without a line repeats).
    bool holds_as(const InputSample &o) const
    {
        return mouse_x == o.mouse_x && mouse_y == o.mouse_y && buttons == o.buttons && keys == o.keys &&
               due == o.due && quit == o.quit;
    }
};

struct Recording {
    std::string program;  // the window title, which names the version
    uint32_t seed = 0;
    std::vector<InputSample> ticks;
};

// The pieces in the order they are written: the header when the session
// starts, a line per sample that needs one (empty otherwise), the end.
std::string recording_header(const Recording &r);
std::string recording_line(long tick, const InputSample &s, const InputSample *before);
std::string recording_end(long ticks, uint32_t check);
std::string recording_text(const Recording &r);

// Reads a whole recording made by `program`; false with a message a player
// can act on when it is from another program or version, or damaged.
bool recording_parse(const std::string &text, const std::string &program, Recording &out,
                     std::string &error);

// The check of `text`, going on from the check of what came before it.
enum : uint32_t { CHECK_START = 2166136261u };
uint32_t recording_check(const std::string &text, uint32_t so_far = CHECK_START);
