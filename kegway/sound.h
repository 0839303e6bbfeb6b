// kegway's music and effects, over the audio back end. Music volume and
// effects volume come from settings.modvol and settings.sndvol (0-255).
#pragma once

#include <string>

#include "sound_layer.h"

namespace kegway {

enum {
    SOUND_SLOTS = 16,
    FIRST_EFFECT = 23,  // effect numbers are slot + 23
    LAST_EFFECT = 38
};

struct Sound {
    Music music;                    // no module: no music (and then no effects)
    SAMPLE *samples[SOUND_SLOTS];   // slots 0-9 hold the effects, 10-15 stay empty
    int last_effect;                // play handle of the latest effect, 0 before any
};

extern Sound sound;

void sound_reset();

void sound_init();
// Called after music_stop().
void sound_shutdown();
// Starts the music of a context (0 title, 1 in game, anything else the
// high-score table); while a module is loaded it only re-applies the volume
// setting. Always 0.
int music_start(int context);
void music_stop();
void music_mute();
void music_unmute();
void play_effect(int number);

// The module file music_start would load for a context: the first user
// module present in KDATA/, else the built-in one unpacked at start.
std::string music_file(int context);

}  // namespace kegway
