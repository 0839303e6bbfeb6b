// Input helpers every screen uses: a press that acts once (an edge latch
// per key or button, sampled once a tick), and waits for keys and buttons
// to be let go. Waits sleep between samples until the next tick
// (idle_rest), so they poll at the tick rate, never in a busy loop.
#pragma once

#include <initializer_list>

// An edge latch: `latch_press` is true on the first sample that sees the
// key or button down, and again only after a sample has seen it up.
struct Latch {
    bool held = false;
};

bool latch_press(Latch &latch, bool down);

enum { MOUSE_LEFT = 1, MOUSE_RIGHT = 2, MOUSE_MIDDLE = 4, MOUSE_ANY = 7 };

// Either Enter key (main or keypad) is down.
bool enter_down();

// A choice is made: either Enter, Space or the left button is down.
bool choose_down();
// A table screen is left: Esc or anything that makes a choice.
bool leave_down();

// Every wait also ends on the quit request: a key or button held down
// must not keep the program from leaving.

// Waits until the key (a KEY_* scancode) is up.
void wait_key_release(int scancode);
// Waits until both Enter keys are up.
void wait_enter_release();
// Waits until none of `buttons` (MOUSE_* bits) is held.
void wait_mouse_release(int buttons = MOUSE_ANY);
// Waits until every key of `scancodes` and every button of `buttons` is up
// at the same sample.
void wait_release(std::initializer_list<int> scancodes, int buttons = 0);
