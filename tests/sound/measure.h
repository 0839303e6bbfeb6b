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
