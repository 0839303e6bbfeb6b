#include "instruments.h"

#include <algorithm>
#include <cmath>

#include "synth.h"

namespace {

constexpr double kC4 = 261.6255653;

double note_of(double freq) { return 49.0 + 12.0 * std::log2(freq / kC4); }

std::vector<int16_t> to_pcm(const std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    float g = m > 0 ? peak * 32767.0f / m : 0.0f;
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = int16_t(std::lround(std::clamp(s[i] * g, -32767.0f, 32767.0f)));
    return out;
}

// A harmonic partial whose level moves from `start` to `steady` over
// `settle` seconds and then holds exactly, so the settled part loops cleanly.
struct Partial {
    int k;
    float start, steady, settle;
};

// A periodic tone of `period` samples: an evolving attack followed by a
// loop of `loop_periods` whole periods. Returns the sample and loop points.
struct Tone {
    std::vector<float> s;
    int loop_start = 0, loop_length = 0;
};

Tone additive_tone(int period, int rate, const std::vector<Partial>& parts, float attack_s,
                   int loop_periods) {
    Tone t;
    int attack = int(std::ceil(attack_s * rate / period)) * period;
    int total = attack + loop_periods * period;
    t.s.assign(size_t(total), 0.0f);
    for (const Partial& p : parts) {
        for (int i = 0; i < total; ++i) {
            float time = float(i) / float(rate);
            float x = std::max(0.0f, 1.0f - time / p.settle);
            float level = p.steady + (p.start - p.steady) * x * x * x;
            t.s[size_t(i)] += level * std::sin(2.0f * kPi * float(p.k) * float(i % period) / float(period));
        }
    }
    t.loop_start = attack;
    t.loop_length = loop_periods * period;
    return t;
}

XmInstrument from_tone(const char* name, const Tone& t, int rate, int period, float peak) {
    XmInstrument in;
    in.name = name;
    in.data = to_pcm(t.s, peak);
    in.loop_start = t.loop_start;
    in.loop_length = t.loop_length;
    xm_tune(in, rate, note_of(double(rate) / period));
    return in;
}

// A one-shot sound played at its own pitch on C-4.
XmInstrument one_shot(const char* name, Wave w, float peak) {
    fade_edges(w, 0.3f, 8.0f);
    XmInstrument in;
    in.name = name;
    in.data = to_pcm(w.s, peak);
    xm_tune(in, w.rate, 49.0);
    return in;
}

}  // namespace

XmInstrument inst_pluck_bass() {
    const int rate = 22050, period = 256;  // 86.1 Hz
    std::vector<Partial> parts;
    for (int k = 1; k <= 40; ++k) {
        float start = 1.0f / float(k);
        float steady = k == 1 ? 0.75f : k == 2 ? 0.22f : k == 3 ? 0.08f : k == 4 ? 0.03f : 0.0f;
        parts.push_back({k, start, steady, 0.45f / std::sqrt(float(k))});
    }
    XmInstrument in = from_tone("pluck bass", additive_tone(period, rate, parts, 0.45f, 16), rate, period, 0.9f);
    in.envelope = {{0, 64}, {6, 54}, {30, 40}, {90, 30}, {200, 24}};
    in.sustain_point = 4;
    in.fadeout = 4096;
    return in;
}

XmInstrument inst_soft_lead() {
    const int rate = 22050, period = 84;  // 262.5 Hz
    std::vector<Partial> parts;
    // Partials stop well short of Nyquist even for the highest melody notes.
    for (int k = 1; k * 262.5f < 4500.0f; ++k) {
        float odd = (k % 2) ? 1.0f : 0.35f;
        float level = odd / float(k * k) * 2.0f;
        if (k == 1) level = 1.0f;
        parts.push_back({k, level * 1.6f, level, 0.12f});
    }
    Tone t = additive_tone(period, rate, parts, 0.12f, 60);
    // A little breath at the start of each note.
    Rng rng(0x1EAD);
    Biquad bp = biquad_bandpass(float(rate), 2200, 0.8f);
    for (int i = 0; i < t.loop_start; ++i) {
        float time = float(i) / float(rate);
        t.s[size_t(i)] += 0.25f * bp.run(rng.bipolar()) * std::max(0.0f, 1.0f - time / 0.08f);
    }
    XmInstrument in = from_tone("soft lead", t, rate, period, 0.85f);
    in.envelope = {{0, 0}, {2, 64}, {14, 50}, {40, 46}};
    in.sustain_point = 3;
    in.fadeout = 2400;
    in.vibrato_depth = 3;
    in.vibrato_rate = 12;
    in.vibrato_sweep = 40;
    return in;
}

