// What kegway's end-to-end tests look for on the screen, and the small file
// helpers they share.
#pragma once

#include <X11/extensions/XTest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "harness.h"

inline std::string read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline bool file_exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

inline void keep(const Shot &shot, const std::string &name)
{
    save_png(shot, artifact_dir() + "/" + name);
}

inline void pause_ms(int ms)
{
    usleep(ms * 1000);
}

inline void hold_key(Session &s, KeySym sym, bool down)
{
    XTestFakeKeyEvent(s.x, XKeysymToKeycode(s.x, sym), down, CurrentTime);
    XFlush(s.x);
}

// A level's introduction: a few lines of text on a dark plaque (its left
// edge at x 96, from y 76 to 452) in the middle of black, one of the lines
// the level line.
inline bool intro_showing(Session &s)
{
    Shot shot = screenshot(s);
    return shot.w && shot.at(5, 5) == 0 && shot.at(630, 470) == 0 && shot.at(90, 240) == 0 &&
           shot.at(98, 240) != 0 && shot.colours(0, 150, 640, 190, 4) > 1 &&
           shot.colours(0, 0, 640, 70, 4) == 1;
}

// The table with its "Please enter your name" line: black right of its
// frame, where a playfield never is, and at the bottom-right corner.
inline bool table_showing(Session &s)
{
    Shot t = screenshot(s);
    return t.w && t.colours(0, 0, 640, 28, 4) > 1 && t.colours(0, 395, 640, 430, 4) > 1 &&
           t.at(630, 470) == 0 && t.colours(631, 30, 640, 480, 2) == 1;
}

// The end of a fade to black: no pixel brighter than a quarter in any component.
inline bool faded_out(const Shot &shot)
{
    if (!shot.w)
        return false;
    for (uint32_t p : shot.px)
        if (p & 0xc0c0c0)
            return false;
    return true;
}

// The screen holds still for `ms` (a picture waiting for a click).
inline bool settled(Session &s, int ms, Shot *last = nullptr)
{
    Shot a = screenshot(s);
    pause_ms(ms);
    Shot b = screenshot(s);
    if (last)
        *last = b;
    return a.w && b.w && a.differing(b, 0, 0, 640, 480) == 0;
}

// Leaves the game the way a player does: Esc skips the title and Esc on the
// menu quits. True once the program has ended.
inline bool quit_game(Session &s, int *code)
{
    mouse_move(s, 320, 240);  // keys go to the window under the pointer
    wait_until(
        [&] {
            if (running(s))
                key_tap(s, XK_Escape);
            return !running(s);
        },
        60000);
    return wait_exit(s, 5000, code);
}
