// Palettes on the display.
#pragma once

#include <allegro.h>

// Shows `pal` from the next retrace on, as the library's set_palette does;
// a replay running as fast as it draws does not wait for the retrace (the
// picture is the same, only the time is saved).
void palette_show(const RGB *pal);
// Waits for the retrace, as the library's vsync does, but not in a replay
// running as fast as it draws.
void retrace_wait();

// The largest value of a palette component.
enum { PALETTE_COMPONENT_MAX = 63 };

// A component through a brightness setting: 0..7 scale it by (setting + 1) / 4
// (3 leaves it as it is), truncated and limited to 63; any other setting
// leaves it alone.
int brightened(int component, int setting);
// Entries first..first + count - 1 of `in` through one brightness setting.
void palette_brighten(const RGB *in, int setting, RGB *out, int first, int count);

// One step of a fade: every component of `pal` moved by up to `step` toward
// `target`; true once `pal` equals it.
bool palette_step_toward(RGB *pal, const RGB *target, int step);

// A paused screen's palette: every entry grey with (r + g + b) / 5 of its colour.
void pause_palette(const RGB *in, RGB *out);
