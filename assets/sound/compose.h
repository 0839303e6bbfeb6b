// Turns a compact written score into an XM module: a melody line with an
// echo, a bass line and pad chords derived from the chord chart, an optional
// arpeggio, and drum patterns, all on the channel layout of roles.h.
#pragma once
#include <vector>

#include "xm.h"

struct DrumStyle {
    const char* kick;   // 16 steps per bar: X loud, x normal, o soft, . rest
    const char* snare;
    const char* hat;    // as above, O = open hat
};

// One pattern of four 4/4 bars, a row per sixteenth note.
struct Section {
    const char* chords;   // 8 half-bar chord names ("Am7", "G/B", "." repeats)
    const char* melody;   // "E5:4 D5:2 r:2 -:4" notes, rests, ties, lengths in rows
    int bass = 0;         // index of the song's bass style, -1 for none
    int drums = 0;        // index of the song's drum style, -1 for none
    int arp = -1;         // index of the song's arpeggio style, -1 for none
    bool pad = true;
    int fill = -1;        // drum style for the last bar, -1 for none
    bool crash = false;   // cymbal on the first beat
    int doubling = 0;     // if not 0: the arpeggio instrument doubles the melody this many semitones away
};

// Where each part sits, 0 (left) .. 255 (right); bass and lead stay central.
struct Panning {
    int echo = 0xD0, pad[3] = {0x24, 0x74, 0xDC}, arp = 0x30, kick = 0x80, snare = 0x6C,
        hat = 0xC8, crash = 0x40, doubling = 0x38;
};

struct SongScore {
    const char* title;
    int bpm = 120;
    bool swing = false;   // long-short sixteenths (speeds 7 and 5)
    // The song's own instruments and kit.
    XmInstrument (*lead)();
    XmInstrument (*arp)();
    XmInstrument (*snare)();
    XmInstrument (*hat)();
    XmInstrument (*bass)();
    XmInstrument (*pad)();
    XmInstrument (*kick)();
    XmInstrument (*open_hat)();
    XmInstrument (*crash)();
    Panning pan;
    // Volumes 0..64 for each part.
    int lead_vol = 48, echo_vol = 18, bass_vol = 52, pad_vol = 26, arp_vol = 30;
    int kick_vol = 56, snare_vol = 44, hat_vol = 26, crash_vol = 36, double_vol = 22;
    int echo_delay = 3;   // rows
    float gain = 1.0f;    // scales every part's volume (capped at 64)
    std::vector<const char*> bass_styles;  // 16 steps: R root, r soft root, 5, O octave,
                                           // 3 third, 7 seventh, A approach, x release
    std::vector<DrumStyle> drum_styles;
    std::vector<const char*> arp_styles;   // 16 steps: digits index the chord tones
    std::vector<Section> sections;
};

XmModule compose(const SongScore& song);
