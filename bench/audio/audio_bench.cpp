// Cost of music and effects per second of audio, as a share of one core.
//   BM_MusicRefill      libxmp rendering one second of the game music
//   BM_BackgroundPlayback/1  one module and four effects through Allegro's
//                       mixer and ALSA on a virtual display; the output is
//                       written to a file faster than real time, so the
//                       process's CPU time is divided by the audio it made.
//   BM_BackgroundPlayback/0  the same with nothing playing: the output
//                       path's own cost, to subtract.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "audio.h"
#include "fixtures.h"
#include "harness.h"

static const int RATE = 44100;

// The game's own music when the build made it, else a small stand-in.
static std::string music_path()
{
    std::string game = std::string(GAME_DIR) + "/LURID.XM";
    if (file_exists(game))
        return game;
    write_module("/tmp/audio-bench.mod");
    return "/tmp/audio-bench.mod";
}

static double process_cpu_seconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

static void BM_MusicRefill(benchmark::State &state)
{
    start_allegro();
    audio_startup();
    AudioModule *m = audio_load_module(music_path().c_str());
    if (!m) {
        state.SkipWithError("no module");
        return;
    }
    audio_play_module(m, true);
    std::vector<unsigned short> second(RATE * 2);
    double cpu0 = process_cpu_seconds();
    for (auto _ : state) {
        for (int done = 0; done < RATE; done += AUDIO_STREAM_FRAMES) {
            int n = std::min((int)AUDIO_STREAM_FRAMES, RATE - done);
            audio_render_music(second.data() + done * 2, n);
        }
        benchmark::ClobberMemory();
    }
    // Each iteration makes one second of audio.
    state.counters["core_share_pct"] = 100.0 * (process_cpu_seconds() - cpu0) / state.iterations();
    audio_free_module(m);
    audio_reset();
}
BENCHMARK(BM_MusicRefill)->Unit(benchmark::kMillisecond);

// The virtual display and private HOME of the playback runs, closed by main.
static Session s;

static void BM_BackgroundPlayback(benchmark::State &state)
{
    if (s.display_number < 0) {
        if (!session_open(s, {"KDATA", "SOUNDFX"})) {
            state.SkipWithError("no virtual display");
            return;
        }
        s.capture = s.root + "/capture.raw";
        std::ofstream rc(s.home + "/.asoundrc");
        rc << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" << s.capture
           << "\"\n  format \"raw\"\n}\n";
        rc.close();
        setenv("DISPLAY", (":" + std::to_string(s.display_number)).c_str(), 1);
        setenv("HOME", s.home.c_str(), 1);
        if (allegro_init() != 0 || install_timer() != 0) {
            state.SkipWithError("Allegro did not start");
            return;
        }
    }

    audio_startup();
    audio_init();
    audio_start_background(100);
    audio_open_channels(16);
    audio_alloc_auto_effect_channels(4);
    if (!audio.output) {
        state.SkipWithError("no sound output");
        return;
    }
    std::string wav = s.root + "/effect.wav";
    write_wav(wav, 11025 * 2);
    SAMPLE *effect = audio_load_wave_sample(wav.c_str());
    AudioModule *m = audio_load_module(music_path().c_str());
    // Argument 0 plays nothing, for the cost of the output path alone.
    bool playing = state.range(0) != 0;
    int music = playing ? audio_play_module(m, true) : 0;
    audio_set_music_volume(music, 48);

    double cpu = 0, audio_seconds = 0;
    for (auto _ : state) {
        double cpu0 = process_cpu_seconds();
        long bytes0 = file_size(s.capture);
        // Four effects keep sounding: each lasts 2 s and is started again
        // every half second.
        for (int i = 0; i < 4; i++) {
            for (int k = 0; k < (playing ? 4 : 0); k++)
                audio_play_sample(effect, 11025 + k * 1000, 40, k * 30 - 45);
            rest(500);
        }
        double made = (file_size(s.capture) - bytes0) / (double)(RATE * 4);
        cpu += process_cpu_seconds() - cpu0;
        audio_seconds += made;
        state.SetIterationTime(made);
    }
    state.counters["core_share_pct"] = audio_seconds > 0 ? 100.0 * cpu / audio_seconds : 0;
    state.counters["audio_s"] = audio_seconds;

    audio_stop_module(music);
    audio_free_module(m);
    audio_free_sample(effect);
    audio_close();
}
BENCHMARK(BM_BackgroundPlayback)->Arg(0)->Arg(1)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Let go of the display before it goes away.
    allegro_exit();
    session_close(s);
    return 0;
}
