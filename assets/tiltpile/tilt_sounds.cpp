// The four effects, synthesised: short, with soft edges so they never click.
// Rates and pitches allow for the speed each one is played at (the tick at
// double speed, the fanfare at half).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "art.h"
#include "tilt_gen.h"

namespace {

const float TAU = 6.2831853f;

// Deterministic white noise in -1..1.
struct Noise {
    uint32_t state = 12345;
    float next()
    {
        state = state * 1664525u + 1013904223u;
        return ((state >> 8) & 0xffff) / 32768.0f - 1.0f;
    }
};

// Rises over `attack` seconds, falls to zero over the last `release` seconds.
float edges(float t, float length, float attack, float release)
{
    float g = 1;
    if (t < attack)
        g = t / attack;
    if (t > length - release)
        g = std::fmax(0.0f, (length - t) / release);
    return g;
}

// Scales the peak to `peak` so every effect has the same headroom.
void normalise(Sound &s, float peak)
{
    float m = 0;
    for (float v : s.samples)
        m = std::fmax(m, std::fabs(v));
    if (m > 0)
        for (float &v : s.samples)
            v *= peak / m;
}

}  // namespace

// A rounded "plop": a pitch falling from 620 to 190 Hz with a little body.
Sound make_drop_sound()
{
    Sound s{22050, {}};
    const float length = 0.22f;
    int n = (int)(length * s.rate);
    float phase = 0;
    for (int i = 0; i < n; i++) {
        float t = (float)i / s.rate;
        float f = 190 + 430 * std::exp(-t * 22);
        phase += TAU * f / s.rate;
        float body = std::sin(phase) + 0.25f * std::sin(2 * phase) + 0.08f * std::sin(3 * phase);
        s.samples.push_back(body * std::exp(-t * 13) * edges(t, length, 0.003f, 0.03f));
    }
    normalise(s, 0.7f);
    return s;
}

// A crackling puff: noise through a falling band-pass with scattered
// sparks, over a short low thump.
Sound make_burst_sound()
{
    Sound s{22050, {}};
    const float length = 0.5f;
    int n = (int)(length * s.rate);
    Noise noise;
    float low = 0, band = 0, thump = 0;
    for (int i = 0; i < n; i++) {
        float t = (float)i / s.rate;
        // State-variable filter whose centre falls from 3.5 kHz to 600 Hz.
        float centre = 600 + 2900 * std::exp(-t * 9);
        float f = 2 * std::sin(3.14159f * centre / s.rate);
        float in = noise.next();
        low += f * band;
        float high = in - low - 0.6f * band;
        band += f * high;
        float puff = band * std::exp(-t * 7);
        float spark = 0;
        if (noise.next() > 0.985f - 0.02f * std::exp(-t * 6))
            spark = noise.next() * std::exp(-t * 5) * 1.4f;
        thump += TAU * (110 - 60 * t) / s.rate;
        float low_hit = std::sin(thump) * std::exp(-t * 28) * 0.9f;
        s.samples.push_back((puff + spark + low_hit) * edges(t, length, 0.002f, 0.08f));
    }
    normalise(s, 0.7f);
    return s;
}

// A soft wooden tick; at double speed it is a 1.8 kHz knock of 20 ms.
Sound make_tick_sound()
{
    Sound s{22050, {}};
    const float length = 0.04f;
    int n = (int)(length * s.rate);
    for (int i = 0; i < n; i++) {
        float t = (float)i / s.rate;
        float v = std::sin(TAU * 900 * t) + 0.3f * std::sin(TAU * 1370 * t);
        s.samples.push_back(v * std::exp(-t * 120) * edges(t, length, 0.0015f, 0.01f));
    }
    normalise(s, 0.35f);
    return s;
}

// A bright rising arpeggio and chord. Played at half speed, so it is
// written an octave high and twice as fast as it is heard.
Sound make_levelup_sound()
{
    Sound s{44100, {}};
    struct Note {
        float start, length, freq;
    };
    // Heard as C5 E5 G5 then a C-major chord on C6 (written an octave up).
    const Note notes[] = {
        {0.000f, 0.070f, 1046.5f}, {0.055f, 0.070f, 1318.5f}, {0.110f, 0.070f, 1568.0f},
        {0.165f, 0.330f, 2093.0f}, {0.165f, 0.330f, 1568.0f}, {0.165f, 0.330f, 1318.5f},
    };
    const float length = 0.5f;
    int n = (int)(length * s.rate);
    s.samples.assign(n, 0.0f);
    for (const Note &note : notes) {
        int first = (int)(note.start * s.rate), count = (int)(note.length * s.rate);
        for (int i = 0; i < count && first + i < n; i++) {
            float t = (float)i / s.rate;
            float vib = 1 + 0.004f * std::sin(TAU * 11 * t) * std::fmin(1.0f, t * 8);
            float p = TAU * note.freq * vib * t;
            // Odd harmonics with a soft top: a brassy, not buzzy, tone.
            float v = std::sin(p) + 0.33f * std::sin(3 * p) + 0.15f * std::sin(5 * p) +
                      0.2f * std::sin(2 * p);
            float env = edges(t, note.length, 0.004f, note.length > 0.1f ? 0.15f : 0.02f) *
                        (0.75f + 0.25f * std::exp(-t * 30));
            s.samples[first + i] += v * env;
        }
    }
    normalise(s, 0.7f);
    return s;
}

void save_wav(const Sound &s, const std::string &path)
{
    std::vector<unsigned char> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; i++)
            out.push_back((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(v & 0xff);
        out.push_back(v >> 8);
    };
    auto tag = [&](const char *t) { out.insert(out.end(), t, t + 4); };
    uint32_t data = (uint32_t)s.samples.size() * 2;
    tag("RIFF");
    u32(36 + data);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(s.rate);
    u32(s.rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(data);
    for (float v : s.samples) {
        int x = (int)std::lround(v * 32767);
        u16((uint16_t)(int16_t)clampi(x, -32767, 32767));
    }
    write_bytes(path, out.data(), out.size());
}
