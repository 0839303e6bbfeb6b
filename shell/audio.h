// Music and sound effects for the games' sound layers. Modules (XM, IT, S3M,
// MOD) are decoded by libxmp and streamed through an Allegro audio stream
// that a background thread keeps filled; effects are Allegro samples on a
// few shared voices. Without a sound device every call still works and
// keeps its records, but nothing is heard.
#pragma once

#include <allegro.h>

enum {
    AUDIO_MAX_CHANNELS = 64,        // the mixer's own limit on voices
    AUDIO_MAX_EFFECT_CHANNELS = 8,
    AUDIO_MAX_VOLUME = 64,          // volumes of effects and music are 0-64
    AUDIO_STREAM_FRAMES = 2048,     // frames per stream buffer (~46 ms at 44.1 kHz)
    // libxmp's player volume for the music (its own default is 100). The
    // modules are made with their peaks 4 dB below full scale at 100, so at
    // this level the loudest music peaks just under full scale.
    AUDIO_MUSIC_PLAYER_VOLUME = 150,
    // Effects play at this share (percent) of a voice's full level, so that
    // the loudest effect over the loudest music stays below full scale.
    AUDIO_EFFECT_LEVEL_PERCENT = 50
};

// A loaded module; only this module's functions look inside.
struct AudioModule;

// One automatic effect channel: the voice it plays on and what it played.
struct EffectChannel {
    int voice = -1;           // Allegro voice, -1 until the channel first plays
    SAMPLE *sample = nullptr;
    int play_handle = 0;      // 0 when the channel is free
    unsigned started = 0;     // start order; the smallest is the oldest
};

// The last effect the back end was asked to play, kept for tests.
struct EffectRequest {
    SAMPLE *sample = nullptr;
    int rate = 0;
    int volume = 0;
    int panning = 0;
};

struct Audio {
    bool started = false;         // audio_startup called and not yet closed
    bool sound_installed = false; // audio_init installed Allegro's sound
    bool output = false;          // a real driver mixes what we play
    int channels = 0;             // opened for music and effects
    int refills_per_second = 0;   // background refill rate, 0 when stopped

    int effect_channel_count = 0;
    EffectChannel effect[AUDIO_MAX_EFFECT_CHANNELS];
    unsigned starts = 0;
    int last_handle = 0;          // handles count up from 1, never 0

    AudioModule *music = nullptr; // the playing module
    int music_handle = 0;
    int music_volume = 0;         // 0-64
    AUDIOSTREAM *stream = nullptr;

    int effects_started = 0;
    EffectRequest last_effect;
};

extern Audio audio;

// Closes whatever is open and forgets everything (tests).
void audio_reset();

// Prepares the back end; the first call.
void audio_startup();
// Installs Allegro's digital sound (no MIDI). 0 when a device plays what we
// send, -1 when everything stays silent.
int audio_init();
// Starts the thread that refills the music stream `rate` times a second, so
// the game loops never call us for it.
int audio_start_background(int rate);
// Number of channels music and effects may use; one always goes to music.
int audio_open_channels(int count);
// Takes `count` of the open channels for automatic effect requests: a new
// effect goes to a free one, else to the one started longest ago. 0, or -1
// when fewer were available (then as many as there were are taken).
int audio_alloc_auto_effect_channels(int count);
void audio_free_auto_effect_channels();

// A WAV file as a sample, null on failure.
SAMPLE *audio_load_wave_sample(const char *file);
// Plays once on an automatic channel at `rate` Hz (0: the sample's own
// rate), volume 0-64, panning -64 (left) to 64 (right), 0 in the middle.
// Returns the play handle, 0 when nothing could be played.
int audio_play_sample(SAMPLE *sample, int rate, int volume, int panning);
// Stops that effect if it still plays; unknown or old handles are ignored.
void audio_stop_sample(int play_handle);
void audio_free_sample(SAMPLE *sample);

// Null on failure. The format is told by the content, not the file name.
AudioModule *audio_load_module(const char *file);
const char *audio_module_file(const AudioModule *module);
// Starts the module (replacing any that plays), endlessly when `loop`, at
// volume 64. Until audio_set_music_volume is called it is heard only after a
// quarter of a second, so that a quiet setting given at once never starts
// with a loud burst. Returns the music's play handle, 0 on failure.
int audio_play_module(AudioModule *module, bool loop);
// Volume 0-64, heard at once.
void audio_set_music_volume(int play_handle, int volume);
void audio_stop_module(int play_handle);
void audio_free_module(AudioModule *module);

// Renders the next `frames` stereo frames of the playing music as unsigned
// 16-bit samples (the stream's format); silence when none plays. The
// background thread feeds the stream with it.
void audio_render_music(void *buffer, int frames);

void audio_stop_background();
// Stops and frees what is still open and removes Allegro's sound; the last call.
void audio_close();

// Allegro's 0-255 volume for one of ours (0-64, clamped). Every voice
// plays at its full level (Allegro's per-voice halving is turned off): the
// music stream at this volume, effects at AUDIO_EFFECT_LEVEL_PERCENT of it.
int audio_allegro_volume(int volume);
int audio_effect_volume(int volume);
// Allegro's 0-255 pan position for one of ours (-64..64, clamped).
int audio_allegro_pan(int panning);
