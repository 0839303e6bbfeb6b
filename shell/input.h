// Input, one sample a tick. Every screen takes its ticks here, one at a
// time, and reads the input of each from `sampled` and nothing else: the
// pointer, the buttons and keys down, and the keys typed. A press and
// release that both fall between two samples still show as down in the
// next one (caught by the library's callbacks), so a quick tap is never
// lost. A session may be recorded to a file (-record FILE) and replayed
// from one (-replay FILE, -fast to run as fast as it draws); a replay feeds
// the same samples, so the program ends in the same state.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "shell/recording.h"

// This tick's input.
extern InputSample sampled;

// Reads the session's options from the command line (any position):
// "-record FILE", "-replay FILE", "-fast" (with -replay: ticks come from
// the recording, not the clock), "-seed N", "-frame FILE" (the last frame
// shown before the program ends, as a BMP), "-shot T FILE" (the frame shown
// when tick T, counted from 0, is taken; any number of them). `program` is the window title,
// which names the version a recording belongs to. Returns -1 with a message
// on standard error when a recording cannot be replayed or written.
int input_session_open(int argc, char **argv, const char *program);
// Ends the recording and writes the last frame when asked. Called once the
// program leaves its menus, before its shutdown changes the screen.
void input_session_close();
// The seed of the session's random numbers (recorded; from -seed, or the
// clock). Each game seeds its own generator from session_seed_next().
uint32_t session_seed_next();
bool input_replaying();
// Replaying with the ticks taken from the recording (-fast): nothing waits
// for the clock or the display.
bool input_replaying_fast();

// Installs the callbacks that catch quick presses and the library GUI's
// pointer hooks; once the library's keyboard and mouse are up.
void input_install();

// Sleeps until a tick is due (not when replaying fast), takes it, and
// samples the input for it.
void input_tick();
// Ticks that were already due when this one was taken: a loop draws its
// frame once none are (a replay draws the same frames).
int input_ticks_due();
// The ticks of one frame, for a screen that reads its input once a frame:
// takes a tick and every one already due after it; `sampled` then holds
// the last one's pointer, and every button and key that was down and every
// key typed in any of them. Returns how many ticks were taken.
int input_frame();
// Runs `what` (a library screen the player answers, which the session
// knows nothing of) on live ticks of its own: none of them is recorded,
// replayed or counted, and the tick's sample is back afterwards, so a
// recording stays exact whether or not it came up.
void input_aside(const std::function<void()> &what);
// Forgets the ticks due (a screen that took long to set up starts afresh).
void input_ticks_drop();
// Keys typed before now do not count: the next sample holds none of them
// (a screen that starts reading typed keys).
void input_forget_typed();
// Types `k` (a readkey() value) straight into the library GUI's own key
// buffer, not into the sample: a key a screen derives from this tick's
// sample (an Esc that closes a library dialog on the quit request), which
// a replay derives again from the same sample.
void input_type_for_gui(int k);
// Moves the pointer (keys that step it from cell to cell); nothing while
// replaying, where the recording already holds where it went.
void input_move_pointer(int x, int y);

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

// Every wait takes ticks until its keys or buttons are up, and also ends
// on the quit request: a key or button held down must not keep the
// program from leaving.

// Waits until the key (a KEY_* scancode) is up.
void wait_key_release(int scancode);
// Waits until both Enter keys are up.
void wait_enter_release();
// Waits until none of `buttons` (MOUSE_* bits) is held.
void wait_mouse_release(int buttons = MOUSE_ANY);
// Waits until every key of `scancodes` and every button of `buttons` is up
// at the same sample.
void wait_release(std::initializer_list<int> scancodes, int buttons = 0);
