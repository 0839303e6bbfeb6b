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
