#include "sound.h"

Sound sound;

static const char *const effect_files[] = {
    "SOUNDFX/APPLAUSE.WAV", "SOUNDFX/CHING1.WAV", "SOUNDFX/CLICK1.WAV", "SOUNDFX/CLICK2.WAV",
};

static const char *const music_files[] = {"K_PBOX.XM", "LURID.XM"};

void sound_reset()
{
    sound = Sound{};
}

int library_volume(int setting)
{
    return setting / 4 + 1;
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
    audio_startup();
    audio_init();
    audio_start_background(100);
    audio_open_channels(20);
    audio_alloc_auto_effect_channels(4);

    for (SAMPLE *&s : sound.samples)
        s = nullptr;
    for (int i = 0; i < 4; i++)
        sound.samples[i] = audio_load_wave_sample(effect_files[i]);
}

void sound_shutdown()
{
    if (sound.last_effect)
        audio_stop_sample(sound.last_effect);
    audio_free_auto_effect_channels();
    for (SAMPLE *&s : sound.samples) {
        audio_free_sample(s);
        s = nullptr;
    }
    audio_stop_background();
    audio_close();
}

int music_start(int context, int volume)
{
    if (sound.module) {
        audio_set_music_volume(sound.music_handle, library_volume(volume));
        return 0;
    }
    if (context != 0 && context != 1)
        return -1;
    // A module that fails to load leaves the music off.
    sound.module = audio_load_module(music_files[context]);
    if (!sound.module)
        return 0;
    sound.music_handle = audio_play_module(sound.module, true);
    audio_set_music_volume(sound.music_handle, library_volume(volume));
    return 0;
}

void music_stop()
{
    if (!sound.module)
        return;
    audio_stop_module(sound.music_handle);
    audio_free_module(sound.module);
    sound.module = nullptr;
    sound.music_handle = 0;
}

void music_mute()
{
    if (sound.module)
        audio_set_music_volume(sound.music_handle, 0);
}

void music_unmute(int volume)
{
    if (sound.module)
        audio_set_music_volume(sound.music_handle, library_volume(volume));
}

void play_effect(int effect, int volume, int speed)
{
    if (volume == 0 || !sound.module)
        return;
    int slot = effect >= 1 && effect <= 3 ? effect : 0;
    sound.last_effect =
        audio_play_sample(sound.samples[slot], effect_rate(speed), library_volume(volume), 0);
}
