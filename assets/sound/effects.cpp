#include "effects.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float R = float(kEffectRate);

float sine(float phase) { return std::sin(2 * kPi * phase); }

// Small Schroeder room: four combs and two all-passes. Gives crowds and
// blasts a space to sit in instead of sounding pasted onto silence.
void add_room(Wave& w, float wet, float decay) {
    static const int comb_len[4] = {347, 419, 463, 521};
    static const int ap_len[2] = {113, 37};
    size_t n = w.s.size();
    std::vector<float> out(n, 0.0f);
    for (int c = 0; c < 4; ++c) {
        std::vector<float> buf(size_t(comb_len[c]), 0.0f);
        size_t p = 0;
        float lp = 0;
        for (size_t i = 0; i < n; ++i) {
            float y = buf[p];
            lp += 0.4f * (y - lp);  // damping: highs die first
            buf[p] = w.s[i] + lp * decay;
            out[i] += y * 0.25f;
            p = (p + 1) % buf.size();
        }
    }
    for (int a = 0; a < 2; ++a) {
        std::vector<float> buf(size_t(ap_len[a]), 0.0f);
        size_t p = 0;
        for (size_t i = 0; i < n; ++i) {
            float d = buf[p];
            float x = out[i];
            buf[p] = x + d * 0.5f;
            out[i] = d - x * 0.5f;
            p = (p + 1) % buf.size();
        }
    }
    for (size_t i = 0; i < n; ++i) w.s[i] += wet * out[i];
}

void finish(Wave& w, float peak, float in_ms, float out_ms) {
    remove_dc(w, 25.0f);
    normalize(w, peak);
    // At least 2 ms each way: still a sharp attack, but no step to click.
    fade_edges(w, std::max(in_ms, 2.0f), std::max(out_ms, 2.0f));
}

Wave cannon_bang() {
    Wave w = make_wave(kEffectRate, 1.2f);
    Rng rng(0xC0FFEE);
    // The crack: a sharp broadband burst, strongest between 1 and 4 kHz,
    // with a few ragged echoes of itself; then a short low body.
    Biquad crack_hp = biquad_highpass(R, 900, 0.7f);
    Biquad crack_lp = biquad_lowpass(R, 4500, 0.7f);
    Biquad ring = biquad_bandpass(R, 2300, 1.2f);
    Biquad thud = biquad_lowpass(R, 180, 0.8f);
    float phase = 0;
    static const float slaps[] = {0.0f, 0.011f, 0.019f, 0.034f};
    static const float slap_level[] = {1.0f, 0.55f, 0.4f, 0.25f};
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = i / R;
        float n = rng.bipolar();
        float burst = 0;
        for (int k = 0; k < 4; ++k)
            if (t >= slaps[k]) burst += slap_level[k] * std::exp(-(t - slaps[k]) / 0.012f);
        float crackle = burst + 0.18f * std::exp(-t / 0.09f);
        float crack = crack_lp.run(crack_hp.run(n)) * crackle * 2.2f + ring.run(n) * crackle * 1.2f;
        // The body: a drop from 130 to 55 Hz that is gone within a fifth of a second.
        float f = 55 + 75 * std::exp(-t / 0.03f);
        phase += f / R;
        float body = (sine(phase) + 0.6f * thud.run(n)) * std::exp(-t / 0.07f) * std::min(1.0f, t / 0.002f);
        w.s[i] = std::tanh(1.3f * (crack + 0.45f * body));
    }
    add_room(w, 0.3f, 0.65f);
    finish(w, 0.95f, 0.5f, 150.0f);
    return w;
}

