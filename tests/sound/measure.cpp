/*
 * Turns sound samples into single figures that tests can compare with limits: level, pitch,
 * brightness, likeness and loudness. Two spectrum routes exist: a direct DFT over the opening of a
 * sound, for any length, and an FFT over power-of-two frames. A spectrum from power_spectrum must
 * be read with the same frame size and the sound's own rate, since bins carry no frequency
 * themselves. WAV files come in through read_file and are decoded to mono floats around zero.
 */
#include "measure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>

// The window must be at least 1, or the loop would not advance. A remainder shorter than a window
// is dropped: 10 samples in windows of 4 give two values.
std::vector<float> rms_windows(const std::vector<float>& s, size_t begin, size_t end, size_t window) {
    std::vector<float> out;
    end = std::min(end, s.size());
    for (size_t i = begin; i + window <= end; i += window) out.push_back(rms(s, i, i + window));
    return out;
}

float rms(const std::vector<float>& s, size_t begin, size_t end) {
    end = std::min(end, s.size());
    // This also keeps the unsigned end - begin below from wrapping or being zero as a divisor.
    if (end <= begin) return 0;
    double acc = 0;
    for (size_t i = begin; i < end; ++i) acc += double(s[i]) * s[i];
    return float(std::sqrt(acc / double(end - begin)));
}

float peak(const std::vector<float>& s) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    return m;
}

static std::vector<float> magnitudes(const std::vector<float>& s, size_t n) {
    n = std::min(n, s.size());
    std::vector<float> mag(n / 2, 0.0f);
    // Bin 0 stays zero, so a constant offset in the samples can neither win as the strongest
    // frequency nor pull the centroid down.
    for (size_t k = 1; k < n / 2; ++k) {
        std::complex<double> acc = 0;
        std::complex<double> step = std::polar(1.0, -2.0 * M_PI * double(k) / double(n)), w = 1;
        for (size_t i = 0; i < n; ++i) {
            // Hann window keeps one strong partial from smearing the rest.
            double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(n));
            acc += w * (double(s[i]) * hann);
            w *= step;
        }
        mag[k] = float(std::abs(acc));
    }
    return mag;
}

float spectral_centroid(const std::vector<float>& s, int rate, size_t n) {
    // The same clamp as in magnitudes, repeated because bin k means k * rate / n for the length
    // really used: with 1000 samples at 11025 Hz, bin 1 is 11.025 Hz even if 2048 were asked for.
    n = std::min(n, s.size());
    std::vector<float> mag = magnitudes(s, n);
    double num = 0, den = 0;
    for (size_t k = 0; k < mag.size(); ++k) {
        num += double(k) * rate / double(n) * mag[k];
        den += mag[k];
    }
    return den > 0 ? float(num / den) : 0.0f;
}

float dominant_frequency(const std::vector<float>& s, int rate, size_t n) {
    n = std::min(n, s.size());
    std::vector<float> mag = magnitudes(s, n);
    size_t best = size_t(std::max_element(mag.begin(), mag.end()) - mag.begin());
    return float(best) * float(rate) / float(n);
}

float fundamental(const std::vector<float>& s, int rate, size_t begin, size_t end, float fmin, float fmax) {
    end = std::min(end, s.size());
    // Pitch limits become lags, rounded down: at 11025 Hz, 60 to 400 Hz gives lags 183 to 27.
    // Results fall on whole lags only, so near 120 Hz the neighbours are 119.8 (lag 92) and 121.2
    // (lag 91).
    int lag_min = int(rate / fmax), lag_max = int(rate / fmin);
    float best = -1;
    int best_lag = 0;
    for (int lag = lag_min; lag <= lag_max; ++lag) {
        double acc = 0, e1 = 0, e2 = 0;
        // Longer lags leave fewer pairs inside the range; dividing by the energy of both stretches
        // keeps their scores comparable.
        for (size_t i = begin; i + size_t(lag) < end; ++i) {
            acc += double(s[i]) * s[i + size_t(lag)];
            e1 += double(s[i]) * s[i];
            e2 += double(s[i + size_t(lag)]) * s[i + size_t(lag)];
        }
        float r = (e1 > 0 && e2 > 0) ? float(acc / std::sqrt(e1 * e2)) : 0.0f;
        // The strict comparison keeps the shortest lag on a tie, so an equally good match two
        // periods away does not halve the pitch.
        if (r > best) { best = r; best_lag = lag; }
    }
    return best_lag ? float(rate) / float(best_lag) : 0.0f;
}

float correlation(const std::vector<float>& a, const std::vector<float>& b) {
    size_t n = std::min(a.size(), b.size());
    if (n < 2) return 0;
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) { ma += a[i]; mb += b[i]; }
    ma /= double(n); mb /= double(n);
    double num = 0, da = 0, db = 0;
    for (size_t i = 0; i < n; ++i) {
        num += (a[i] - ma) * (b[i] - mb);
        da += (a[i] - ma) * (a[i] - ma);
        db += (b[i] - mb) * (b[i] - mb);
    }
    // With the means removed, neither offset nor positive scale changes the result; a constant
    // input has no spread and gives 0.
    return (da > 0 && db > 0) ? float(num / std::sqrt(da * db)) : 0.0f;
}

std::vector<uint8_t> read_file(const std::string& path) {
    std::vector<uint8_t> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened looks the same to callers as an empty one.
    if (!f) return out;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

// Reads a little-endian number from its highest byte down: 11 2B gives 0x2B, then 0x2B11, which is
// 11025. The caller must make sure the bytes exist.
static uint32_t le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + size_t(i)];
    return v;
}