XmInstrument inst_epiano() {
    const int rate = 22050, period = 84;
    std::vector<Partial> parts = {
        {1, 1.0f, 0.8f, 0.8f},  {2, 0.55f, 0.18f, 0.5f}, {3, 0.3f, 0.05f, 0.3f},
        {4, 0.18f, 0.0f, 0.25f}, {5, 0.1f, 0.0f, 0.2f},  {6, 0.06f, 0.0f, 0.15f},
        {14, 0.12f, 0.0f, 0.06f}, {15, 0.05f, 0.0f, 0.05f},
    };
    XmInstrument in = from_tone("electric piano", additive_tone(period, rate, parts, 0.8f, 40), rate, period, 0.9f);
    in.envelope = {{0, 64}, {8, 52}, {50, 34}, {160, 18}, {320, 8}};
    in.sustain_point = 4;
    in.fadeout = 1800;
    return in;
}

XmInstrument inst_bell() {
    // Struck bar: inharmonic partials, the high ones dying first.
    const int rate = 22050;
    const float f = 523.25f;
    Wave w = make_wave(rate, 1.6f);
    struct P { float ratio, level, tau; };
    static const P parts[] = {{1.0f, 1.0f, 0.55f}, {2.76f, 0.35f, 0.18f}, {5.40f, 0.15f, 0.07f},
                              {8.93f, 0.06f, 0.04f}, {2.0f, 0.08f, 0.3f}};
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = float(i) / rate;
        float v = 0;
        for (const P& p : parts) v += p.level * std::sin(2 * kPi * f * p.ratio * t) * std::exp(-t / p.tau);
        w.s[i] = v * std::min(1.0f, t / 0.001f);
    }
    fade_edges(w, 0.1f, 40.0f);
    XmInstrument in;
    in.name = "bell";
    in.data = to_pcm(w.s, 0.9f);
    xm_tune(in, rate, note_of(f));
    // Held at full level so a release damps the ring instead of cutting it.
    in.envelope = {{0, 64}, {1, 64}};
    in.sustain_point = 1;
    in.fadeout = 3000;
    return in;
}

XmInstrument inst_pad() {
    // Two voices one sample apart in period beat slowly against each other;
    // the loop is the whole common period of both, so it never clicks.
    const int rate = 22050, p1 = 200, p2 = 201;
    const int loop = p1 * p2;
    std::vector<float> s(size_t(loop), 0.0f);
    for (int k = 1; k * (float(rate) / p1) < 3000.0f; ++k) {
        float level = std::exp(-float(k) / 5.0f) / float(k);
        for (int i = 0; i < loop; ++i) {
            s[size_t(i)] += level * std::sin(2 * kPi * k * float(i % p1) / p1);
            s[size_t(i)] += level * std::sin(2 * kPi * k * float(i % p2) / p2 + 1.0f);
        }
    }
    XmInstrument in;
    in.name = "pad";
    in.data = to_pcm(s, 0.85f);
    in.loop_start = 0;
    in.loop_length = loop;
    xm_tune(in, rate, note_of(double(rate) / (0.5 * (p1 + p2))));
    in.envelope = {{0, 0}, {20, 44}, {48, 56}, {80, 52}};
    in.sustain_point = 3;
    in.fadeout = 1000;
    return in;
}

XmInstrument inst_harp() {
    const int rate = 22050, period = 84;
    std::vector<Partial> parts;
    for (int k = 1; k <= 14; ++k) {
        float level = (k == 1 ? 1.0f : 0.9f / float(k)) * std::fabs(std::sin(kPi * k * 0.18f) + 0.2f);
        parts.push_back({k, level, 0.0f, 1.1f / std::pow(float(k), 0.6f)});
    }
    Tone t = additive_tone(period, rate, parts, 1.1f, 1);
    t.loop_length = 0;  // rings out and stops
    t.s.resize(size_t(t.loop_start));
    for (size_t i = 0; i < t.s.size(); ++i)
        t.s[i] *= std::min(1.0f, float(i) / (0.002f * rate));
    XmInstrument in = from_tone("harp", t, rate, period, 0.9f);
    in.loop_start = 0;
    return in;
}

