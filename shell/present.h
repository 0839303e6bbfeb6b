// The one step that puts the games' 640x480 256-colour picture on the real
// screen. At factor 1 the library shows the pages itself, exactly as it
// always has (page flipping, or a blit from memory). Larger, the pages are
// memory bitmaps and each present writes what changed since the last one
// onto a true-colour screen of the desktop's size (or a window), looking the
// palette up and scaling in one pass, centred with black around. The
// player's pointer is mapped back into picture coordinates by the input
// sample (shell/input.h), so nothing else knows the picture is scaled.
#pragma once

#include <allegro.h>

#include <string>

#include "shell/display_settings.h"

// The player's settings (DISPLAY_SETTINGS_FILE in `save_dir`), then the
// command line: where the picture will go. Once the library is up, before
// the display is opened.
void present_choose(int argc, char **argv, const char *save_dir);

// The placement in force (or chosen, before the display opens).
const Placement &present_placement();
const DisplaySettings &present_settings();
// True while the shell scales the picture onto the screen itself.
bool present_scaled();

// Sets the library's screen for `p`: 0, or -1 when it cannot be had (the
// library's state is then as after a failed set_gfx_mode). Scaled, the
// library's idea of the screen's size (SCREEN_W, SCREEN_H, which the games
// and the library's dialogs use) stays 640x480.
int present_mode_set(const Placement &p);
// Frees what the presenter keeps.
void present_close();

// Puts `page` (640x480, 8 bits) on the scaled screen: only the rows that
// changed since the last present (all of them after a palette change).
void present_picture(BITMAP *page);
// Presents what is shown again: after a palette change, and while the
// library's pointer is up (a dialog, a screen that asked the library for
// its pointer), once a tick with that pointer drawn at the sampled place.
// Nothing at factor 1, where the library does both itself.
void present_refresh();

// The sprite that the library's pointer shows (null: the library's own
// arrow), as set_mouse_sprite takes it; scaled, the presenter draws it.
void library_pointer_sprite(BITMAP *sprite);

// The program's display-switch callback: registered with the library for
// SWITCH_IN, and called as well after the player switches between full
// screen and window, so a screen repaints as it does when it gets the
// display back.
void present_switch_callback(void (*callback)());

// Full screen <-> window (Alt+Enter, F11): the pages keep what they hold,
// the picture is shown again at once, and the choice is saved for the
// player. Called by the input sample between ticks, never inside a library
// dialog.
void present_toggle();
