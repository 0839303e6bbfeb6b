// A small writer of FastTracker-style extended modules (XM 1.04): linear
// frequency table, one 16-bit sample per instrument, packed patterns.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t kXmKeyOff = 97;  // pattern note that releases the instrument

struct XmCell {
    uint8_t note = 0;    // 1..96 (1 = C-0), kXmKeyOff, or 0 for none
    uint8_t inst = 0;    // 1-based instrument, 0 for none
    uint8_t vol = 0;     // volume column: 0x10 + 0..64 sets volume, 0 = none
    uint8_t fx = 0;      // effect type
    uint8_t param = 0;   // effect parameter
};

struct XmPattern {
    int rows = 64;
    int channels = 0;
    std::vector<XmCell> cells;  // rows * channels, row-major
    XmCell& at(int row, int channel) { return cells[size_t(row * channels + channel)]; }
    const XmCell& at(int row, int channel) const { return cells[size_t(row * channels + channel)]; }
};
XmPattern xm_pattern(int rows, int channels);

struct XmEnvelopePoint {
    uint16_t tick;
    uint8_t value;  // 0..64
};

struct XmInstrument {
    std::string name;
    std::vector<int16_t> data;     // the sample, plain (not delta) values
    int loop_start = 0;            // in samples
    int loop_length = 0;           // 0 = no loop
    uint8_t volume = 64;
    uint8_t panning = 128;
    int8_t finetune = 0;
    int8_t relative_note = 0;
    std::vector<XmEnvelopePoint> envelope;  // volume envelope, empty = off
    int sustain_point = -1;                 // index into envelope, -1 = none
    uint16_t fadeout = 0;
    uint8_t vibrato_depth = 0, vibrato_rate = 0, vibrato_sweep = 0;
};

// Tune a sample recorded at `rate` Hz whose pitch is `native_note`
// (XM note, 49 = C-4) so that each pattern note plays at its true pitch.
void xm_tune(XmInstrument& inst, double rate, double native_note);

struct XmModule {
    std::string title;
    int channels = 8;
    int speed = 6;       // ticks per row
    int bpm = 125;
    int restart = 0;     // order index the song loops back to
    std::vector<uint8_t> order;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

std::vector<uint8_t> xm_bytes(const XmModule& m);
