// The effect WAVs in the game folder, read with the games' own loader.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "datcheck.h"
#include "measure.h"

namespace {

enum Shape { DECAYS, SUSTAINS };

struct Expect {
    const char* file;
    float min_s, max_s;
    Shape shape;
};

const Expect kEffects[] = {
    {"CANONBNG", 0.8f, 2.0f, DECAYS}, {"CASHR", 0.6f, 1.6f, DECAYS},    {"CHEER", 1.5f, 3.0f, SUSTAINS},
    {"AAAAH", 0.8f, 2.0f, SUSTAINS},  {"DWNDRAIN", 1.0f, 2.5f, SUSTAINS}, {"LOWPING", 0.3f, 1.0f, DECAYS},
    {"HIHAT1", 0.05f, 0.3f, DECAYS},  {"CORK", 0.1f, 0.5f, DECAYS},     {"SNARE2", 0.15f, 0.5f, DECAYS},
    {"BUZZ", 0.4f, 1.2f, SUSTAINS},   {"APPLAUSE", 1.5f, 4.0f, SUSTAINS}, {"CHING1", 0.4f, 1.2f, DECAYS},
    {"CLICK1", 0.02f, 0.15f, DECAYS}, {"CLICK2", 0.01f, 0.1f, DECAYS},
};

struct Effect {
    int rate = 0, bits = 0, stereo = 0;
    std::vector<float> s;
};

Effect load(const char* name) {
    static bool started = install_allegro(SYSTEM_NONE, &errno, atexit) == 0;
    EXPECT_TRUE(started);
    Effect e;
    std::string path = game_dir() + "/SOUNDFX/" + name + ".WAV";
    SAMPLE* smp = load_sample(path.c_str());
    if (!smp) {
        ADD_FAILURE() << "load_sample failed for " << path;
        return e;
    }
    e.rate = smp->freq;
    e.bits = smp->bits;
    e.stereo = smp->stereo;
    // Allegro keeps samples unsigned.
    for (unsigned long i = 0; i < smp->len; ++i) {
        float v = smp->bits == 16 ? (float(static_cast<const uint16_t*>(smp->data)[i]) - 32768.0f) / 32768.0f
                                  : (float(static_cast<const uint8_t*>(smp->data)[i]) - 128.0f) / 128.0f;
        e.s.push_back(v);
    }
    destroy_sample(smp);
    return e;
}

void PrintTo(const Expect& e, std::ostream* os) { *os << e.file; }

class EffectFile : public ::testing::TestWithParam<Expect> {};

TEST_P(EffectFile, MonoAt11025ShortCleanEdgesAndShaped) {
    const Expect& x = GetParam();
    Effect e = load(x.file);
    ASSERT_FALSE(e.s.empty());
    EXPECT_EQ(e.rate, 11025);
    EXPECT_EQ(e.stereo, 0);
    EXPECT_TRUE(e.bits == 8 || e.bits == 16);
    float seconds = float(e.s.size()) / float(e.rate);
    EXPECT_GE(seconds, x.min_s);
    EXPECT_LE(seconds, x.max_s);
    EXPECT_GT(peak(e.s), 0.3f) << "too quiet";

    // No click: the sound rises from silence and falls back to it.
    size_t last = e.s.size() - 1;
    EXPECT_LT(std::fabs(e.s[0]), 0.01f);
    EXPECT_LT(std::fabs(e.s[1]), 0.05f);
    EXPECT_LT(std::fabs(e.s[last]), 0.01f);
    EXPECT_LT(std::fabs(e.s[last - 1]), 0.05f);

    size_t n = e.s.size(), q = n / 4;
    std::vector<float> env = rms_windows(e.s, 0, n, std::max<size_t>(16, n / 20));
    size_t loudest = size_t(std::max_element(env.begin(), env.end()) - env.begin());
    float top = env[loudest];
    if (x.shape == DECAYS) {
        // Struck sounds peak early and die away.
        EXPECT_LE(loudest, env.size() / 5);
        EXPECT_LT(rms(e.s, n - q, n), 0.3f * rms(e.s, 0, q));
    } else {
        // Voices, crowds, water and buzzers keep going through the middle.
        EXPECT_GT(rms(e.s, n / 3, 2 * n / 3), 0.35f * top);
    }
}

INSTANTIATE_TEST_SUITE_P(All, EffectFile, ::testing::ValuesIn(kEffects),
                         [](const ::testing::TestParamInfo<Expect>& i) { return std::string(i.param.file); });

TEST(EffectCharacter, HiHatIsBrightAndTheLowPingLow) {
    Effect hat = load("HIHAT1"), ping = load("LOWPING"), bang = load("CANONBNG"), ching = load("CHING1");
    ASSERT_FALSE(hat.s.empty() || ping.s.empty() || bang.s.empty() || ching.s.empty());
    float hat_c = spectral_centroid(hat.s, 11025, 1024);
    float ping_c = spectral_centroid(ping.s, 11025, 2048);
    EXPECT_GT(hat_c, 3000.0f);
    EXPECT_GT(hat_c, 3.0f * ping_c);
    EXPECT_LT(dominant_frequency(ping.s, 11025, 2048), 500.0f);
    EXPECT_LT(spectral_centroid(bang.s, 11025, 4096), 1000.0f) << "a cannon booms";
    EXPECT_GT(dominant_frequency(ching.s, 11025, 2048), 2000.0f) << "a ching rings high";
}

TEST(EffectCharacter, BuzzerHasALowSteadyFundamental) {
    Effect buzz = load("BUZZ");
    ASSERT_FALSE(buzz.s.empty());
    size_t n = buzz.s.size();
    float early = fundamental(buzz.s, 11025, n / 5, n / 5 + 2048, 60, 400);
    float late = fundamental(buzz.s, 11025, 3 * n / 5, 3 * n / 5 + 2048, 60, 400);
    EXPECT_NEAR(early, 120.0f, 5.0f);
    EXPECT_NEAR(late, 120.0f, 5.0f);
}

TEST(EffectCharacter, AaahIsVoicedAndSighsDownwards) {
    Effect a = load("AAAAH");
    ASSERT_FALSE(a.s.empty());
    size_t n = a.s.size();
    float start = fundamental(a.s, 11025, n / 5, n / 5 + 2048, 100, 400);
    float end = fundamental(a.s, 11025, 3 * n / 4, 3 * n / 4 + 2048, 100, 400);
    EXPECT_GT(start, 200.0f);
    EXPECT_LT(end, 0.85f * start);
}

TEST(EffectCharacter, TheTwoClicksDiffer) {
    Effect c1 = load("CLICK1"), c2 = load("CLICK2");
    ASSERT_FALSE(c1.s.empty() || c2.s.empty());
    EXPECT_GT(spectral_centroid(c2.s, 11025, 256), 1.5f * spectral_centroid(c1.s, 11025, 256));
    EXPECT_GT(c1.s.size(), c2.s.size());
}

}  // namespace
