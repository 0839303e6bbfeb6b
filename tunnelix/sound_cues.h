// The game's sound cues: an effect at the effects volume of the settings.
#pragma once

#include "tunnelix/effects.h"

namespace tunnelix {

// Plays `effect` (FX_*) at `speed`; silent when the effects volume is 0.
void cue(int effect, int speed);
// The same at a volume of its own.
void cue_at(int effect, int volume, int speed);

}  // namespace tunnelix
