/*
 * Starts and stops the audio back end and keeps one looping module in a Music, whose null module
 * marks it as empty.
 */
#include "sound_layer.h"

// 255 gives 63 + 1 = 64, and 0 gives 1.
int library_volume(int setting)
{
    return setting / 4 + 1;
}

void layer_start(int channels)
{
    audio_startup();
    audio_init();
    audio_start_background(100);
    audio_open_channels(channels);
    audio_alloc_auto_effect_channels(4);
}

// Does not touch a Music, so a playing module has to be ended separately.
void layer_stop(int last_effect, SAMPLE **samples, int count)
{
    if (last_effect)
        audio_stop_sample(last_effect);
    audio_free_auto_effect_channels();
    for (int i = 0; i < count; i++) {
        audio_free_sample(samples[i]);
        samples[i] = nullptr;
    }
    audio_stop_background();
    audio_close();
}

void layer_release(Music &music, SAMPLE **samples, int count)
{
    music_end(music);
    for (int i = 0; i < count; i++) {
        audio_free_sample(samples[i]);
        samples[i] = nullptr;
    }
}

void music_play(Music &music, const char *file, int volume)
{
    // Overwrites the old pointer without freeing it, so an earlier module must be ended first.
    music.module = audio_load_module(file);
    if (!music.module)
        return;
    music.handle = audio_play_module(music.module, true);
    audio_set_music_volume(music.handle, volume);
}

void music_set_volume(const Music &music, int volume)
{
    if (music.module)
        audio_set_music_volume(music.handle, volume);
}

void music_end(Music &music)
{
    if (!music.module)
        return;
    audio_stop_module(music.handle);
    audio_free_module(music.module);
    // Emptied so that a second call does nothing.
    music = Music{};
}
