#include "audio.h"

#include <allegro/internal/aintern.h>
#include <xmp.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

struct AudioModule {
    xmp_context ctx;
    std::string file;
    bool loop = true;
};

Audio audio;

// The refill thread and the callers share the playing music and its stream.
// All three live on the heap and are never destroyed at exit: after Allegro's
// exit path the refill thread may still be waiting on them, and a thread
// object still joinable when static destructors run ends the program.
static std::mutex &music_lock = *new std::mutex;
static std::condition_variable &refill_wake = *new std::condition_variable;
static std::thread *refiller = nullptr;
static bool refiller_stop = false;
// Allegro's exit path (also run from its signal handlers) may neither lock
// nor join: it raises `refill_halted` and waits, a bounded while, for
// `refill_busy` to drop. The thread raises busy before it looks at halted,
// so one of the two always sees the other.
static std::atomic<bool> refill_halted{false};
static std::atomic<bool> refill_busy{false};
// A new music voice starts silent: the games give the music its volume right
// after starting it, and the mixer must not play a buffer at full level in
// between. A caller that never does hears the recorded volume after this many
// refills (a quarter of a second). 0 once the voice has its volume.
static int silent_refills = 0;  // under music_lock

int audio_allegro_volume(int volume)
{
    volume = std::clamp(volume, 0, (int)AUDIO_MAX_VOLUME);
    return (volume * 255 + AUDIO_MAX_VOLUME / 2) / AUDIO_MAX_VOLUME;
}

int audio_effect_volume(int volume)
{
    return audio_allegro_volume(volume) * AUDIO_EFFECT_LEVEL_PERCENT / 100;
}

int audio_allegro_pan(int panning)
{
    return std::clamp(128 + panning * 2, 0, 255);
}

static int next_handle()
{
    if (audio.last_handle == 0x7fffffff)
        audio.last_handle = 0;
    return ++audio.last_handle;
}

// --- music -----------------------------------------------------------------

static void render_locked(void *buffer, int frames)
{
    AudioModule *m = audio.music;
    int bytes = frames * 2 * (int)sizeof(unsigned short);
    if (m && xmp_play_buffer(m->ctx, buffer, bytes, m->loop ? 0 : 1) == 0)
        return;
    unsigned short *out = (unsigned short *)buffer;
    std::fill(out, out + frames * 2, (unsigned short)0x8000);
}

void audio_render_music(void *buffer, int frames)
{
    std::lock_guard<std::mutex> lock(music_lock);
    render_locked(buffer, frames);
}

// Caller holds music_lock.
static void apply_music_volume()
{
    silent_refills = 0;
    if (audio.stream)
        voice_set_volume(audio.stream->voice, audio_allegro_volume(audio.music_volume));
}

// Fills every stream buffer that has played out. Caller holds music_lock.
static void refill_stream()
{
    if (!audio.stream)
        return;
    while (void *buffer = get_audio_stream_buffer(audio.stream)) {
        render_locked(buffer, AUDIO_STREAM_FRAMES);
        free_audio_stream_buffer(audio.stream);
    }
}

static void refill_loop(int rate)
{
    std::unique_lock<std::mutex> lock(music_lock);
    while (!refiller_stop) {
        refill_busy.store(true);
        if (!refill_halted.load()) {
            refill_stream();
            if (silent_refills > 0 && --silent_refills == 0)
                apply_music_volume();
        }
        refill_busy.store(false);
        refill_wake.wait_for(lock, std::chrono::microseconds(1000000 / rate));
    }
}

AudioModule *audio_load_module(const char *file)
{
    if (!file)
        return nullptr;
    xmp_context ctx = xmp_create_context();
    if (!ctx)
        return nullptr;
    if (xmp_load_module(ctx, file) != 0) {
        xmp_free_context(ctx);
        return nullptr;
    }
    AudioModule *m = new AudioModule;
    m->ctx = ctx;
    m->file = file;
    return m;
}

const char *audio_module_file(const AudioModule *module)
{
    return module ? module->file.c_str() : "";
}

// The rate the music is rendered at: the mixer's, so it needs no resampling,
// within what libxmp accepts.
static int music_rate()
{
    if (!audio.output)
        return 44100;
    return std::clamp(get_mixer_frequency(), XMP_MIN_SRATE, 48000);
}