Wave cash_register() {
    Wave w = make_wave(kEffectRate, 1.25f);
    Rng rng(0xCA5B);
    Biquad clack_a = biquad_bandpass(R, 1700, 1.2f);
    Biquad clack_b = biquad_bandpass(R, 2600, 1.5f);
    Biquad rattle = biquad_bandpass(R, 1200, 0.8f);
    // Bell partials (ratio to 2093 Hz, level, decay seconds).
    struct Partial { float f, a, tau; };
    static const Partial bell[] = {
        {2093.0f, 1.00f, 0.55f}, {2096.5f, 0.55f, 0.50f}, {3160.0f, 0.40f, 0.30f},
        {4460.0f, 0.25f, 0.16f}, {1046.5f, 0.15f, 0.60f}, {5020.0f, 0.10f, 0.08f}};
    const float bell_at = 0.13f;
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = i / R;
        float n = rng.bipolar();
        float v = 0;
        // Two key clacks and the drawer's ratchet.
        if (t < 0.05f) v += clack_a.run(n) * std::exp(-t / 0.008f) * 2.5f;
        else clack_a.run(0);
        float t2 = t - 0.075f;
        if (t2 >= 0 && t2 < 0.05f) v += clack_b.run(n) * std::exp(-t2 / 0.007f) * 2.2f;
        float tr = t - 0.02f;
        if (tr >= 0 && tr < 0.11f) {
            float teeth = std::pow(std::fabs(sine(tr * 38.0f)), 8.0f);
            v += rattle.run(n) * teeth * 0.9f;
        }
        float tb = t - bell_at;
        if (tb >= 0) {
            float attack = std::min(1.0f, tb / 0.002f);
            for (const Partial& p : bell)
                v += p.a * sine(p.f * tb) * std::exp(-tb / p.tau) * attack * 0.55f;
        }
        w.s[i] = v;
    }
    add_room(w, 0.12f, 0.6f);
    finish(w, 0.9f, 1.0f, 60.0f);
    return w;
}

// One human voice: a glottal pulse train with a little jitter and shimmer,
// breath noise, and four formant resonances for the vowel. Pitch and
// loudness follow the curves the caller passes.
struct Voice {
    float phase = 0;
    Biquad f1, f2, f3, f4;
    float g1, g2, g3, g4;
    float drift = 0, wobble = 0;   // slow random pitch and level movement
    float prev_pulse = 0;
};

void voice_formants(Voice& v, float F1, float F2, float F3) {
    biquad_retune(v.f1, biquad_bandpass(R, F1, 6.0f));
    biquad_retune(v.f2, biquad_bandpass(R, F2, 9.0f));
    biquad_retune(v.f3, biquad_bandpass(R, F3, 14.0f));
    biquad_retune(v.f4, biquad_bandpass(R, std::min(F3 * 1.32f, R * 0.45f), 16.0f));
}

Voice make_voice(float F1, float F2, float F3) {
    Voice v;
    voice_formants(v, F1, F2, F3);
    v.g1 = 1.0f; v.g2 = 0.6f; v.g3 = 0.3f; v.g4 = 0.15f;
    return v;
}

// Rosenberg glottal pulse over one period (phase 0..1): the folds open
// slowly and snap shut; the radiated sound is its slope.
float glottal(float phase) {
    const float open = 0.42f, close = 0.16f;
    if (phase < open) return 0.5f * (1 - std::cos(kPi * phase / open));
    if (phase < open + close) return std::cos(0.5f * kPi * (phase - open) / close);
    return 0.0f;
}

float voice_run(Voice& v, float f0, float breath, Rng& rng) {
    // Jitter and shimmer: slowly wandering pitch (under 1 %) and level.
    v.drift += 0.002f * (rng.bipolar() - v.drift * 0.05f);
    v.wobble += 0.003f * (rng.bipolar() - v.wobble * 0.05f);
    float f = f0 * (1 + 0.004f * v.drift);
    v.phase += f / R;
    v.phase -= std::floor(v.phase);
    float pulse = glottal(v.phase);
    float slope = (pulse - v.prev_pulse) * R / (f * 6.0f);
    v.prev_pulse = pulse;
    float src = slope * (1 + 0.06f * v.wobble) + breath * rng.bipolar();
    return v.f1.run(src) * v.g1 + v.f2.run(src) * v.g2 + v.f3.run(src) * v.g3 + v.f4.run(src) * v.g4;
}

