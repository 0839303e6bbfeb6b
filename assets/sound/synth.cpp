/*
 * Makes sound as plain float samples and turns it into WAV bytes. A Wave starts silent in
 * make_wave, is filled by the caller, and can then be filtered, faded, trimmed and scaled in place
 * before wav_bytes converts it. Filters and the random generator keep their state in the object,
 * so separate signals need separate filters, and results depend on the order of calls.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Each step is reversible, so a nonzero state can't turn into zero, where the generator would stay
// stuck. The constructor swaps a zero seed for 1 for the same reason.
uint32_t Rng::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Dropping 8 bits leaves 24, which a float holds exactly, so the largest result is
// 16777215/16777216 and 1.0 is not reached.
float Rng::uniform() { return (next() >> 8) * (1.0f / 16777216.0f); }
float Rng::bipolar() { return uniform() * 2.0f - 1.0f; }

float Biquad::run(float x) {
    float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value moves first; the other order would overwrite it.
    x2 = x1; x1 = x;
    y2 = y1; y1 = y;
    return y;
}

static Biquad normalized(float b0, float b1, float b2, float a0, float a1, float a2) {
    Biquad f;
    f.b0 = b0 / a0; f.b1 = b1 / a0; f.b2 = b2 / a0;
    f.a1 = a1 / a0; f.a2 = a2 / a0;
    return f;
}

Biquad biquad_lowpass(float rate, float freq, float q) {
    // The frequency is held just below half the sample rate, where the filter design breaks down.
    float w = 2 * kPi * std::min(freq, rate * 0.49f) / rate;
    float alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return normalized((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad biquad_highpass(float rate, float freq, float q) {
    float w = 2 * kPi * std::min(freq, rate * 0.49f) / rate;
    float alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return normalized((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad biquad_bandpass(float rate, float freq, float q) {
    float w = 2 * kPi * std::min(freq, rate * 0.49f) / rate;
    float alpha = std::sin(w) / (2 * q), c = std::cos(w);
    return normalized(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void biquad_retune(Biquad& f, const Biquad& shape) {
    f.b0 = shape.b0; f.b1 = shape.b1; f.b2 = shape.b2;
    f.a1 = shape.a1; f.a2 = shape.a2;
}

OnePole one_pole(float rate, float cutoff) {
    OnePole p;
    p.a = 1.0f - std::exp(-2 * kPi * cutoff / rate);
    return p;
}

Wave make_wave(int rate, float seconds) {
    Wave w;
    w.rate = rate;
    w.s.assign(static_cast<size_t>(std::max(1.0f, seconds * rate)), 0.0f);
    return w;
}

float seconds_of(const Wave& w) { return float(w.s.size()) / float(w.rate); }

void fade_edges(Wave& w, float in_ms, float out_ms) {
    size_t n = w.s.size();
    // The extra 1 avoids dividing by zero and silences the edge sample even for a 0 ms fade.
    size_t fi = std::min(n, size_t(in_ms * w.rate / 1000.0f) + 1);
    size_t fo = std::min(n, size_t(out_ms * w.rate / 1000.0f) + 1);
    for (size_t i = 0; i < fi; ++i) w.s[i] *= float(i) / float(fi);
    for (size_t i = 0; i < fo; ++i) w.s[n - 1 - i] *= float(i) / float(fo);
}

void normalize(Wave& w, float peak) {
    float m = 0;
    for (float v : w.s) m = std::max(m, std::fabs(v));
    // A silent wave has no peak to scale by, so it is left alone.
    if (m <= 0) return;
    for (float& v : w.s) v *= peak / m;
}

void remove_dc(Wave& w, float cutoff) {
    Biquad hp = biquad_highpass(float(w.rate), cutoff, 0.707f);
    for (float& v : w.s) v = hp.run(v);
}

void trim_tail(Wave& w, float threshold, float tail_ms) {
    size_t last = 0;
    for (size_t i = 0; i < w.s.size(); ++i)
        if (std::fabs(w.s[i]) > threshold) last = i;
    // At 11025 Hz a 20 ms tail keeps 220 samples, counted from the last loud one.
    size_t keep = std::min(w.s.size(), last + size_t(tail_ms * w.rate / 1000.0f));
    w.s.resize(std::max<size_t>(keep, 1));
}

static void put_u16(std::vector<uint8_t>& b, unsigned v) {
    b.push_back(uint8_t(v & 0xff));
    b.push_back(uint8_t((v >> 8) & 0xff));
}

static void put_u32(std::vector<uint8_t>& b, uint32_t v) {
    put_u16(b, v & 0xffff);
    put_u16(b, v >> 16);
}

static void put_tag(std::vector<uint8_t>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

std::vector<uint8_t> wav_bytes(const Wave& w) {
    uint32_t data_size = uint32_t(w.s.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + data_size);
    put_tag(b, "RIFF");
    // RIFF counts what follows this field: 36 header bytes plus the samples.
    put_u32(b, 36 + data_size);
    put_tag(b, "WAVE");
    put_tag(b, "fmt ");
    put_u32(b, 16);
    put_u16(b, 1);                 // PCM
    put_u16(b, 1);                 // mono
    put_u32(b, uint32_t(w.rate));
    put_u32(b, uint32_t(w.rate) * 2);
    put_u16(b, 2);                 // block align
    put_u16(b, 16);                // bits
    put_tag(b, "data");
    put_u32(b, data_size);
    for (float v : w.s) {
        long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        put_u16(b, unsigned(uint16_t(int16_t(q))));
    }
    return b;
}

bool write_bytes(const std::string& path, const std::vector<uint8_t>& data) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose comes first in the expression so that it runs even after a short write. It can also
    // report buffered data that failed to reach the disk.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}