int audio_play_module(AudioModule *module, bool loop)
{
    if (!module)
        return 0;
    audio_stop_module(audio.music_handle);
    std::lock_guard<std::mutex> lock(music_lock);
    int rate = music_rate();
    if (xmp_start_player(module->ctx, rate, XMP_FORMAT_UNSIGNED) != 0)
        return 0;
    xmp_set_player(module->ctx, XMP_PLAYER_VOLUME, AUDIO_MUSIC_PLAYER_VOLUME);
    module->loop = loop;
    audio.music = module;
    audio.music_handle = next_handle();
    audio.music_volume = AUDIO_MAX_VOLUME;
    if (audio.output) {
        audio.stream = play_audio_stream(AUDIO_STREAM_FRAMES, 16, TRUE, rate, 0, 128);
        silent_refills = std::max(1, audio.refills_per_second / 4);
        // Start with music rather than a buffer of silence.
        refill_stream();
    }
    return audio.music_handle;
}

void audio_set_music_volume(int play_handle, int volume)
{
    if (play_handle == 0 || play_handle != audio.music_handle)
        return;
    std::lock_guard<std::mutex> lock(music_lock);
    audio.music_volume = std::clamp(volume, 0, (int)AUDIO_MAX_VOLUME);
    apply_music_volume();
}

void audio_stop_module(int play_handle)
{
    if (play_handle == 0 || play_handle != audio.music_handle)
        return;
    std::lock_guard<std::mutex> lock(music_lock);
    if (audio.stream)
        stop_audio_stream(audio.stream);
    audio.stream = nullptr;
    silent_refills = 0;
    xmp_end_player(audio.music->ctx);
    audio.music = nullptr;
    audio.music_handle = 0;
}

void audio_free_module(AudioModule *module)
{
    if (!module)
        return;
    if (module == audio.music)
        audio_stop_module(audio.music_handle);
    xmp_release_module(module->ctx);
    xmp_free_context(module->ctx);
    delete module;
}

int audio_start_background(int rate)
{
    if (rate <= 0 || audio.refills_per_second)
        return -1;
    audio.refills_per_second = rate;
    // Without a device there is no stream to keep filled.
    if (audio.output) {
        refiller_stop = false;
        refill_halted.store(false);
        refiller = new std::thread(refill_loop, rate);
    }
    return 0;
}

void audio_stop_background()
{
    if (refiller) {
        {
            std::lock_guard<std::mutex> lock(music_lock);
            refiller_stop = true;
        }
        refill_wake.notify_all();
        refiller->join();
        delete refiller;
        refiller = nullptr;
    }
    audio.refills_per_second = 0;
}

// --- effects ---------------------------------------------------------------

SAMPLE *audio_load_wave_sample(const char *file)
{
    return file ? load_wav(file) : nullptr;
}

static bool channel_free(const EffectChannel &c)
{
    if (c.play_handle == 0)
        return true;
    return audio.output && c.voice >= 0 && voice_get_position(c.voice) < 0;
}

static EffectChannel &pick_channel()
{
    EffectChannel *oldest = &audio.effect[0];
    for (int i = 0; i < audio.effect_channel_count; i++) {
        EffectChannel &c = audio.effect[i];
        if (channel_free(c))
            return c;
        if (c.started < oldest->started)
            oldest = &c;
    }
    return *oldest;
}

int audio_play_sample(SAMPLE *sample, int rate, int volume, int panning)
{
    if (!sample || audio.effect_channel_count == 0)
        return 0;
    EffectChannel &c = pick_channel();
    c.sample = sample;
    c.play_handle = next_handle();
    c.started = ++audio.starts;
    audio.effects_started++;
    audio.last_effect = EffectRequest{sample, rate, volume, panning};
    if (!audio.output)
        return c.play_handle;

    if (c.voice < 0) {
        c.voice = allocate_voice(sample);
    } else {
        voice_stop(c.voice);
        reallocate_voice(c.voice, sample);
    }
    if (c.voice >= 0) {
        voice_set_frequency(c.voice, rate > 0 ? rate : sample->freq);
        voice_set_volume(c.voice, audio_effect_volume(volume));
        voice_set_pan(c.voice, audio_allegro_pan(panning));
        voice_start(c.voice);
    }
    return c.play_handle;
}