Wave cheer() {
    Wave w = make_wave(kEffectRate, 2.4f);
    Rng rng(0xC4EE5);
    std::vector<float> mix(w.s.size(), 0.0f);
    // A crowd of voices shouting "yeah"/"hey", each with its own pitch arc.
    for (int k = 0; k < 22; ++k) {
        bool high = k % 3 != 0;
        float base = high ? 300 + 140 * rng.uniform() : 150 + 70 * rng.uniform();
        float start = 0.02f + 0.25f * rng.uniform();
        float len = 0.9f + 0.9f * rng.uniform();
        float vib = 4.5f + 2 * rng.uniform();
        float F1 = 650 + 150 * rng.uniform(), F2 = 1500 + 400 * rng.uniform();
        float F3 = 2700 + 300 * rng.uniform();
        float glide = 0.12f + 0.15f * rng.uniform();
        Voice v = make_voice(320, 2200, F3);
        float level = 0.6f + 0.4f * rng.uniform();
        for (size_t i = size_t(start * R); i < mix.size(); ++i) {
            float t = i / R - start;
            if (t > len) break;
            float x = t / len;
            // "Yeah": the vowel opens from "ee" to "a" at the start of the shout.
            float open = std::min(1.0f, t / glide);
            voice_formants(v, 320 + (F1 - 320) * open, 2200 + (F2 - 2200) * open, F3);
            float arc = 1.0f + 0.25f * std::sin(kPi * std::min(1.0f, x * 1.6f)) - 0.15f * x;
            float f0 = base * arc * (1 + 0.012f * std::sin(2 * kPi * vib * t));
            float env = std::min(1.0f, t / 0.06f) * std::pow(1 - x, 0.7f);
            mix[i] += voice_run(v, f0, 0.35f, rng) * env * level;
        }
    }
    // Two whistles riding on top.
    for (int k = 0; k < 2; ++k) {
        float start = 0.25f + 0.5f * k, len = 0.7f;
        float f = 1900 + 300 * k, ph = 0;
        for (size_t i = size_t(start * R); i < mix.size(); ++i) {
            float t = i / R - start;
            if (t > len) break;
            float glide = f * (1 + 0.18f * std::min(1.0f, t / 0.15f) - 0.1f * t);
            ph += glide / R;
            float env = std::min(1.0f, t / 0.03f) * std::min(1.0f, (len - t) / 0.1f);
            mix[i] += 0.2f * sine(ph) * env;
        }
    }
    // Murmur of the rest of the crowd.
    Biquad band = biquad_bandpass(R, 900, 0.6f);
    for (size_t i = 0; i < mix.size(); ++i) {
        float t = i / R;
        float env = std::min(1.0f, t / 0.2f) * std::max(0.0f, 1 - t / 2.4f);
        mix[i] += band.run(rng.bipolar()) * env * 0.8f;
    }
    w.s = mix;
    add_room(w, 0.3f, 0.75f);
    finish(w, 0.9f, 5.0f, 150.0f);
    return w;
}

Wave aaaah() {
    Wave w = make_wave(kEffectRate, 1.6f);
    Rng rng(0xAAAA);
    // A satisfied "aaah": one clear voice leads, two more join a moment
    // later; each opens on the vowel, lifts a little, then sighs down into
    // breath. Vibrato grows in after the onset, as a singer's does.
    struct Singer { float f0, start, level, vib_rate, F1, F2, F3; };
    static const Singer singers[] = {
        {245, 0.00f, 1.0f, 5.4f, 850, 1250, 2750},
        {182, 0.05f, 0.45f, 5.0f, 800, 1180, 2600},
        {128, 0.09f, 0.4f, 4.7f, 720, 1100, 2450},
    };
    std::vector<float> mix(w.s.size(), 0.0f);
    const float len = 1.45f;
    for (const Singer& sg : singers) {
        Voice v = make_voice(sg.F1, sg.F2, sg.F3);
        Biquad air = biquad_highpass(R, 1800, 0.7f);
        for (size_t i = size_t(sg.start * R); i < mix.size(); ++i) {
            float t = i / R - sg.start;
            if (t > len) break;
            float x = t / len;
            float contour = t < 0.2f ? 1.0f + 0.05f * (t / 0.2f)
                                     : 1.05f - 0.3f * std::pow((t - 0.2f) / (len - 0.2f), 1.4f);
            float depth = 0.018f * std::min(1.0f, std::max(0.0f, t - 0.15f) / 0.35f);
            float f0 = sg.f0 * contour * (1 + depth * std::sin(2 * kPi * sg.vib_rate * t));
            float env = std::min(1.0f, t / 0.07f) * std::pow(std::max(0.0f, 1 - x), 0.6f);
            // Breath: present throughout, taking over as the sigh runs out.
            float breath = 0.05f + 0.3f * x * x;
            float voiced = voice_run(v, f0, breath, rng) * (1.0f - 0.5f * x * x);
            float hiss = air.run(rng.bipolar()) * (0.02f + 0.08f * x) * (x < 0.95f ? 1.0f : (1 - x) * 20);
            mix[i] += (voiced + hiss) * env * sg.level;
        }
    }
    w.s = mix;
    add_room(w, 0.18f, 0.6f);
    finish(w, 0.9f, 4.0f, 150.0f);
    return w;
}

