// Small signal measures for checking what the sound files contain.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// RMS of each consecutive window of `window` samples.
std::vector<float> rms_windows(const std::vector<float>& s, size_t begin, size_t end, size_t window);
float rms(const std::vector<float>& s, size_t begin, size_t end);
float peak(const std::vector<float>& s);
// Magnitude-weighted mean frequency, and the strongest frequency, of the
// first `n` samples (a plain DFT: the sounds are short).
float spectral_centroid(const std::vector<float>& s, int rate, size_t n);
float dominant_frequency(const std::vector<float>& s, int rate, size_t n);
// Fundamental by autocorrelation over [begin, end), searched in [fmin, fmax].
float fundamental(const std::vector<float>& s, int rate, size_t begin, size_t end, float fmin, float fmax);
float correlation(const std::vector<float>& a, const std::vector<float>& b);

// Mono samples of a PCM WAV file (channels averaged); empty when unreadable.
struct PcmFile {
    int rate = 0, channels = 0, bits = 0;
    std::vector<float> mono;
};
PcmFile read_wav(const std::string& path);
std::vector<uint8_t> read_file(const std::string& path);

// Power spectrum of `s` averaged over Hann-windowed frames of `frame`
// samples (a power of two); bin k is k * rate / frame Hz.
std::vector<double> power_spectrum(const std::vector<float>& s, size_t frame);
// Power-weighted mean frequency, and the share of power in [lo, hi) Hz.
double spectrum_centroid(const std::vector<double>& power, int rate, size_t frame);
double spectrum_share(const std::vector<double>& power, int rate, size_t frame, double lo, double hi);
// A-weighted level in dB (full-scale sine = -3 dB) of the loudest 300 ms.
double a_weighted_loudest(const std::vector<float>& s, int rate);
