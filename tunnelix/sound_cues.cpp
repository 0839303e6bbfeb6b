/*
 * Forwards cues to play_effect, with cue reading the preference volume afresh on each call.
 */
#include "tunnelix/sound_cues.h"

#include "tunnelix/prefs.h"
#include "tunnelix/sound.h"

namespace tunnelix {

void cue(int effect, int speed)
{
    cue_at(effect, prefs.effects_volume, speed);
}

void cue_at(int effect, int volume, int speed)
{
    // Also stops negative volumes, which play_effect would let through.
    if (volume > 0)
        play_effect(effect, volume, speed);
}

}  // namespace tunnelix