Wave down_drain() {
    Wave w = make_wave(kEffectRate, 1.9f);
    Rng rng(0xD4A1);
    std::vector<float> mix(w.s.size(), 0.0f);
    // Bubbles: short sine chirps that rise as they burst, getting lower and
    // lumpier as the water level falls; grouped into glugs.
    float t = 0.0f;
    while (t < 1.55f) {
        float glug = 0.5f + 0.5f * std::sin(2 * kPi * 7.0f * t);
        float f0 = (700 - 260 * t / 1.55f) * (0.7f + 0.6f * rng.uniform());
        float tau = 0.012f + 0.025f * rng.uniform();
        float amp = (0.3f + 0.7f * glug) * (0.5f + 0.5f * rng.uniform());
        float ph = 0;
        size_t s0 = size_t(t * R);
        for (size_t i = s0; i < mix.size(); ++i) {
            float u = (i - s0) / R;
            if (u > tau * 5) break;
            ph += f0 * (1 + 0.35f * std::min(u / tau, 2.0f)) / R;
            mix[i] += amp * sine(ph) * std::exp(-u / tau) * std::min(1.0f, u / 0.001f);
        }
        t += 0.012f + 0.05f * rng.uniform() * (1.2f - glug);
    }
    // Swirling water: band noise sweeping down, pulsing like a vortex.
    Biquad swirl = biquad_bandpass(R, 1000, 2.0f);
    Biquad slurp = biquad_bandpass(R, 400, 5.0f);
    for (size_t i = 0; i < mix.size(); ++i) {
        float u = i / R;
        float centre = 1300 - 700 * std::min(1.0f, u / 1.5f);
        biquad_retune(swirl, biquad_bandpass(R, centre, 2.0f));
        float pulse = 0.6f + 0.4f * std::sin(2 * kPi * 6.5f * u);
        float env = std::min(1.0f, u / 0.05f) * std::max(0.0f, 1 - u / 1.7f);
        float n = rng.bipolar();
        mix[i] += swirl.run(n) * pulse * env * 0.9f;
        // The last gulp of air: a quick upward slurp.
        float us = u - 1.45f;
        if (us >= 0 && us < 0.4f) {
            biquad_retune(slurp, biquad_bandpass(R, 300 + 1500 * (us / 0.4f), 6.0f));
            mix[i] += slurp.run(n) * std::sin(kPi * us / 0.4f) * 2.5f;
        }
    }
    w.s = mix;
    add_room(w, 0.2f, 0.5f);
    finish(w, 0.9f, 5.0f, 120.0f);
    return w;
}

Wave low_ping() {
    Wave w = make_wave(kEffectRate, 0.75f);
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = i / R;
        float f = 294.0f * (1 - 0.015f * std::min(1.0f, t / 0.2f));  // settles slightly flat
        float env = std::min(1.0f, t / 0.003f) * std::exp(-t / 0.17f);
        w.s[i] = env * (sine(f * t) + 0.18f * sine(2 * f * t) * std::exp(-t / 0.05f) +
                        0.05f * sine(3.01f * f * t));
    }
    finish(w, 0.85f, 1.0f, 80.0f);
    return w;
}

