// tunnelix's music and effects, over the audio back end. Volumes are the
// 0-255 preference values; effect speeds are on a scale where 1000 is normal.
#pragma once

#include "shell/sound_layer.h"

namespace tunnelix {

enum { MOLE_SOUND_SLOTS = 16 };

struct Sound {
    Music music;                        // no module: no music (and then no effects)
    SAMPLE *samples[MOLE_SOUND_SLOTS];  // slots 0-3: the effects FX_CHEER ... FX_SELECT
    int last_effect;                    // play handle of the latest effect, 0 before any
};

extern Sound sound;

void sound_reset();

void sound_init();
void sound_shutdown();
// Context 0: title music, 1: game music; others return -1. While a module is
// loaded it only sets the volume.
int music_start(int context, int volume);
void music_stop();
void music_mute();
void music_unmute(int volume);
// `effect` is FX_* of tunnelix/effects.h (its slot); any other number plays slot 0.
void play_effect(int effect, int volume, int speed);

// Playback rate in Hz for a speed: 100, 800 and 2000 are special, all else
// plays at the effects' own 11025 Hz.
int effect_rate(int speed);

}  // namespace tunnelix
