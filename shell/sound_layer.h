// What kegway's and tunnelix's sound layers share over the audio back end:
// starting and stopping it, one looping module at a time, and the mapping
// of a 0-255 volume setting onto the back end's 1-64.
#pragma once

#include "audio.h"

struct Music {
    AudioModule *module;  // null: no music
    int handle;           // play handle of the module
};

// 0-255 -> 1-64; a setting of -4 gives 0 (loaded but silent).
int library_volume(int setting);

// Brings the back end up with `channels` channels, four of them for effects.
void layer_start(int channels);
// Stops the latest effect (a handle of 0 means none), frees the effect
// channels and the samples, and shuts the back end down.
void layer_stop(int last_effect, SAMPLE **samples, int count);

// What a layer's reset frees: the module and the samples, with the back
// end left as it is.
void layer_release(Music &music, SAMPLE **samples, int count);

// Loads `file` and plays it looping at `volume` (1-64); a file that does not
// load leaves `music` empty.
void music_play(Music &music, const char *file, int volume);
// Changes the volume at once; nothing without a module.
void music_set_volume(const Music &music, int volume);
// Stops and frees the module, if any.
void music_end(Music &music);