Wave hihat() {
    Wave w = make_wave(kEffectRate, 0.13f);
    Rng rng(0x4A7);
    Biquad hp = biquad_highpass(R, 3000, 0.7f);
    Biquad hp2 = biquad_highpass(R, 3000, 0.7f);
    static const float metal[] = {3310, 3870, 4420, 4930, 5230};
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = i / R;
        float ring = 0;
        for (float f : metal) ring += (sine(f * t) > 0 ? 1.0f : -1.0f);
        float v = hp2.run(hp.run(rng.bipolar() + 0.15f * ring));
        w.s[i] = v * std::exp(-t / 0.022f) * std::min(1.0f, t / 0.0008f);
    }
    finish(w, 0.8f, 0.3f, 20.0f);
    return w;
}

Wave cork() {
    Wave w = make_wave(kEffectRate, 0.3f);
    Rng rng(0xC0C);
    Biquad click = biquad_bandpass(R, 2200, 1.0f);
    Biquad hiss = biquad_highpass(R, 2500, 0.7f);
    float ph = 0;
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = i / R;
        // The hollow "pop": a resonance that jumps up as the cork leaves.
        float f = 380 + 620 * (1 - std::exp(-t / 0.008f));
        ph += f / R;
        float pop = sine(ph) * std::min(1.0f, t / 0.0015f) * std::exp(-t / 0.028f);
        float n = rng.bipolar();
        float snap = click.run(n) * std::exp(-t / 0.003f) * 1.5f;
        float gas = hiss.run(n) * std::exp(-t / 0.06f) * 0.12f;
        w.s[i] = pop + snap + gas;
    }
    finish(w, 0.9f, 0.5f, 40.0f);
    return w;
}

Wave snare() {
    Wave w = make_wave(kEffectRate, 0.32f);
    Rng rng(0x5AE);
    Biquad rattle = biquad_bandpass(R, 3300, 0.6f);
    Biquad crack = biquad_highpass(R, 1200, 0.7f);
    float p1 = 0, p2 = 0;
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = i / R;
        float drop = 1 + 0.3f * std::exp(-t / 0.01f);
        p1 += 185 * drop / R;
        p2 += 332 * drop / R;
        float body = (sine(p1) + 0.6f * sine(p2)) * std::exp(-t / 0.045f);
        float n = rng.bipolar();
        float wires = (rattle.run(n) * 1.3f + crack.run(n) * 0.5f) * std::exp(-t / 0.085f);
        w.s[i] = (0.8f * body + wires) * std::min(1.0f, t / 0.0008f);
    }
    finish(w, 0.9f, 0.3f, 40.0f);
    return w;
}

Wave buzzer() {
    Wave w = make_wave(kEffectRate, 0.85f);
    float ph = 0;
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = i / R;
        ph += 120.0f / R;
        // A narrow pulse: rich odd and even harmonics, the rasp of a buzzer.
        float v = 0;
        for (int k = 1; k * 120.0f < 5200.0f; ++k)
            v += std::sin(kPi * k * 0.3f) / k * std::cos(2 * kPi * k * ph);
        float env = std::min(1.0f, t / 0.006f);
        w.s[i] = std::tanh(1.5f * v) * env;
    }
    // A steady rasp is loud for its peak: kept lower so it never clips over music.
    finish(w, 0.5f, 3.0f, 40.0f);
    return w;
}

