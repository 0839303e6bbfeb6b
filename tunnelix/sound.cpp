#include "tunnelix/sound.h"

#include "tunnelix/effects.h"

namespace tunnelix {

MoleSound mole_sound;

// In FX_* order.
static const char *const effect_files[FX_COUNT] = {
    "SOUNDFX/APPLAUSE.WAV", "SOUNDFX/CHING1.WAV", "SOUNDFX/CLICK1.WAV", "SOUNDFX/CLICK2.WAV",
};

static const char *const music_files[] = {"K_PBOX.XM", "LURID.XM"};

void mole_sound_reset()
{
    layer_release(mole_sound.music, mole_sound.samples, MOLE_SOUND_SLOTS);
    mole_sound = MoleSound{};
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

void mole_sound_init()
{
    mole_sound.last_effect = 0;
    layer_start(20);
    for (SAMPLE *&s : mole_sound.samples)
        s = nullptr;
    for (int i = 0; i < FX_COUNT; i++)
        mole_sound.samples[i] = audio_load_wave_sample(effect_files[i]);
}

void mole_sound_shutdown()
{
    layer_stop(mole_sound.last_effect, mole_sound.samples, MOLE_SOUND_SLOTS);
}

int mole_music_start(int context, int volume)
{
    if (mole_sound.music.module) {
        music_set_volume(mole_sound.music, library_volume(volume));
        return 0;
    }
    if (context != 0 && context != 1)
        return -1;
    music_play(mole_sound.music, music_files[context], library_volume(volume));
    return 0;
}

void mole_music_stop()
{
    music_end(mole_sound.music);
}

void mole_music_mute()
{
    music_set_volume(mole_sound.music, 0);
}

void mole_music_unmute(int volume)
{
    music_set_volume(mole_sound.music, library_volume(volume));
}

void mole_play_effect(int effect, int volume, int speed)
{
    if (volume == 0 || !mole_sound.music.module)
        return;
    int slot = effect > 0 && effect < FX_COUNT ? effect : 0;
    mole_sound.last_effect =
        audio_play_sample(mole_sound.samples[slot], effect_rate(speed), library_volume(volume), 0);
}

}  // namespace tunnelix
