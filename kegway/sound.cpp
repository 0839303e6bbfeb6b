#include "kegway/sound.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kegway/settings.h"
#include "shell/datafile.h"
#include "shell/display_lost.h"

namespace kegway {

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
    layer_release(sound.music, sound.samples, SOUND_SLOTS);
    sound = Sound{};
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

// Writes one module out whole, or leaves no file (a module cut short by a
// full disk must not be played). 0, or -1 with errno saying why.
static int unpack_one(const char *file, const void *data, long size)
{
    FILE *f = std::fopen(file, "wb");
    if (!f)
        return -1;
    bool ok = std::fwrite(data, 1, size, f) == (size_t)size;
    int reason = ok ? 0 : errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    if (ok)
        return 0;
    std::remove(file);
    errno = reason;
    return -1;
}

// A module that cannot be unpacked (a full disk) is said once; the game
// plays on without the music that is missing.
static void unpack_music()
{
    data_password(KEGWAY_DAT_PASSWORD);
    DATAFILE *music = load_datafile_checked("KDATA/MUSIC.DAT");
    if (music) {
        for (int i = 0; i < 3 && music[i].type != DAT_END; i++) {
            display_lost_remove(unpacked_files[i]);
            if (unpack_one(unpacked_files[i], music[i].dat, music[i].size) != 0) {
                std::fprintf(stderr, "Could not unpack the music to %s: %s\n", unpacked_files[i],
                             std::strerror(errno));
                break;
            }
        }
        unload_datafile(music);
    }
    data_password(nullptr);
}

void sound_init()
{
    sound.last_effect = 0;
    layer_start(16);
    for (SAMPLE *&s : sound.samples)
        s = nullptr;
    for (int i = 0; i < 10; i++)
        sound.samples[i] = audio_load_wave_sample(effect_files[i]);
    unpack_music();
}

void sound_shutdown()
{
    layer_stop(sound.last_effect, sound.samples, SOUND_SLOTS);
    for (const char *file : unpacked_files)
        std::remove(file);
}

int music_start(int context)
{
    if (sound.music.module)
        music_set_volume(sound.music, library_volume(settings.modvol));
    else
        music_play(sound.music, music_file(context).c_str(), library_volume(settings.modvol));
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

void music_unmute()
{
    music_set_volume(sound.music, library_volume(settings.modvol));
}

void play_effect(int number)
{
    if (settings.sndvol == 0 || !sound.music.module || number < FIRST_EFFECT || number > LAST_EFFECT)
        return;
    SAMPLE *sample = sound.samples[number - FIRST_EFFECT];
    if (!sample)
        return;
    sound.last_effect = audio_play_sample(sample, 11025, library_volume(settings.sndvol), 0);
}

}  // namespace kegway
