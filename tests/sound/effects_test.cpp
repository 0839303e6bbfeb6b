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
    EXPECT_GT(dominant_frequency(ching.s, 11025, 2048), 2000.0f) << "a ching rings high";
}

// A barrel bursting must read as a bang even on small speakers: most of its
// energy is a crack between 1 and 4 kHz, with a short low body under it,
// and it is about as loud to the ear as the other loud effects.
TEST(EffectCharacter, CannonBangIsALoudCrackWithAShortBody) {
    Effect bang = load("CANONBNG"), ching = load("CHING1"), cheer = load("CHEER");
    ASSERT_FALSE(bang.s.empty() || ching.s.empty() || cheer.s.empty());
    std::vector<double> power = power_spectrum(bang.s, 1024);
    EXPECT_GT(spectrum_share(power, 11025, 1024, 1000, 5600), 0.5) << "the crack";
    EXPECT_GT(spectrum_share(power, 11025, 1024, 1000, 4000), 0.4);
    EXPECT_GT(spectrum_share(power, 11025, 1024, 30, 200), 0.1) << "the body";
    // The body is short: a quarter second in, the lows have died away.
    std::vector<float> late(bang.s.begin() + 11025 / 4, bang.s.end());
    EXPECT_LT(rms(late, 0, late.size()), 0.25f * rms(bang.s, 0, 11025 / 10));
    double loud = a_weighted_loudest(bang.s, 11025);
    EXPECT_NEAR(loud, a_weighted_loudest(ching.s, 11025), 3.0);
    EXPECT_NEAR(loud, a_weighted_loudest(cheer.s, 11025), 3.0);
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

// A sung "aaah" wavers: its pitch swings a little (1-3 %) at 4-7 times a
// second once the note has settled, and breath keeps it from being a clean
// periodic tone while it stays clearly voiced.
TEST(EffectCharacter, AaahHasAHumanVibratoAndBreath) {
    Effect a = load("AAAAH");
    ASSERT_FALSE(a.s.empty());
    const int rate = 11025, hop = rate / 100, win = 512;
    std::vector<float> track;
    for (size_t at = size_t(0.45 * rate); at + win < size_t(1.05 * rate) && at + win < a.s.size(); at += hop)
        track.push_back(fundamental(a.s, rate, at, at + win, 180, 320));
    ASSERT_GT(track.size(), 40u);
    // Remove the slow sigh with a straight line, then look at what swings.
    double n = double(track.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < track.size(); ++i) {
        sx += double(i); sy += track[i]; sxx += double(i) * i; sxy += double(i) * track[i];
    }
    double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx), mean = sy / n;
    std::vector<float> swing;
    for (size_t i = 0; i < track.size(); ++i)
        swing.push_back(float(track[i] - (mean + slope * (double(i) - sx / n))));
    float depth = rms(swing, 0, swing.size()) * 1.414f / float(mean);
    EXPECT_GT(depth, 0.006f);
    EXPECT_LT(depth, 0.04f);
    // The swing's rate: the lag (in 10 ms steps) of its strongest self-similarity.
    int best_lag = 0;
    float best = -2;
    for (int lag = 10; lag <= 30; ++lag) {
        std::vector<float> x(swing.begin(), swing.end() - lag), y(swing.begin() + lag, swing.end());
        float r = correlation(x, y);
        if (r > best) { best = r; best_lag = lag; }
    }
    float vibrato_hz = 100.0f / float(best_lag);
    EXPECT_GE(vibrato_hz, 4.0f);
    EXPECT_LE(vibrato_hz, 7.0f);

    // Voiced but breathy: one period later the wave is alike, not identical.
    size_t mid = a.s.size() / 2;
    int period = int(std::lround(rate / fundamental(a.s, rate, mid, mid + 1024, 150, 400)));
    std::vector<float> x(a.s.begin() + long(mid), a.s.begin() + long(mid) + 1024);
    std::vector<float> y(a.s.begin() + long(mid) + period, a.s.begin() + long(mid) + period + 1024);
    float likeness = correlation(x, y);
    EXPECT_GT(likeness, 0.5f);
    EXPECT_LT(likeness, 0.97f);
}

TEST(EffectCharacter, TheTwoClicksDiffer) {
    Effect c1 = load("CLICK1"), c2 = load("CLICK2");
    ASSERT_FALSE(c1.s.empty() || c2.s.empty());
    EXPECT_GT(spectral_centroid(c2.s, 11025, 256), 1.5f * spectral_centroid(c1.s, 11025, 256));
    EXPECT_GT(c1.s.size(), c2.s.size());
}

}  // namespace