XmInstrument inst_kick() {
    const int rate = 22050;
    Wave w = make_wave(rate, 0.4f);
    float ph = 0;
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = float(i) / rate;
        ph += (48 + 110 * std::exp(-t / 0.03f)) / rate;
        float click = t < 0.004f ? (1 - t / 0.004f) * std::sin(2 * kPi * 1800 * t) * 0.3f : 0.0f;
        w.s[i] = std::tanh(1.6f * std::sin(2 * kPi * ph) * std::exp(-t / 0.13f)) + click;
    }
    return one_shot("kick", w, 0.95f);
}

XmInstrument inst_snare() {
    const int rate = 22050;
    Wave w = make_wave(rate, 0.3f);
    Rng rng(0x5A4E);
    Biquad bp = biquad_bandpass(float(rate), 4000, 0.7f);
    float p1 = 0, p2 = 0;
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = float(i) / rate;
        p1 += 190 / float(rate);
        p2 += 340 / float(rate);
        float body = (std::sin(2 * kPi * p1) + 0.5f * std::sin(2 * kPi * p2)) * std::exp(-t / 0.05f);
        float wires = bp.run(rng.bipolar()) * std::exp(-t / 0.09f) * 1.6f;
        w.s[i] = 0.7f * body + wires;
    }
    return one_shot("snare", w, 0.9f);
}

XmInstrument inst_rim() {
    const int rate = 22050;
    Wave w = make_wave(rate, 0.12f);
    Rng rng(0x21A);
    Biquad bp = biquad_bandpass(float(rate), 1700, 3.0f);
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = float(i) / rate;
        w.s[i] = 0.8f * std::sin(2 * kPi * 820 * t) * std::exp(-t / 0.018f) +
                 0.5f * std::sin(2 * kPi * 1650 * t) * std::exp(-t / 0.01f) +
                 bp.run(rng.bipolar()) * std::exp(-t / 0.006f) * 2.0f;
    }
    return one_shot("rim", w, 0.9f);
}

static Wave metal_noise(float seconds, float tau, uint32_t seed) {
    const int rate = 44100;
    Wave w = make_wave(rate, seconds);
    Rng rng(seed);
    Biquad hp = biquad_highpass(float(rate), 6500, 0.7f);
    Biquad hp2 = biquad_highpass(float(rate), 6500, 0.7f);
    static const float ratios[] = {2.0f, 3.0f, 4.16f, 5.43f, 6.79f, 8.21f};
    float ph[6] = {0};
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = float(i) / rate;
        float ring = 0;
        for (int k = 0; k < 6; ++k) {
            ph[k] += 400.0f * ratios[k] / rate;
            ring += std::sin(2 * kPi * ph[k]) > 0 ? 1.0f : -1.0f;
        }
        float v = hp2.run(hp.run(rng.bipolar() + 0.12f * ring));
        w.s[i] = v * std::exp(-t / tau) * std::min(1.0f, t / 0.0005f);
    }
    return w;
}

XmInstrument inst_hat() { return one_shot("closed hat", metal_noise(0.12f, 0.025f, 0x4A7), 0.8f); }
XmInstrument inst_open_hat() { return one_shot("open hat", metal_noise(0.5f, 0.14f, 0x0A7), 0.7f); }

XmInstrument inst_shaker() {
    const int rate = 22050;
    Wave w = make_wave(rate, 0.12f);
    Rng rng(0x5EA);
    Biquad bp = biquad_bandpass(float(rate), 6000, 1.2f);
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = float(i) / rate;
        // Beads swing in, hit, and rattle out.
        float env = std::min(1.0f, t / 0.02f) * std::exp(-std::max(0.0f, t - 0.02f) / 0.025f);
        w.s[i] = bp.run(rng.bipolar()) * env;
    }
    return one_shot("shaker", w, 0.8f);
}

XmInstrument inst_crash() {
    const int rate = 22050;
    Wave w = make_wave(rate, 1.8f);
    Rng rng(0xC4A5);
    Biquad hp = biquad_highpass(float(rate), 3500, 0.6f);
    static const float partials[] = {3170, 3930, 4610, 5370, 6220, 7480};
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = float(i) / rate;
        float ring = 0;
        for (float f : partials) ring += std::sin(2 * kPi * f * t);
        float v = hp.run(rng.bipolar() + 0.08f * ring);
        // A bright splash that settles into a long shimmer.
        w.s[i] = v * (0.6f * std::exp(-t / 0.08f) + 0.4f * std::exp(-t / 0.55f)) * std::min(1.0f, t / 0.001f);
    }
    return one_shot("crash", w, 0.8f);
}