PcmFile read_wav(const std::string& path) {
    PcmFile out;
    std::vector<uint8_t> b = read_file(path);
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) return out;
    size_t at = 12;
    int format = 0;
    while (at + 8 <= b.size()) {
        size_t len = le(b, at + 4, 4);
        const uint8_t* id = b.data() + at;
        size_t body = at + 8;
        // A chunk claiming more than the file holds is cut to what remains, which keeps the reads
        // below within the buffer.
        if (body + len > b.size()) len = b.size() - body;
        // The format must come before the data: a data chunk met while format is still 0 is passed
        // over.
        if (!std::memcmp(id, "fmt ", 4) && len >= 16) {
            format = int(le(b, body, 2));
            out.channels = int(le(b, body + 2, 2));
            out.rate = int(le(b, body + 4, 4));
            out.bits = int(le(b, body + 14, 2));
        } else if (!std::memcmp(id, "data", 4) && format == 1 && out.channels > 0 &&
                   (out.bits == 8 || out.bits == 16)) {
            size_t frame = size_t(out.channels * out.bits / 8);
            for (size_t f = body; f + frame <= body + len; f += frame) {
                float sum = 0;
                for (int c = 0; c < out.channels; ++c) {
                    size_t p = f + size_t(c * out.bits / 8);
                    // 16-bit samples are signed, 8-bit ones unsigned around 128; both end up in -1
                    // to just under 1.
                    sum += out.bits == 16 ? float(int16_t(le(b, p, 2))) / 32768.0f : (float(b[p]) - 128.0f) / 128.0f;
                }
                out.mono.push_back(sum / float(out.channels));
            }
        }
        // Chunks start at even offsets and the pad byte is not in the length, so a 5-byte body
        // advances 6.
        at = body + len + (len & 1);
    }
    return out;
}

// Works in place and needs a power-of-two length. Entries are first put in bit-reversed order (for
// 8, index 1 swaps with 4 and 3 with 6), then transforms of length 2, 4, 8 and so on are merged.
static void fft(std::vector<std::complex<double>>& a) {
    size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> wl = std::polar(1.0, -2.0 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t j = 0; j < len / 2; ++j) {
                std::complex<double> u = a[i + j], v = a[i + j + len / 2] * w;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

std::vector<double> power_spectrum(const std::vector<float>& s, size_t frame) {
    std::vector<double> power(frame / 2, 0.0);
    std::vector<std::complex<double>> a(frame);
    // Sounds shorter than eight frames overlap theirs by three quarters to get more of them: with
    // 1024, the hop is 256 below 8192 samples.
    size_t hop = s.size() >= 8 * frame ? frame : frame / 4;
    // A sound shorter than one frame still gets a single frame, filled up with zeros.
    for (size_t at = 0; at + frame <= s.size() || (at == 0 && !s.empty()); at += hop) {
        for (size_t i = 0; i < frame; ++i) {
            double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(frame));
            a[i] = at + i < s.size() ? double(s[at + i]) * hann : 0.0;
        }
        fft(a);
        // Frames are summed without dividing by their number; the centroid and share are ratios,
        // so that scale cancels.
        for (size_t k = 0; k < frame / 2; ++k) power[k] += std::norm(a[k]);
        if (at + frame >= s.size()) break;
    }
    return power;
}

double spectrum_centroid(const std::vector<double>& power, int rate, size_t frame) {
    double num = 0, den = 0;
    for (size_t k = 1; k < power.size(); ++k) {
        num += double(k) * rate / double(frame) * power[k];
        den += power[k];
    }
    return den > 0 ? num / den : 0.0;
}

double spectrum_share(const std::vector<double>& power, int rate, size_t frame, double lo, double hi) {
    double in = 0, all = 0;
    for (size_t k = 1; k < power.size(); ++k) {
        double f = double(k) * rate / double(frame);
        all += power[k];
        // The upper limit is excluded, so adjoining bands never count a bin twice.
        if (f >= lo && f < hi) in += power[k];
    }
    return all > 0 ? in / all : 0.0;
}

// IEC 61672 A-weighting as a gain (1 at 1 kHz).
static double a_weight(double f) {
    double f2 = f * f;
    double r = 12194.0 * 12194.0 * f2 * f2 /
               ((f2 + 20.6 * 20.6) * std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) * (f2 + 12194.0 * 12194.0));
    // The factor adds about 2 dB, bringing the gain at 1 kHz to 1.
    return r * 1.2589;
}

double a_weighted_loudest(const std::vector<float>& s, int rate) {
    // At 11025 Hz the window is 3307 samples and the frame 4096, the rest being zeros.
    size_t window = size_t(0.3 * rate), frame = 1;
    while (frame < window) frame <<= 1;
    double best = 0;
    std::vector<std::complex<double>> a(frame);
    for (size_t at = 0; at == 0 || at + window <= s.size(); at += window / 4) {
        for (size_t i = 0; i < frame; ++i) a[i] = i < window && at + i < s.size() ? double(s[at + i]) : 0.0;
        fft(a);
        double e = 0;
        for (size_t k = 1; k < frame / 2; ++k) {
            double g = a_weight(double(k) * rate / double(frame));
            e += std::norm(a[k]) * g * g;
        }
        // Parseval: one-sided spectrum back to mean square over the window.
        best = std::max(best, 2.0 * e / (double(frame) * double(window)));
        if (at + window >= s.size()) break;
    }
    // The tiny term makes silence -200 dB instead of the logarithm of zero.
    return 10.0 * std::log10(best + 1e-20);
}
