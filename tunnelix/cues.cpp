/*
 * Plays effects at the preferred or a given volume; zero or less requests nothing.
 */
#include "cues.h"

#include "prefs.h"
#include "sound.h"

void cue(int effect, int speed)
{
    cue_at(effect, prefs.effects_volume, speed);
}

void cue_at(int effect, int volume, int speed)
{
    if (volume > 0)
        play_effect(effect, volume, speed);
}
