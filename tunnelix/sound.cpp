/*
 * Keeps the loaded music module and effect samples in one global Sound. sound_init fills the
 * sample slots, music_start hands a module file to the player, and play_effect stays silent until
 * a module is present. Preference volumes go through library_volume on the way.
 */
#include "tunnelix/sound.h"

#include "tunnelix/effects.h"

namespace tunnelix {

Sound sound;

// In FX_* order.
static const char *const effect_files[FX_COUNT] = {
    "SOUNDFX/APPLAUSE.WAV", "SOUNDFX/CHING1.WAV", "SOUNDFX/CLICK1.WAV", "SOUNDFX/CLICK2.WAV",
};

static const char *const music_files[] = {"K_PBOX.XM", "LURID.XM"};

void sound_reset()
{
    // Must precede the assignment, which wipes the pointers being released.
    layer_release(sound.music, sound.samples, MOLE_SOUND_SLOTS);
    sound = Sound{};
}

int effect_rate(int speed)
{
    switch (speed) {
    case 100: return 1102;
    case 800: return 11000;
    case 2000: return 22050;
    default: return 11025;
    }
}

void sound_init()
{
    sound.last_effect = 0;
    layer_start(20);
    // Only the first FX_COUNT slots get samples, yet release and stop receive all 16.
    for (SAMPLE *&s : sound.samples)
        s = nullptr;
    for (int i = 0; i < FX_COUNT; i++)
        sound.samples[i] = audio_load_wave_sample(effect_files[i]);
}

void sound_shutdown()
{
    layer_stop(sound.last_effect, sound.samples, MOLE_SOUND_SLOTS);
}

int music_start(int context, int volume)
{
    // Tested before the context, so context 5 gives 0 with a module loaded, otherwise -1.
    if (sound.music.module) {
        music_set_volume(sound.music, library_volume(volume));
        return 0;
    }
    if (context != 0 && context != 1)
        return -1;
    music_play(sound.music, music_files[context], library_volume(volume));
    return 0;
}

void music_stop()
{
    music_end(sound.music);
}

void music_mute()
{
    music_set_volume(sound.music, 0);
}

void music_unmute(int volume)
{
    music_set_volume(sound.music, library_volume(volume));
}

void play_effect(int effect, int volume, int speed)
{
    if (volume == 0 || !sound.music.module)
        return;
    // Out-of-range numbers such as -1 or FX_COUNT become slot 0, keeping the index valid.
    int slot = effect > 0 && effect < FX_COUNT ? effect : 0;
    sound.last_effect =
        audio_play_sample(sound.samples[slot], effect_rate(speed), library_volume(volume), 0);
}

}  // namespace tunnelix
