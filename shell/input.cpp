#include "shell/input.h"

#include <allegro.h>

#include "shell/quit.h"
#include "shell/timing.h"

bool latch_press(Latch &latch, bool down)
{
    const bool pressed = down && !latch.held;
    latch.held = down;
    return pressed;
}

bool enter_down()
{
    return key[KEY_ENTER] || key[KEY_ENTER_PAD];
}

bool choose_down()
{
    return enter_down() || key[KEY_SPACE] || (mouse_b & MOUSE_LEFT);
}

bool leave_down()
{
    return key[KEY_ESC] || choose_down();
}

void wait_key_release(int scancode)
{
    while (key[scancode] && !quit_requested())
        idle_rest();
}

void wait_enter_release()
{
    while (enter_down() && !quit_requested())
        idle_rest();
}

void wait_mouse_release(int buttons)
{
    while ((mouse_b & buttons) && !quit_requested())
        idle_rest();
}

void wait_release(std::initializer_list<int> scancodes, int buttons)
{
    for (;;) {
        bool held = mouse_b & buttons;
        for (int k : scancodes)
            held = held || key[k];
        if (!held || quit_requested())
            return;
        idle_rest();
    }
}
