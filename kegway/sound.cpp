#include "sound.h"

#include <allegro.h>
#include <cstdio>

#include "settings.h"

Sound sound;

static const char *const effect_files[] = {
    "SOUNDFX/CANONBNG.WAV", "SOUNDFX/CASHR.WAV",  "SOUNDFX/CHEER.WAV",
    "SOUNDFX/AAAAH.WAV",    "SOUNDFX/DWNDRAIN.WAV", "SOUNDFX/LOWPING.WAV",
    "SOUNDFX/HIHAT1.WAV",   "SOUNDFX/CORK.WAV",   "SOUNDFX/SNARE2.WAV",
    "SOUNDFX/BUZZ.WAV",
};

// User modules replace the built-in music of their context; the first one
// present wins.
static const char *const user_module_names[] = {"INTRO", "INGAME", "HIGHSC"};
static const char *const user_module_types[] = {".XM", ".IT", ".S3M", ".MOD"};

// The built-in modules of MUSIC.DAT, by object: high-score, in game, title.
static const char *const unpacked_files[] = {"KDATA/TMP189.TMP", "KDATA/TMP188.TMP",
                                             "KDATA/TMP187.TMP"};

static int context_index(int context)
{
    return context == 0 || context == 1 ? context : 2;
}

void sound_reset()
{
    sound = Sound{};
}

int library_volume(int setting)
{
    return setting / 4 + 1;
}

std::string music_file(int context)
{
    int c = context_index(context);
    for (const char *type : user_module_types) {
        std::string file = std::string("KDATA/") + user_module_names[c] + type;
        if (exists(file.c_str()))
            return file;
    }
    return unpacked_files[2 - c];
}

static void unpack_music()
{
    packfile_password(KEGWAY_DAT_PASSWORD);
    DATAFILE *music = load_datafile("KDATA/MUSIC.DAT");
    if (music) {
        for (int i = 0; i < 3 && music[i].type != DAT_END; i++) {
            FILE *f = std::fopen(unpacked_files[i], "wb");
            if (!f)
                continue;
            std::fwrite(music[i].dat, 1, music[i].size, f);
            std::fclose(f);
        }
        unload_datafile(music);
    }
    packfile_password(nullptr);
}

void sound_init()
{
    sound.last_effect = 0;
    audio_startup();
    audio_init();
    audio_start_background(100);
    audio_open_channels(16);
    audio_alloc_auto_effect_channels(4);

    for (SAMPLE *&s : sound.samples)
        s = nullptr;
    for (int i = 0; i < 10; i++)
        sound.samples[i] = audio_load_wave_sample(effect_files[i]);

    unpack_music();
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
    for (const char *file : unpacked_files)
        std::remove(file);
}

int music_start(int context)
{
    if (sound.module) {
        audio_set_music_volume(sound.music_handle, library_volume(settings.modvol));
        return 0;
    }
    sound.module = audio_load_module(music_file(context).c_str());
    if (!sound.module)
        return 0;
    sound.music_handle = audio_play_module(sound.module, true);
    audio_set_music_volume(sound.music_handle, library_volume(settings.modvol));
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

void music_unmute()
{
    if (sound.module)
        audio_set_music_volume(sound.music_handle, library_volume(settings.modvol));
}

void play_effect(int number)
{
    if (settings.sndvol == 0 || !sound.module || number < FIRST_EFFECT || number > LAST_EFFECT)
        return;
    SAMPLE *sample = sound.samples[number - FIRST_EFFECT];
    if (!sample)
        return;
    sound.last_effect = audio_play_sample(sample, 11025, library_volume(settings.sndvol), 0);
}
