#include "tiltpile/sound.h"

#include <allegro.h>

#include "shell/sound_layer.h"
#include "tiltpile/data.h"

namespace tiltpile {

Sounds sounds;

void play_item(int item, int frequency)
{
    if (sounds.play)
        sounds.play(item, frequency);
}

// tiltpile has no volume settings: its effects play at the highest one.
enum { EFFECTS_SETTING = 255, SOUND_CHANNELS = 16 };

void play_datafile_sample(int item, int frequency)
{
    SAMPLE *sample = item_sample(item);
    if (sample)
        sounds.last_effect = audio_play_sample(sample, (int)(sample->freq * (long)frequency / 1000),
                                               library_volume(EFFECTS_SETTING), 0);
}

void tiltpile_sound_start()
{
    layer_start(SOUND_CHANNELS);
}

void tiltpile_sound_stop()
{
    // The samples belong to the datafile.
    layer_stop(sounds.last_effect, nullptr, 0);
    sounds.last_effect = 0;
}

}  // namespace tiltpile