void audio_stop_sample(int play_handle)
{
    if (play_handle == 0)
        return;
    for (int i = 0; i < audio.effect_channel_count; i++) {
        EffectChannel &c = audio.effect[i];
        if (c.play_handle != play_handle)
            continue;
        if (audio.output && c.voice >= 0)
            voice_stop(c.voice);
        c.play_handle = 0;
    }
}

static void release_channel(EffectChannel &c)
{
    if (audio.output && c.voice >= 0) {
        voice_stop(c.voice);
        deallocate_voice(c.voice);
    }
    c = EffectChannel{};
}

void audio_free_sample(SAMPLE *sample)
{
    if (!sample)
        return;
    // Allegro would take the voices away itself; keep our channels in step.
    for (int i = 0; i < audio.effect_channel_count; i++)
        if (audio.effect[i].sample == sample)
            release_channel(audio.effect[i]);
    destroy_sample(sample);
}

int audio_open_channels(int count)
{
    if (count < 1)
        return -1;
    audio.channels = std::min(count, (int)AUDIO_MAX_CHANNELS);
    return 0;
}

int audio_alloc_auto_effect_channels(int count)
{
    audio_free_auto_effect_channels();
    int available = std::min((int)AUDIO_MAX_EFFECT_CHANNELS, audio.channels - 1);
    audio.effect_channel_count = std::clamp(count, 0, std::max(available, 0));
    return audio.effect_channel_count == count ? 0 : -1;
}

void audio_free_auto_effect_channels()
{
    for (int i = 0; i < audio.effect_channel_count; i++)
        release_channel(audio.effect[i]);
    audio.effect_channel_count = 0;
}

// --- start and end ---------------------------------------------------------

// The stream left behind at exit: kept reachable rather than freed, since
// the hook below may run in a signal handler where freeing is not safe.
// Volatile, so that the store is not dropped.
static AUDIOSTREAM *volatile abandoned_stream;

// allegro_exit (which a program may call before closing us, which runs at
// process exit, and which Allegro's signal handlers call) takes the voices
// away. This hook only stops the refill thread from touching the stream and
// forgets the voices; it takes no lock and joins nothing, so a signal that
// lands while the refill thread holds the music lock, or on that thread
// itself, cannot hang it. What it forgets Allegro frees with its voices.
static void before_allegro_exit()
{
    refill_halted.store(true);
    // Bounded: a refill takes a few milliseconds, and the thread the signal
    // interrupted may be the refill thread itself.
    for (int i = 0; i < 200 && refill_busy.load(); i++) {
        timespec pause = {0, 1000000};
        nanosleep(&pause, nullptr);
    }
    abandoned_stream = audio.stream;
    audio.stream = nullptr;
    for (int i = 0; i < audio.effect_channel_count; i++) {
        audio.effect[i].voice = -1;
        audio.effect[i].play_handle = 0;
    }
    audio.output = false;
    audio.sound_installed = false;
}

void audio_startup()
{
    audio_reset();
    audio.started = true;
}

int audio_init()
{
    if (!audio.started || !system_driver)
        return -1;
    if (!audio.sound_installed) {
        // A centred voice at full level instead of Allegro's default half:
        // the music is the one loud voice, and the effects keep headroom
        // through their own lower level.
        set_volume_per_voice(0);
        if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) != 0)
            return -1;
        audio.sound_installed = true;
        _add_exit_func(before_allegro_exit, "audio");
    }
    audio.output = digi_driver && digi_driver->id != DIGI_NONE;
    return audio.output ? 0 : -1;
}

void audio_close()
{
    audio_stop_background();
    audio_stop_module(audio.music_handle);
    audio_free_auto_effect_channels();
    if (audio.sound_installed) {
        _remove_exit_func(before_allegro_exit);
        remove_sound();
    }
    audio.sound_installed = false;
    audio.output = false;
    audio.started = false;
}

void audio_reset()
{
    audio_close();
    audio = Audio{};
}
