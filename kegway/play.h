// Playing one level from its file to an outcome.
#pragma once

#include <allegro.h>

// 1 completed, 2 lost, 3 Esc, -1 the level cannot be set up. `level_number`
// is the level's place in its set, or -1 for a play-test; while the score
// is above `record_score` it is shown in red.
int play_level(const char *level_ref, int level_number, int record_score);

// Sets `palette` on the display through the six brightness settings.
void apply_palette(const RGB *palette);
