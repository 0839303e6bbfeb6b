// A game through the level set in use, level by level, with its high scores
// and progress.
#pragma once

void play_level_set();

// kegway's settings of the shared high-score table (file per set, palette,
// recolouring, cheer); called once at start.
void kegway_hiscore_setup();
