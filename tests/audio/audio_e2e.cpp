// Real programs on a virtual display with the sound output captured: music
// and effects reach the output, muted music does not, and kegway leaves no
// unpacked music behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "fixtures.h"
#include "harness.h"

struct AudioE2e : ::testing::Test {
    Session s;
    void TearDown() override { session_close(s); }

    // The sound helper's data when the build made it, else small stand-ins.
    void provide_sound_data()
    {
        std::string snare = s.dir + "/SOUNDFX/SNARE2.WAV";
        std::string music = s.dir + "/KDATA/MUSIC.DAT";
        std::string mk = "mkdir -p '" + s.dir + "/SOUNDFX' '" + s.dir + "/KDATA'";
        ASSERT_EQ(std::system(mk.c_str()), 0);
        if (!file_exists(snare))
            write_wav(snare, 4000);
        if (!file_exists(music)) {
            std::string work = s.root + "/music";
            ASSERT_EQ(std::system(("mkdir -p '" + work + "'").c_str()), 0);
            std::ofstream manifest(work + "/manifest.txt");
            for (const char *name : {"high", "game", "title"}) {
                write_module(work + "/" + name + ".mod", name);
                manifest << "DATA " << name << ".mod " << name << "\n";
            }
            manifest.close();
            std::string cmd = "sh '" PACK_SCRIPT "' '" + music + "' '" + work +
                              "/manifest.txt' " KEGWAY_DAT_PASSWORD;
            ASSERT_EQ(std::system(cmd.c_str()), 0);
        }
    }

    // Runs the driver in `mode` and returns the captured output's loudness.
    double run_driver(const char *mode, const char *when = "")
    {
        std::string cp = "cp '" AUDIO_DRIVER "' '" + s.dir + "/audio_driver'";
        EXPECT_EQ(std::system(cp.c_str()), 0);
        EXPECT_TRUE(launch(s, "audio_driver", {mode, when}, true));
        int code = -1;
        EXPECT_TRUE(wait_exit(s, 30000, &code));
        EXPECT_EQ(code, 0) << program_output(s);
        std::vector<int16_t> samples = captured_samples(s);
        EXPECT_GT(samples.size(), 44100u) << "no sound output captured";
        return rms(samples);
    }
};

TEST_F(AudioE2e, MusicAndEffectsReachTheOutputAndSilenceStaysSilent)
{
    ASSERT_TRUE(session_open(s));
    provide_sound_data();
    double music = run_driver("music");
    double effect = run_driver("effect");
    double quiet = run_driver("quiet");
    EXPECT_GT(music, 300.0);
    EXPECT_GT(effect, 300.0);
    EXPECT_LT(quiet, 1.0);
    // Shutting the layer down after the library (tunnelix's order) is clean.
    EXPECT_GT(run_driver("music", "late"), 300.0);
    for (const char *f : {"TMP187.TMP", "TMP188.TMP", "TMP189.TMP"})
        EXPECT_FALSE(file_exists(s.dir + "/KDATA/" + f)) << f;
}

TEST_F(AudioE2e, ASignalOnTheMusicThreadEndsTheProgramCleanly)
{
    ASSERT_TRUE(session_open(s));
    provide_sound_data();
    std::string cp = "cp '" AUDIO_DRIVER "' '" + s.dir + "/audio_driver'";
    ASSERT_EQ(std::system(cp.c_str()), 0);
    ASSERT_TRUE(launch(s, "audio_driver", {"signal"}, true));
    int code = -1;
    ASSERT_TRUE(wait_exit(s, 20000, &code)) << "hung in the exit path";
    // The signal only raises the quit request, whichever thread it lands
    // on; the program then shuts its sound down and ends with 0.
    EXPECT_EQ(code, 0) << program_output(s);
}

// Decibels relative to full scale of a 16-bit level.
static double dbfs(double level)
{
    return 20.0 * std::log10(std::max(level, 1e-3) / 32768.0);
}

TEST_F(AudioE2e, TunnelixTitleMusicArrivesAtAPlayersLevel)
{
    ASSERT_TRUE(session_open(s));
    ASSERT_TRUE(launch(s, "tunnelix", {"-fliptype4"}, true));  // default settings
    // The capture runs faster than real time: a few seconds of waiting hold
    // twenty seconds of the attract music.
    ASSERT_TRUE(wait_until([&] { return captured_samples(s).size() > 2u * 44100 * 22; }, 30000))
        << program_output(s);
    std::vector<int16_t> all = captured_samples(s);
    // Past the first second, where the music starts.
    std::vector<int16_t> music(all.begin() + 2 * 44100, all.begin() + 2 * 44100 * 22);
    int peak = 0;
    for (int16_t v : music)
        peak = std::max(peak, std::abs((int)v));
    EXPECT_GT(dbfs(rms(music)), -16.5);
    EXPECT_LT(dbfs(rms(music)), -13.5);
    EXPECT_LT(dbfs(peak), -1.0);
}

TEST_F(AudioE2e, KegwayWithoutCommonDataLeavesNoUnpackedMusic)
{
    ASSERT_TRUE(session_open(s, {"KDATA/COMMON.DAT"}));
    provide_sound_data();
    ASSERT_TRUE(launch(s, "kegway", {}, true));
    int code = -1;
    ASSERT_TRUE(wait_exit(s, 20000, &code));
    EXPECT_EQ(code, 1);  // it cannot start without its data
    for (const char *f : {"TMP187.TMP", "TMP188.TMP", "TMP189.TMP"})
        EXPECT_FALSE(file_exists(s.dir + "/KDATA/" + f)) << f;
}
