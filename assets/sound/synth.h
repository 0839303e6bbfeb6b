// Small offline synthesis kit for the effects and the module instruments.
// Everything is deterministic: the same build always makes the same bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Wave {
    int rate = 11025;
    std::vector<float> s;
};

// xorshift32: tiny, fast and the same on every machine.
struct Rng {
    uint32_t state;
    explicit Rng(uint32_t seed) : state(seed ? seed : 1u) {}
    uint32_t next();
    float uniform();   // [0, 1)
    float bipolar();   // [-1, 1)
};

// Direct-form-I biquad (RBJ cookbook shapes).
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    float run(float x);
};
Biquad biquad_lowpass(float rate, float freq, float q);
Biquad biquad_highpass(float rate, float freq, float q);
Biquad biquad_bandpass(float rate, float freq, float q);  // 0 dB peak gain
// Take new coefficients but keep the filter's memory (for sweeps).
void biquad_retune(Biquad& f, const Biquad& shape);

// One-pole smoother used for noise colouring and gentle low-passes.
struct OnePole {
    float a = 0, y = 0;
    float run(float x) { y += a * (x - y); return y; }
};
OnePole one_pole(float rate, float cutoff);

constexpr float kPi = 3.14159265358979f;

Wave make_wave(int rate, float seconds);
float seconds_of(const Wave& w);

// Linear fade in and out so every sound starts and ends on silence.
void fade_edges(Wave& w, float in_ms, float out_ms);
// Scale so the largest absolute sample equals peak.
void normalize(Wave& w, float peak);
// Remove DC offset with a gentle high-pass (a few Hz).
void remove_dc(Wave& w, float cutoff = 20.0f);
// Trim trailing near-silence (below threshold) but keep tail_ms after it.
void trim_tail(Wave& w, float threshold, float tail_ms);

// 16-bit mono PCM WAV bytes, the format Allegro's load_sample reads.
std::vector<uint8_t> wav_bytes(const Wave& w);
bool write_bytes(const std::string& path, const std::vector<uint8_t>& data);