Wave applause() {
    Wave w = make_wave(kEffectRate, 3.0f);
    Rng rng(0xA991);
    std::vector<float> mix(w.s.size(), 0.0f);
    // Each of the audience claps at its own rate; the crowd swells then thins.
    for (int person = 0; person < 28; ++person) {
        float rate = 3.5f + 2.5f * rng.uniform();
        float centre = 900 + 1400 * rng.uniform();
        float stop = 1.5f + 1.3f * rng.uniform();
        float level = 0.5f + 0.5f * rng.uniform();
        float t = 0.05f * rng.uniform() + 0.15f * rng.uniform();
        while (t < stop) {
            Biquad bp = biquad_bandpass(R, centre * (0.9f + 0.2f * rng.uniform()), 1.4f);
            float tau = 0.004f + 0.006f * rng.uniform();
            size_t s0 = size_t(t * R);
            for (size_t i = s0; i < mix.size() && i < s0 + size_t(0.06f * R); ++i) {
                float u = (i - s0) / R;
                // A clap is a few quick reflections between the palms.
                float env = std::exp(-u / tau) + 0.5f * (u > 0.003f ? std::exp(-(u - 0.003f) / tau) : 0.0f);
                mix[i] += bp.run(rng.bipolar()) * env * level;
            }
            t += (1.0f / rate) * (0.85f + 0.3f * rng.uniform());
        }
    }
    w.s = mix;
    add_room(w, 0.35f, 0.7f);
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = i / R;
        w.s[i] *= std::min(1.0f, t / 0.15f);
    }
    finish(w, 0.8f, 5.0f, 200.0f);
    return w;
}

Wave ching() {
    Wave w = make_wave(kEffectRate, 0.9f);
    Rng rng(0xC41);
    Biquad tick = biquad_highpass(R, 3500, 0.7f);
    struct Partial { float f, a, tau; };
    static const Partial bell[] = {
        {2637.0f, 1.00f, 0.40f}, {2641.0f, 0.50f, 0.38f}, {3955.0f, 0.45f, 0.26f},
        {4850.0f, 0.30f, 0.15f}, {1318.5f, 0.18f, 0.45f}, {5300.0f, 0.12f, 0.06f}};
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = i / R;
        float v = tick.run(rng.bipolar()) * std::exp(-t / 0.003f) * 0.8f;
        float attack = std::min(1.0f, t / 0.001f);
        for (const Partial& p : bell) v += p.a * sine(p.f * t) * std::exp(-t / p.tau) * attack;
        w.s[i] = v;
    }
    finish(w, 0.85f, 0.3f, 60.0f);
    return w;
}

Wave click_wood() {
    Wave w = make_wave(kEffectRate, 0.09f);
    Rng rng(0xC11C);
    Biquad knock = biquad_bandpass(R, 1400, 2.0f);
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = i / R;
        float v = 0.9f * sine(880 * t) * std::exp(-t / 0.012f) +
                  0.6f * sine(1870 * t) * std::exp(-t / 0.007f) +
                  0.7f * sine(210 * t) * std::exp(-t / 0.018f) +
                  knock.run(rng.bipolar()) * std::exp(-t / 0.004f) * 1.5f;
        w.s[i] = v * std::min(1.0f, t / 0.0006f);
    }
    finish(w, 0.85f, 0.2f, 15.0f);
    return w;
}

Wave click_tick() {
    Wave w = make_wave(kEffectRate, 0.04f);
    Rng rng(0x71C);
    Biquad hp = biquad_highpass(R, 2500, 0.7f);
    for (size_t i = 0; i < w.s.size(); ++i) {
        float t = i / R;
        float v = sine(3400 * t) * std::exp(-t / 0.004f) +
                  hp.run(rng.bipolar()) * std::exp(-t / 0.0015f) * 0.8f;
        w.s[i] = v * std::min(1.0f, t / 0.0004f);
    }
    finish(w, 0.9f, 2.0f, 8.0f);
    return w;
}

}  // namespace

const EffectDef effect_table[] = {
    {"CANONBNG.WAV", cannon_bang}, {"CASHR.WAV", cash_register}, {"CHEER.WAV", cheer},
    {"AAAAH.WAV", aaaah},          {"DWNDRAIN.WAV", down_drain}, {"LOWPING.WAV", low_ping},
    {"HIHAT1.WAV", hihat},         {"CORK.WAV", cork},           {"SNARE2.WAV", snare},
    {"BUZZ.WAV", buzzer},          {"APPLAUSE.WAV", applause},   {"CHING1.WAV", ching},
    {"CLICK1.WAV", click_wood},    {"CLICK2.WAV", click_tick},
};
const int effect_count = int(sizeof(effect_table) / sizeof(effect_table[0]));
