// Recordings written by a test, tick by tick, for a program to replay fast:
// the input of a whole session without a person or an X server driving it.
#pragma once

#include <fstream>
#include <string>

#include "shell/recording.h"

struct RecordingBuilder {
    Recording rec;
    InputSample held;  // what each tick from now on samples

    explicit RecordingBuilder(const std::string &program, uint32_t seed = 1)
    {
        rec.program = program;
        rec.seed = seed;
    }

    long tick() const { return (long)rec.ticks.size(); }

    // One tick with the held input (keys typed only on it).
    void step()
    {
        rec.ticks.push_back(held);
        held.typed.clear();
    }
    void idle_until(long t)
    {
        while (tick() < t)
            step();
    }
    void point(int x, int y)
    {
        held.mouse_x = x;
        held.mouse_y = y;
    }
    // Down for one tick, up on the next.
    void click(int x, int y, int button = 1)
    {
        point(x, y);
        held.buttons |= button;
        step();
        held.buttons &= ~button;
        step();
    }
    // A key down for one tick, typing `typed` (a readkey() value) if given.
    void key(int scancode, int typed = 0)
    {
        held.keys[scancode] = true;
        if (typed)
            held.typed.push_back(typed);
        step();
        held.keys[scancode] = false;
        step();
    }
    // Printable text, a character a tick with a tick between.
    void type(const std::string &text)
    {
        for (char c : text) {
            held.typed.push_back((unsigned char)c);
            step();
            step();
        }
    }
    // Everything let go, the pointer where it is.
    void release()
    {
        const int x = held.mouse_x, y = held.mouse_y;
        held = InputSample{};
        point(x, y);
    }
    bool write(const std::string &path) const
    {
        std::ofstream f(path, std::ios::binary);
        f << recording_text(rec);
        return (bool)f;
    }
};
