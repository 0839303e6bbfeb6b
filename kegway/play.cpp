/*
 * Hands a palette straight to Allegro's set_palette; play_level answers -1 to every call.
 */
#include "kegway/play.h"

int play_level(const char *, int, int)
{
    return -1;
}

void apply_palette(const RGB *palette)
{
    set_palette(palette);
}
