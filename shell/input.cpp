#include "input.h"

#include <allegro.h>

#include "timing.h"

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

void wait_key_release(int scancode)
{
    while (key[scancode])
        idle_rest();
}

void wait_enter_release()
{
    while (enter_down())
        idle_rest();
}

void wait_mouse_release(int buttons)
{
    while (mouse_b & buttons)
        idle_rest();
}
