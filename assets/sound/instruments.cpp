/*
 * Synthesises the instruments for the music modules and returns each as an XmInstrument with
 * tuning, loop and volume envelope. Sustained voices sum sine partials into a buffer whose loop
 * spans whole periods, so it repeats without a seam; drums and struck sounds are rendered once and
 * do not loop. Both kinds go through to_pcm, which sets the peak level, and xm_tune, which is told
 * the pitch the data was rendered at. The builders share no changing state and seed their noise
 * with constants, so they can be called in any order.
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "synth.h"

namespace {

// Frequency in Hz of the note numbered 49 here, the reference for note_of.
constexpr double kC4 = 261.6255653;

// Converts Hz to a fractional note number, 12 per octave: 261.63 Hz gives 49, 523.25 Hz gives 61,
// and 22050/84 = 262.5 Hz gives about 49.06. The fraction must survive, because the periods are
// whole samples and rarely land on an exact semitone. freq must be above zero.
double note_of(double freq) { return 49.0 + 12.0 * std::log2(freq / kC4); }

// Scales the loudest sample, of either sign, to `peak` of full range, so builders can sum partials
// without minding the total. A peak of 0.9 puts the maximum at about 29490.
std::vector<int16_t> to_pcm(const std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    // Silent or empty input gets a gain of 0 instead of a division by zero.
    float g = m > 0 ? peak * 32767.0f / m : 0.0f;
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = int16_t(std::lround(std::clamp(s[i] * g, -32767.0f, 32767.0f)));
    return out;
}

// A harmonic partial whose level moves from `start` to `steady` over
// `settle` seconds and then holds exactly, so the settled part loops cleanly.
struct Partial {
    // Multiple of the tone's fundamental; it must be whole for the partial to fit the period.
    int k;
    // `settle` must be above zero, since it is a divisor, and no longer than the attack given to
    // additive_tone, or the level would still be moving inside the loop.
    float start, steady, settle;
};

// A periodic tone of `period` samples: an evolving attack followed by a
// loop of `loop_periods` whole periods. Returns the sample and loop points.
struct Tone {
    // Attack samples followed directly by the loop samples.
    std::vector<float> s;
    // Both count samples; additive_tone makes the loop end exactly at the end of `s`.
    int loop_start = 0, loop_length = 0;
};

// Sums the partials over attack and loop in one pass, so the waveform runs on unbroken from one
// into the other.
Tone additive_tone(int period, int rate, const std::vector<Partial>& parts, float attack_s,
                   int loop_periods) {
    Tone t;
    // The attack is rounded up to whole periods so the loop starts at phase zero. With 0.45 s at
    // 22050 Hz and a period of 256, 38.8 periods become 39, or 9984 samples.
    int attack = int(std::ceil(attack_s * rate / period)) * period;
    int total = attack + loop_periods * period;
    t.s.assign(size_t(total), 0.0f);
    for (const Partial& p : parts) {
        for (int i = 0; i < total; ++i) {
            float time = float(i) / float(rate);
            // Falls from 1 to 0 at `settle` and is held at 0 from then on; cubing it makes the
            // level change fast at first and ease into `steady`.
            float x = std::max(0.0f, 1.0f - time / p.settle);
            float level = p.steady + (p.start - p.steady) * x * x * x;
            // Taking i % period makes every period compute the same sine values, so no rounding
            // drift builds up between the two ends of the loop.
            t.s[size_t(i)] += level * std::sin(2.0f * kPi * float(p.k) * float(i % period) / float(period));
        }
    }
    t.loop_start = attack;
    t.loop_length = loop_periods * period;
    return t;
}

// Packs a Tone as an instrument. `rate` and `period` must be those the tone was built with,
// because the tuning comes from rate / period, not from the data.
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
    // The fade works on this function's own copy and comes before to_pcm, so the peak is measured
    // on the faded sound.
    fade_edges(w, 0.3f, 8.0f);
    XmInstrument in;
    in.name = name;
    in.data = to_pcm(w.s, peak);
    xm_tune(in, w.rate, 49.0);
    return in;
}

}  // namespace

// Harmonics above the fourth have a steady level of 0 and die within the attack, leaving a mellow
// loop of four partials after a bright start.
XmInstrument inst_pluck_bass() {
    const int rate = 22050, period = 256;  // 86.1 Hz
    std::vector<Partial> parts;
    for (int k = 1; k <= 40; ++k) {
        float start = 1.0f / float(k);
        float steady = k == 1 ? 0.75f : k == 2 ? 0.22f : k == 3 ? 0.08f : k == 4 ? 0.03f : 0.0f;
        // Higher partials settle sooner: the first takes 0.45 s, the fourth 0.225 s. None outlasts
        // the 0.45 s attack passed below.
        parts.push_back({k, start, steady, 0.45f / std::sqrt(float(k))});
    }
    XmInstrument in = from_tone("pluck bass", additive_tone(period, rate, parts, 0.45f, 16), rate, period, 0.9f);
    in.envelope = {{0, 64}, {6, 56}, {30, 46}, {90, 40}, {200, 36}};
    // Index of the last envelope point, counted from 0, so a held note stays at level 36 until it
    // is released.
    in.sustain_point = 4;
    in.fadeout = 4096;
    return in;
}

// Odd harmonics dominate: the second has level 0.175, the third 0.222. The limit below stops at
// the 17th partial, 4462.5 Hz.
XmInstrument inst_soft_lead() {
    const int rate = 22050, period = 84;  // 262.5 Hz
    std::vector<Partial> parts;
    // Partials stop well short of Nyquist even for the highest melody notes.
    for (int k = 1; k * 262.5f < 4500.0f; ++k) {
        float odd = (k % 2) ? 1.0f : 0.35f;
        float level = odd / float(k * k) * 2.0f;
        // The formula would give the fundamental 2.0; it is set to 1.0 to keep the upper partials
        // audible beside it.
        if (k == 1) level = 1.0f;
        parts.push_back({k, level * 1.6f, level, 0.12f});
    }
    Tone t = additive_tone(period, rate, parts, 0.12f, 60);
    // A little breath at the start of each note.
    Rng rng(0x1EAD);
    Biquad bp = biquad_bandpass(float(rate), 2200, 0.8f);
    // Noise goes into the attack only, since in the loop it would repeat audibly. It reaches zero
    // at 0.08 s, before the loop starts at 2688 samples, about 0.122 s.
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

// The first three partials carry on into the loop and the rest die away. Partials 14, 15 and 17
// last 0.08 s or less and give the strike; the envelope then supplies the long decay that a loop
// cannot have.
XmInstrument inst_epiano() {
    const int rate = 22050, period = 84;
    std::vector<Partial> parts = {
        {1, 1.0f, 0.8f, 0.8f},  {2, 0.55f, 0.18f, 0.5f}, {3, 0.3f, 0.05f, 0.3f},
        {4, 0.18f, 0.0f, 0.25f}, {5, 0.1f, 0.0f, 0.2f},  {6, 0.06f, 0.0f, 0.15f},
        {14, 0.22f, 0.0f, 0.08f}, {15, 0.1f, 0.0f, 0.06f}, {17, 0.06f, 0.0f, 0.05f},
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
    // The slowest partial is still at about 5% after 1.6 s, so the tail needs the edge fade below
    // to end quietly.
    Wave w = make_wave(rate, 1.6f);
    struct P { float ratio, level, tau; };
    static const P parts[] = {{1.0f, 1.0f, 0.55f}, {2.76f, 0.35f, 0.18f}, {5.40f, 0.15f, 0.07f},
                              {8.93f, 0.06f, 0.04f}, {2.0f, 0.08f, 0.3f}};
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = float(i) / rate;
        float v = 0;
        for (const P& p : parts) v += p.level * std::sin(2 * kPi * f * p.ratio * t) * std::exp(-t / p.tau);
        // A 1 ms ramp softens the onset.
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
    // 200 and 201 share no factor, so both voices come round together only after 40200 samples:
    // 201 periods of one and 200 of the other, about 1.8 s. Changing either period changes the
    // loop length.
    const int loop = p1 * p2;
    std::vector<float> s(size_t(loop), 0.0f);
    for (int k = 1; k * (float(rate) / p1) < 3000.0f; ++k) {
        float level = std::exp(-float(k) / 5.0f) / float(k);
        for (int i = 0; i < loop; ++i) {
            s[size_t(i)] += level * std::sin(2 * kPi * k * float(i % p1) / p1);
            // The phase offset keeps the two voices from starting in step, which would put a peak
            // at the loop start.
            s[size_t(i)] += level * std::sin(2 * kPi * k * float(i % p2) / p2 + 1.0f);
        }
    }
    XmInstrument in;
    in.name = "pad";
    in.data = to_pcm(s, 0.85f);
    in.loop_start = 0;
    in.loop_length = loop;
    // Tuned to the mean period of 200.5 samples, about 110 Hz, midway between the voices.
    xm_tune(in, rate, note_of(double(rate) / (0.5 * (p1 + p2))));
    in.envelope = {{0, 0}, {20, 44}, {48, 56}, {80, 52}};
    in.sustain_point = 3;
    in.fadeout = 1000;
    return in;
}

// Uses additive_tone for its decaying attack alone: every partial falls to zero within 1.1 s, and
// the loop part is thrown away.
XmInstrument inst_harp() {
    const int rate = 22050, period = 84;
    std::vector<Partial> parts;
    for (int k = 1; k <= 14; ++k) {
        // The sine term varies the harmonic levels unevenly, and fabs keeps them positive where it
        // dips below -0.2.
        float level = (k == 1 ? 1.0f : 0.9f / float(k)) * std::fabs(std::sin(kPi * k * 0.18f) + 0.2f);
        parts.push_back({k, level, 0.0f, 1.1f / std::pow(float(k), 0.6f)});
    }
    Tone t = additive_tone(period, rate, parts, 1.1f, 1);
    t.loop_length = 0;  // rings out and stops
    // Cuts at the old loop start, 24276 samples or just over 1.1 s, where all partials are already
    // silent, so the cut makes no click.
    t.s.resize(size_t(t.loop_start));
    for (size_t i = 0; i < t.s.size(); ++i)
        t.s[i] *= std::min(1.0f, float(i) / (0.002f * rate));
    XmInstrument in = from_tone("harp", t, rate, period, 0.9f);
    // from_tone copied the old loop start, which now equals the data length; it is cleared to
    // match the zero loop length.
    in.loop_start = 0;
    return in;
}

XmInstrument inst_kick() {
    const int rate = 22050;
    Wave w = make_wave(rate, 0.4f);
    float ph = 0;
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = float(i) / rate;
        // Phase is summed in cycles because the pitch moves, from 158 Hz down towards 48 Hz. Using
        // frequency times t instead would bend the sweep wrongly.
        ph += (48 + 110 * std::exp(-t / 0.03f)) / rate;
        float click = t < 0.004f ? (1 - t / 0.004f) * std::sin(2 * kPi * 1800 * t) * 0.3f : 0.0f;
        // The decay sits inside tanh, so the loud start is driven into saturation and the quiet
        // tail stays close to a plain sine.
        w.s[i] = std::tanh(1.6f * std::sin(2 * kPi * ph) * std::exp(-t / 0.13f)) + click;
    }
    return one_shot("kick", w, 0.95f);
}

// Two tones at 190 and 340 Hz give the drum body; band-passed noise decays more slowly, so the
// wires outlast it.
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

// Two short tones about an octave apart, plus a noise tick that decays in 6 ms.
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

// Shared source of the hats: noise mixed with six square waves at unrelated pitches, high-passed
// and decayed with time constant `tau`. `seconds` should be several times `tau` so that little is
// left at the end.
static Wave metal_noise(float seconds, float tau, uint32_t seed) {
    const int rate = 44100;
    Wave w = make_wave(rate, seconds);
    Rng rng(seed);
    Biquad hp = biquad_highpass(float(rate), 6500, 0.7f);
    // A second filter in series steepens the cut below 6500 Hz. Each keeps its own state, so one
    // object cannot serve both stages.
    Biquad hp2 = biquad_highpass(float(rate), 6500, 0.7f);
    static const float ratios[] = {2.0f, 3.0f, 4.16f, 5.43f, 6.79f, 8.21f};
    float ph[6] = {0};
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = float(i) / rate;
        float ring = 0;
        for (int k = 0; k < 6; ++k) {
            // The squares run from 800 to 3284 Hz, below the cutoff, so it is mainly their upper
            // harmonics that get through.
            ph[k] += 400.0f * ratios[k] / rate;
            ring += std::sin(2 * kPi * ph[k]) > 0 ? 1.0f : -1.0f;
        }
        float v = hp2.run(hp.run(rng.bipolar() + 0.12f * ring));
        w.s[i] = v * std::exp(-t / tau) * std::min(1.0f, t / 0.0005f);
    }
    return w;
}

// The closed and open hats share the recipe; the open one decays over 0.14 s instead of 0.025 s
// and needs the longer buffer.
XmInstrument inst_hat() { return one_shot("closed hat", metal_noise(0.12f, 0.025f, 0x4A7), 0.8f); }
XmInstrument inst_open_hat() { return one_shot("open hat", metal_noise(0.5f, 0.14f, 0x0A7), 0.7f); }

XmInstrument inst_shaker() {
    const int rate = 44100;
    Wave w = make_wave(rate, 0.12f);
    Rng rng(0x5EA);
    Biquad bp = biquad_bandpass(float(rate), 7500, 0.9f);
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = float(i) / rate;
        // Beads swing in, hit, and rattle out.
        float env = std::min(1.0f, t / 0.02f) * std::exp(-std::max(0.0f, t - 0.02f) / 0.025f);
        w.s[i] = bp.run(rng.bipolar()) * env;
    }
    return one_shot("shaker", w, 0.8f);
}

// Six fixed tones under high-passed noise. The highest, 7480 Hz, stays below the 11025 Hz limit of
// this sample rate.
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

// --- brighter voices and per-song kits ---------------------------------------

namespace {

// A looping tone of two (or three) detuned saw voices sharing one common
// period, so the chorus beats but the loop never clicks.
std::vector<float> detuned_saws(int rate, const std::vector<int>& periods, float limit_hz, float tilt) {
    // Builds the least common multiple, dividing before multiplying to keep the values small.
    // {200, 201} gives 40200 samples; adding 202 would give 4060200, so choose periods with care.
    // All of them must be above zero.
    long loop = 1;
    for (int p : periods) loop = loop / std::gcd(loop, long(p)) * p;
    std::vector<float> s(size_t(loop), 0.0f);
    for (size_t v = 0; v < periods.size(); ++v) {
        int p = periods[v];
        float f = float(rate) / float(p);
        for (int k = 1; k * f < limit_hz; ++k) {
            // A tilt of 1 is the plain saw slope; larger values darken the tone.
            float level = 1.0f / std::pow(float(k), tilt);
            // The offset grows in step with k, so it shifts a voice in time without changing its
            // wave shape. Voice 0 is not shifted; voice 1 moves by about 42 samples at a period of
            // 201.
            float phase0 = 1.3f * float(v) * float(k);
            for (long i = 0; i < loop; ++i)
                s[size_t(i)] += level * std::sin(2 * kPi * k * float(i % p) / float(p) + phase0);
        }
    }
    return s;
}

// Loops the whole buffer. The caller supplies `freq` because the buffer holds many periods and its
// length does not tell the pitch.
XmInstrument looped(const char* name, const std::vector<float>& s, int rate, double freq, float peak) {
    XmInstrument in;
    in.name = name;
    in.data = to_pcm(s, peak);
    in.loop_start = 0;
    in.loop_length = int(s.size());
    xm_tune(in, rate, note_of(freq));
    return in;
}

// Common kick model: a sine sweeping from top_hz to bottom_hz with a burst of noise on top. The
// buffer lasts three decay times, so about 5% is left for one_shot to fade.
Wave kick_wave(float top_hz, float bottom_hz, float sweep_s, float decay_s, float click, float drive) {
    const int rate = 22050;
    Wave w = make_wave(rate, decay_s * 3.0f);
    Rng rng(0x1C1C);
    Biquad hp = biquad_highpass(float(rate), 2500, 0.7f);
    float ph = 0;
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = float(i) / rate;
        ph += (bottom_hz + (top_hz - bottom_hz) * std::exp(-t / sweep_s)) / rate;
        // Dividing by tanh(drive) keeps the body's peak near 1 whatever the drive, so `click`
        // means the same balance for each kick. drive must not be zero.
        float body = std::tanh(drive * std::sin(2 * kPi * ph) * std::exp(-t / decay_s)) / std::tanh(drive);
        float snap = hp.run(rng.bipolar()) * std::exp(-t / 0.003f) * click;
        w.s[i] = body + snap;
    }
    return w;
}

}  // namespace

// Fourteen partials, the last at 3675 Hz, which an E6 raises to about 18.5 kHz. Those above the
// third start 1.4 times too loud and settle in 0.15 s for a bright attack.
XmInstrument inst_bright_lead() {
    const int rate = 22050, period = 84;  // 262.5 Hz
    std::vector<Partial> parts;
    // Saw-like 1/k spectrum, partials kept low enough for notes up to E6.
    for (int k = 1; k * 262.5f < 3800.0f; ++k) {
        float level = 1.0f / float(k) * (k == 1 ? 1.0f : 0.8f);
        parts.push_back({k, level * (k > 3 ? 1.4f : 1.0f), level, 0.15f});
    }
    Tone t = additive_tone(period, rate, parts, 0.15f, 40);
    XmInstrument in = from_tone("bright lead", t, rate, period, 0.9f);
    in.envelope = {{0, 0}, {3, 64}, {16, 54}, {40, 50}};
    in.sustain_point = 3;
    in.fadeout = 2000;
    in.vibrato_depth = 4;
    in.vibrato_rate = 14;
    in.vibrato_sweep = 60;
    return in;
}

XmInstrument inst_chip_lead() {
    const int rate = 22050, period = 84;
    std::vector<Partial> parts;
    // A 25 % pulse: every fourth harmonic missing, a hollow and bright voice.
    for (int k = 1; k * 262.5f < 3800.0f; ++k) {
        // The levels are those of a pulse high for a quarter of its period: 0.71, 0.5, 0.24, then
        // practically 0 at k = 4.
        float level = std::fabs(std::sin(kPi * k * 0.25f)) / float(k);
        parts.push_back({k, level * 1.3f, level, 0.05f});
    }
    // The attack is slightly longer than the 0.05 s settling time, so the loop holds steady
    // levels.
    Tone t = additive_tone(period, rate, parts, 0.06f, 40);
    XmInstrument in = from_tone("chip lead", t, rate, period, 0.85f);
    in.envelope = {{0, 64}, {4, 58}, {20, 54}, {60, 50}};
    in.sustain_point = 3;
    in.fadeout = 3000;
    in.vibrato_depth = 2;
    in.vibrato_rate = 16;
    in.vibrato_sweep = 80;
    return in;
}

XmInstrument inst_brass() {
    const int rate = 22050, period = 84;
    std::vector<Partial> parts;
    // Upper partials start low and swell in, as a horn's tone opens.
    for (int k = 1; k * 262.5f < 3800.0f; ++k) {
        float level = 1.0f / std::pow(float(k), 0.9f);
        // The first partial starts at 67% of its level, the tenth at about 2%, and all reach full
        // level at 0.09 s, where the attack ends at the earliest.
        parts.push_back({k, level * std::exp(-float(k) / 2.5f), level, 0.09f});
    }
    Tone t = additive_tone(period, rate, parts, 0.09f, 40);
    XmInstrument in = from_tone("brass", t, rate, period, 0.9f);
    in.envelope = {{0, 20}, {3, 64}, {12, 52}, {30, 48}};
    in.sustain_point = 3;
    in.fadeout = 2600;
    in.vibrato_depth = 3;
    in.vibrato_rate = 12;
    in.vibrato_sweep = 90;
    return in;
}

// Rendered at C5, like the bell, and held at a flat envelope, so the decay comes from the sample
// itself.
XmInstrument inst_marimba() {
    const int rate = 44100;
    const float f = 523.25f;
    Wave w = make_wave(rate, 0.8f);
    struct P { float ratio, level, tau; };
    // No partial above four times the note: doubled an octave up it still
    // stays below the output's Nyquist limit.
    static const P parts[] = {{1.0f, 1.0f, 0.3f}, {3.93f, 0.18f, 0.04f}, {2.0f, 0.05f, 0.1f}};
    Rng rng(0x3A4);
    Biquad bp = biquad_bandpass(float(rate), 1500, 1.0f);
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = float(i) / rate;
        // Band-passed noise dying in about 2 ms stands for the mallet's knock.
        float v = bp.run(rng.bipolar()) * std::exp(-t / 0.002f) * 0.15f;
        for (const P& p : parts) v += p.level * std::sin(2 * kPi * f * p.ratio * t) * std::exp(-t / p.tau);
        w.s[i] = v * std::min(1.0f, t / 0.002f);
    }
    fade_edges(w, 0.1f, 30.0f);
    XmInstrument in;
    in.name = "marimba";
    in.data = to_pcm(w.s, 0.9f);
    xm_tune(in, rate, note_of(f));
    in.envelope = {{0, 64}, {1, 64}};
    in.sustain_point = 1;
    in.fadeout = 2500;
    return in;
}

// At 44100 Hz the periods of 200 and 201 sound near 220 Hz, an octave above inst_pad, and the
// 40200-sample loop lasts about 0.9 s.
XmInstrument inst_bright_pad() {
    const int rate = 44100;
    std::vector<float> s = detuned_saws(rate, {200, 201}, 5200.0f, 1.15f);
    // 200.5 is the mean of the two periods above; change them together.
    XmInstrument in = looped("bright pad", s, rate, double(rate) / 200.5, 0.85f);
    in.envelope = {{0, 0}, {14, 50}, {40, 60}, {80, 54}};
    in.sustain_point = 3;
    in.fadeout = 1200;
    return in;
}

// The same pair of voices as the bright pad, but with a steeper tilt, fewer partials and a slower
// swell.
XmInstrument inst_warm_pad() {
    const int rate = 44100;
    std::vector<float> s = detuned_saws(rate, {200, 201}, 4600.0f, 1.3f);
    XmInstrument in = looped("warm pad", s, rate, double(rate) / 200.5, 0.85f);
    in.envelope = {{0, 0}, {24, 46}, {56, 56}, {90, 52}};
    in.sustain_point = 3;
    in.fadeout = 900;
    return in;
}

// Levels fall with the square of k, so this starts duller than the pluck bass; from the fourth
// partial up nothing reaches the loop.
XmInstrument inst_round_bass() {
    const int rate = 22050, period = 256;
    std::vector<Partial> parts;
    for (int k = 1; k <= 12; ++k) {
        float start = 0.7f / float(k * k) + (k == 1 ? 0.3f : 0.0f);
        float steady = k == 1 ? 0.8f : k == 2 ? 0.16f : k == 3 ? 0.05f : 0.0f;
        parts.push_back({k, start, steady, 0.3f / std::sqrt(float(k))});
    }
    XmInstrument in = from_tone("round bass", additive_tone(period, rate, parts, 0.3f, 16), rate, period, 0.9f);
    in.envelope = {{0, 64}, {10, 56}, {60, 44}, {200, 34}};
    in.sustain_point = 3;
    in.fadeout = 3000;
    return in;
}

XmInstrument inst_bounce_bass() {
    const int rate = 22050, period = 256;
    std::vector<Partial> parts;
    for (int k = 1; k * 86.1f < 3000.0f; ++k) {
        // Even harmonics get a quarter of the odd ones' weight, which leans the tone towards a
        // square wave.
        float sq = (k % 2) ? 1.0f / float(k) : 0.25f / float(k);
        // The first six partials drop to half their starting level and hold; the rest, up to the
        // 34th, fade out before the loop.
        parts.push_back({k, sq * 1.2f, k <= 6 ? sq * 0.6f : 0.0f, 0.2f / std::sqrt(float(k))});
    }
    XmInstrument in = from_tone("bounce bass", additive_tone(period, rate, parts, 0.2f, 16), rate, period, 0.9f);
    in.envelope = {{0, 64}, {4, 54}, {20, 46}, {80, 40}};
    in.sustain_point = 3;
    // The largest fadeout among these instruments, so released notes stop quickest here.
    in.fadeout = 5000;
    return in;
}

// The three kicks differ only in kick_wave settings: punch has the strongest click and drive, soft
// almost no click, and tight the highest sweep and shortest decay.
XmInstrument inst_punch_kick() { return one_shot("punch kick", kick_wave(190, 52, 0.025f, 0.11f, 0.5f, 1.8f), 0.95f); }
XmInstrument inst_soft_kick() { return one_shot("soft kick", kick_wave(110, 45, 0.04f, 0.15f, 0.05f, 1.1f), 0.95f); }
XmInstrument inst_tight_kick() { return one_shot("tight kick", kick_wave(240, 60, 0.015f, 0.07f, 0.35f, 1.5f), 0.95f); }

XmInstrument inst_bright_snare() {
    const int rate = 44100;
    Wave w = make_wave(rate, 0.35f);
    Rng rng(0x5B5B);
    Biquad bp = biquad_bandpass(float(rate), 5000, 0.6f);
    Biquad hp = biquad_highpass(float(rate), 7000, 0.7f);
    float p1 = 0;
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = float(i) / rate;
        // The pitch drops from 260 to 200 Hz within a few hundredths of a second.
        p1 += (200 + 60 * std::exp(-t / 0.01f)) / float(rate);
        float body = std::sin(2 * kPi * p1) * std::exp(-t / 0.04f);
        // Drawn once per sample and fed to both filters, so they shape one noise signal rather
        // than mixing two.
        float n = rng.bipolar();
        float wires = (bp.run(n) * 1.4f + hp.run(n) * 0.8f) * std::exp(-t / 0.11f);
        w.s[i] = (0.6f * body + wires) * std::min(1.0f, t / 0.0005f);
    }
    return one_shot("bright snare", w, 0.9f);
}

XmInstrument inst_clap() {
    const int rate = 44100;
    Wave w = make_wave(rate, 0.35f);
    Rng rng(0xC1A9);
    Biquad bp = biquad_bandpass(float(rate), 1400, 0.9f);
    Biquad hp = biquad_highpass(float(rate), 5000, 0.7f);
    // A few hands a few milliseconds apart, then the room.
    static const float hits[] = {0.0f, 0.009f, 0.017f, 0.028f};
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = float(i) / rate;
        float env = 0;
        // Taking the maximum instead of the sum stops overlapping hits from piling up: at 9 ms the
        // first hit is down to 0.22 and the second sets the level at 1.
        for (float h : hits)
            if (t >= h) env = std::max(env, std::exp(-(t - h) / 0.006f));
        // The comparison counts as 0 or 1 and switches the room tail on at the last hit, 28 ms in;
        // before that it adds nothing.
        env += 0.35f * std::exp(-std::max(0.0f, t - 0.028f) / 0.07f) * (t >= 0.028f);
        float n = rng.bipolar();
        w.s[i] = (bp.run(n) * 1.6f + hp.run(n) * 0.5f) * env;
    }
    return one_shot("clap", w, 0.9f);
}

XmInstrument inst_tambourine() {
    const int rate = 44100;
    Wave w = make_wave(rate, 0.25f);
    Rng rng(0x7A3B);
    Biquad hp = biquad_highpass(float(rate), 7500, 0.8f);
    // The top jingle, 11200 Hz, would alias at 22050 Hz, so this needs the 44100 Hz rate.
    static const float jingles[] = {6900, 8300, 9700, 11200};
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = float(i) / rate;
        float ring = 0;
        for (float f : jingles) ring += std::sin(2 * kPi * f * t);
        float env = std::min(1.0f, t / 0.004f) * std::exp(-t / 0.05f);
        w.s[i] = (hp.run(rng.bipolar()) + 0.15f * ring) * env;
    }
    return one_shot("tambourine", w, 0.8f);
}

// Slightly shorter than the closed hat, with its own seed so the noise differs.
XmInstrument inst_bright_hat() { return one_shot("bright hat", metal_noise(0.1f, 0.02f, 0xB4A7), 0.85f); }

XmInstrument inst_ride() {
    const int rate = 44100;
    Wave w = make_wave(rate, 0.9f);
    Rng rng(0x41DE);
    Biquad hp = biquad_highpass(float(rate), 6000, 0.7f);
    static const float partials[] = {3520, 5130, 6890, 8210};
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = float(i) / rate;
        float ring = 0;
        for (float f : partials) ring += std::sin(2 * kPi * f * t);
        // The noise of the stick fades in about 0.05 s while the tones ring on for 0.3 s; the
        // factor 0.25 keeps the four tones' sum within 1.
        w.s[i] = (0.25f * ring * std::exp(-t / 0.3f) + hp.run(rng.bipolar()) * std::exp(-t / 0.05f)) *
                 std::min(1.0f, t / 0.0005f);
    }
    return one_shot("ride", w, 0.7f);
}
