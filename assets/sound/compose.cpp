/*
 * Turns a written score into a playable XM module by laying every part on one long grid of rows
 * and channels and then cutting that grid into patterns. The parsers turn note, chord and chart
 * text into semitone numbers, and the step loops turn those numbers into cells. Sections are
 * handled in playing order because the pad voicing and the state of the lead carry over from one
 * to the next. Echo, swing, gain and panning then run over the whole grid in that order, each
 * relying on what the earlier passes left in the cells. Malformed score text ends the work with an
 * exception.
 */
#include "compose.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

#include "instruments.h"
#include "roles.h"

namespace {

constexpr int kRows = 64;      // rows per section (four bars)
// A chord lasts this many rows, so a section has 64 / 8 = 8 chord slots, the number parse_chart
// insists on.
constexpr int kHalfBar = 8;

// XM instrument numbers start at 1, with 0 for none. The order must match the m.instruments list
// in compose(), where each one sits at its number minus one.
enum { I_LEAD = 1, I_BASS, I_PAD, I_ARP, I_KICK, I_SNARE, I_HAT, I_OPEN_HAT, I_CRASH };

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// Reads a letter and an optional accidental and moves pos past them, so the caller can go on with
// the octave or the chord suffix.
int pitch_class(const std::string& s, size_t& pos) {
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (pos >= s.size() || s[pos] < 'A' || s[pos] > 'G') fail("bad note name: " + s);
    int pc = base[s[pos] - 'A'];
    ++pos;
    if (pos < s.size() && s[pos] == '#') { ++pc; ++pos; }
    else if (pos < s.size() && s[pos] == 'b') { --pc; ++pos; }
    // Cb arrives here as -1 and B# as 12; the wrap makes them 11 and 0.
    return (pc + 12) % 12;
}

// "C#5" -> XM note (1 = C-0, 49 = C-4).
int parse_note(const std::string& s) {
    size_t pos = 0;
    int pc = pitch_class(s, pos);
    // Exactly one digit must remain after the note name.
    if (pos + 1 != s.size() || s[pos] < '0' || s[pos] > '8') fail("bad octave: " + s);
    int oct = s[pos] - '0';
    // B#/Cb cross the octave line; keep the written octave of the letter.
    if (s[0] == 'C' && pc == 11) --oct;
    // B#4 has pitch class 0, so with the octave raised to 5 it becomes 61, one above B4 at 60.
    if (s[0] == 'B' && pc == 0) ++oct;
    // C#5 gives 1 + 60 + 1 = 62. Octave 8 lands above 96 and Cb0 on 0; set_note rejects both.
    return 1 + oct * 12 + pc;
}

// Root and bass are pitch classes 0..11, while third and seventh are semitones above the root,
// used by the bass steps '3' and '7'.
struct Chord {
    int root = 0, bass = 0;
    std::vector<int> tones;  // intervals above the root, ascending
    int third = 4, seventh = 10;
};

Chord parse_chord(const std::string& s) {
    Chord c;
    size_t pos = 0;
    c.root = pitch_class(s, pos);
    std::string q = s.substr(pos), slash;
    size_t sl = q.find('/');
    // The slash part is cut off before the suffix is compared: "G/B" leaves an empty suffix, a
    // major triad on 7 with bass 11.
    if (sl != std::string::npos) { slash = q.substr(sl + 1); q = q.substr(0, sl); }
    if (q == "") c.tones = {0, 4, 7};
    else if (q == "m") c.tones = {0, 3, 7};
    else if (q == "7") c.tones = {0, 4, 7, 10};
    else if (q == "maj7") c.tones = {0, 4, 7, 11};
    else if (q == "m7") c.tones = {0, 3, 7, 10};
    else if (q == "m6") c.tones = {0, 3, 7, 9};
    else if (q == "6") c.tones = {0, 4, 7, 9};
    else if (q == "sus4") c.tones = {0, 5, 7};
    else if (q == "7sus4") c.tones = {0, 5, 7, 10};
    else if (q == "add9") c.tones = {0, 2, 4, 7};
    else fail("unknown chord: " + s);
    // In add9 the second tone is the ninth folded down to 2, so the third is one place further on.
    // A sus4 chord yields its fourth, 5.
    c.third = c.tones[1] == 2 ? c.tones[2] : c.tones[1];
    // Sixth chords give their sixth, 9, here. Triads and add9, whose last tone is 7, fall back to
    // the minor seventh.
    c.seventh = c.tones.size() == 4 && c.tones[3] >= 9 ? c.tones[3] : 10;
    c.bass = c.root;
    if (!slash.empty()) { size_t p = 0; c.bass = pitch_class(slash, p); }
    return c;
}

std::vector<std::string> words(const char* text) {
    std::vector<std::string> out;
    // A null pointer gives no words, just like empty text.
    std::istringstream in(text ? text : "");
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

std::array<Chord, 8> parse_chart(const char* chart) {
    std::vector<std::string> w = words(chart);
    if (w.size() != 8) fail(std::string("chord chart needs 8 half bars: ") + chart);
    std::array<Chord, 8> out;
    for (size_t i = 0; i < 8; ++i) {
        // A dot copies the slot before it within the same chart, so the first slot must name a
        // chord.
        if (w[i] == ".") {
            if (i == 0) fail("chart starts with a repeat");
            out[i] = out[i - 1];
        } else {
            out[i] = parse_chord(w[i]);
        }
    }
    return out;
}

// Place a pitch class in [lo, lo + 11].
int place(int pc, int lo) { return lo + ((pc + 1 - lo) % 12 + 12) % 12; }

// In the XM volume column 0x10..0x50 sets volume 0..64, so 48 becomes 0x40. A plain 0 means no
// volume command, which differs from 0x10, silence.
uint8_t vol(int v) { return uint8_t(0x10 + std::clamp(v, 0, 64)); }

struct Timeline {
    int rows;
    std::vector<XmCell> cells;
    // Rows past the end wrap to the start: in a song of 128 rows, row 130 is row 2. The row must
    // not be negative.
    XmCell& at(int row, int ch) { return cells[size_t((row % rows) * kSongChannels + ch)]; }
};

// Leaves the effect fields alone; the swing and panning passes fill them later.
void set_note(Timeline& t, int row, int ch, int note, int inst, int v) {
    if (note < 1 || note > 96) fail("note outside the XM range");
    XmCell& c = t.at(row, ch);
    c.note = uint8_t(note);
    c.inst = uint8_t(inst);
    c.vol = vol(v);
}

void key_off(Timeline& t, int row, int ch) {
    XmCell& c = t.at(row, ch);
    c.note = kXmKeyOff;
    c.inst = 0;
    // No volume command, so the gain pass skips this cell.
    c.vol = 0;
}

// Rows on the beat keep the full volume and the rest get 7/8 of it: 48 becomes 42.
int accent(int row, int v) { return row % 4 == 0 ? v : v * 7 / 8; }

// The sounding flag outlives the call, so a rest opening one section can release a note held over
// from the section before.
void write_melody(Timeline& t, int start, const Section& s, const SongScore& song, bool& sounding) {
    int r = 0;
    for (const std::string& tok : words(s.melody)) {
        size_t colon = tok.find(':');
        if (colon == std::string::npos) fail("melody token without length: " + tok);
        std::string name = tok.substr(0, colon);
        int len = std::atoi(tok.c_str() + colon + 1);
        if (len <= 0) fail("bad melody length: " + tok);
        // Checked before anything is written, since a longer token would run into the next
        // section's rows.
        if (r + len > kRows) fail(std::string("melody longer than four bars: ") + s.melody);
        // A rest needs a key off only while a note sounds. The tie "-" writes nothing and just
        // moves on, so the note before it rings longer.
        if (name == "r") {
            if (sounding) key_off(t, start + r, kChMelody);
            sounding = false;
        } else if (name != "-") {
            set_note(t, start + r, kChMelody, parse_note(name), I_LEAD,
                     accent(r, song.lead_vol));
            sounding = true;
        }
        r += len;
    }
    // An empty melody is allowed and writes no key off, leaving the sounding flag as it was.
    if (r != 0 && r != kRows) fail(std::string("melody does not fill four bars: ") + s.melody);
}

// Tries each of the 27 octave placements of three tones and keeps the one that moves least from
// the previous voicing, so the pad glides between chords. From {53, 57, 60} to C it picks {53, 56,
// 61} at cost 2, where {49, 53, 56} would cost 14.
std::array<int, kPadVoices> voice(const Chord& c, const std::array<int, kPadVoices>& prev) {
    std::vector<int> pcs;
    if (c.tones.size() == 4) pcs = {c.tones[1], c.tones[2], c.tones[3]};  // the bass has the root
    else pcs = {c.tones[0], c.tones[1], c.tones[2]};
    const int lo = 42, hi = 68;  // F-3 .. G-5
    std::array<int, kPadVoices> best{};
    int best_cost = 1 << 30;
    for (int o0 = 0; o0 < 3; ++o0)
        for (int o1 = 0; o1 < 3; ++o1)
            for (int o2 = 0; o2 < 3; ++o2) {
                std::array<int, kPadVoices> v = {place((c.root + pcs[0]) % 12, lo) + 12 * o0,
                                                 place((c.root + pcs[1]) % 12, lo) + 12 * o1,
                                                 place((c.root + pcs[2]) % 12, lo) + 12 * o2};
                std::sort(v.begin(), v.end());
                // Drops voicings above the range, wider than 14 semitones or with two voices on
                // one note.
                if (v[2] > hi || v[2] - v[0] > 14 || v[0] == v[1] || v[1] == v[2]) continue;
                int cost = 0;
                for (int i = 0; i < kPadVoices; ++i) cost += std::abs(v[size_t(i)] - prev[size_t(i)]);
                cost += std::abs(v[1] - 57) / 2;  // stay near the middle
                // The strict comparison lets the first voicing found win a tie.
                if (cost < best_cost) { best_cost = cost; best = v; }
            }
    if (best_cost == (1 << 30)) fail("no voicing for chord");
    return best;
}

// Tones are stacked upward from the root without folding, so rising digits in a style give rising
// notes.
std::vector<int> arp_tones(const Chord& c) {
    std::vector<int> out;
    int root = place(c.root, 56);  // G-4 .. F#5
    for (int iv : c.tones) out.push_back(root + iv);
    return out;
}

// Returns 0 for no hit, also for characters it doesn't know. With full at 56, 'x' gives 42 and 'o'
// gives 25.
int drum_level(char ch, int full) {
    switch (ch) {
        case 'X': case 'O': return full;
        case 'x': return full * 3 / 4;
        case 'o': return full * 9 / 20;
        default: return 0;
    }
}

// The step loops index these strings with row % 16, so a shorter one would be read past its end.
void check_steps(const char* steps, const char* what) {
    if (!steps || std::string(steps).size() != 16) fail(std::string(what) + " needs 16 steps");
}

}  // namespace

XmModule compose(const SongScore& song) {
    const int n = int(song.sections.size());
    if (n == 0) fail("song without sections");
    Timeline t{n * kRows, std::vector<XmCell>(size_t(n * kRows * kSongChannels))};

    // Never struck itself; it only gives voice() a place to start from for the first chord.
    std::array<int, kPadVoices> pad_prev = {53, 57, 60};
    bool pad_on = false;
    Chord pad_chord;  // what the pad holds; a new section only restrikes on a change
    bool lead_sounding = true;  // the song's end may still ring into its start
    for (int si = 0; si < n; ++si) {
        const Section& s = song.sections[size_t(si)];
        const int start = si * kRows;
        std::array<Chord, 8> chart = parse_chart(s.chords);
        // The chord after this section (the song wraps) for approach notes.
        const Chord after = parse_chart(song.sections[size_t((si + 1) % n)].chords)[0];
        // Must come before the doubling, which reads the melody cells back from the grid.
        write_melody(t, start, s, song, lead_sounding);
        if (s.doubling) {
            // Let the doubling ring through the melody's rests.
            for (int r = 0; r < kRows; ++r) {
                // Only struck notes are doubled; key offs are passed over.
                const XmCell& m = t.at(start + r, kChMelody);
                if (m.note >= 1 && m.note <= 96)
                    set_note(t, start + r, kChDouble, m.note + s.doubling, I_ARP, accent(r, song.double_vol));
            }
        }
        if (s.crash) set_note(t, start, kChCrash, 49, I_CRASH, song.crash_vol);

        // Pad: strike at the start of the song and at every change of chord.
        if (s.pad) {
            for (int h = 0; h < 8; ++h) {
                const Chord& c = chart[size_t(h)];
                // The bass is not compared, so G to G/B keeps the pad ringing. After a section
                // without pad the chord is struck again even if it is the same.
                bool change = (si == 0 && h == 0) || (h == 0 && !pad_on) || c.tones != pad_chord.tones ||
                              c.root != pad_chord.root;
                if (!change) continue;
                pad_chord = c;
                pad_prev = voice(c, pad_prev);
                for (int v = 0; v < kPadVoices; ++v)
                    set_note(t, start + h * kHalfBar, kChPad + v, pad_prev[size_t(v)], I_PAD, song.pad_vol);
            }
        } else if (pad_on) {
            for (int v = 0; v < kPadVoices; ++v) key_off(t, start, kChPad + v);
        }
        // Updated last, because the branches above need to know whether the previous section had a
        // pad.
        pad_on = s.pad;

        for (int r = 0; r < kRows; ++r) {
            // Row 50 is step 2 of the last bar and falls in half bar 6.
            const int row = start + r, step = r % 16, half = r / kHalfBar;
            const Chord& c = chart[size_t(half)];
            if (s.bass >= 0) {
                const char* style = song.bass_styles.at(size_t(s.bass));
                check_steps(style, "bass style");
                char ch = style[step];
                int root = place(c.bass, 20);  // G-1 .. F#2
                int note = 0, level = song.bass_vol;
                switch (ch) {
                    case 'R': note = root; break;
                    case 'r': note = root; level = level * 2 / 3; break;
                    case '5': note = root + 7; level = level * 7 / 8; break;
                    case 'O': note = root + 12; level = level * 7 / 8; break;
                    // Third and seventh count from the chord's root, not the slash bass, and are
                    // placed at or up to 11 semitones above the bass note.
                    case '3': note = place((c.root + c.third) % 12, root); level = level * 7 / 8; break;
                    case '7': note = place((c.root + c.seventh) % 12, root); level = level * 7 / 8; break;
                    case 'A': {
                        const Chord& next = half < 7 ? chart[size_t(half + 1)] : after;
                        note = place(next.bass, 20) - 1;
                        // The approach is a semitone below the next bass note. Before G that is
                        // 19, under the range, so it moves up an octave to 31.
                        if (note < 20) note += 12;
                        level = level * 3 / 4;
                        break;
                    }
                    case 'x': key_off(t, row, kChBass); break;
                    case '.': break;
                    default: fail("bad bass step");
                }
                // Still 0 after a release or a dot, so the key off just written is not
                // overwritten.
                if (note) set_note(t, row, kChBass, note, I_BASS, level);
            }
            if (s.arp >= 0) {
                const char* style = song.arp_styles.at(size_t(s.arp));
                check_steps(style, "arpeggio style");
                char ch = style[step];
                if (ch >= '0' && ch <= '9') {
                    std::vector<int> tones = arp_tones(c);
                    int i = ch - '0';
                    // Digits past the last tone start again an octave higher: on a C triad, '4' is
                    // the third, 65, plus 12, so 77.
                    int note = tones[size_t(i) % tones.size()] + 12 * (i / int(tones.size()));
                    set_note(t, row, kChArp, note, I_ARP, accent(r, song.arp_vol));
                } else if (ch != '.') {
                    fail("bad arpeggio step");
                }
            }
            // The fill replaces the drum style for rows 48..63 and plays even where the section
            // has no drums.
            int ds = (s.fill >= 0 && r >= 48) ? s.fill : s.drums;
            if (ds >= 0) {
                const DrumStyle& d = song.drum_styles.at(size_t(ds));
                check_steps(d.kick, "kick");
                check_steps(d.snare, "snare");
                check_steps(d.hat, "hat");
                if (int v = drum_level(d.kick[step], song.kick_vol)) set_note(t, row, kChKick, 49, I_KICK, v);
                if (int v = drum_level(d.snare[step], song.snare_vol)) set_note(t, row, kChSnare, 49, I_SNARE, v);
                // Case matters: 'O' is the open hat at full level, 'o' the closed hat played
                // softly.
                char h = d.hat[step];
                if (int v = drum_level(h, song.hat_vol))
                    set_note(t, row, kChHat, 49, h == 'O' ? I_OPEN_HAT : I_HAT, v);
            }
        }
    }

    // The echo repeats the melody a few rows later, quieter and to the left;
    // it wraps round the end so the loop back to the start is seamless.
    for (int row = 0; row < t.rows; ++row) {
        const XmCell& m = t.at(row, kChMelody);
        if (!m.note) continue;
        XmCell& e = t.at(row + song.echo_delay, kChEcho);
        // Key offs are copied too, so the echo stops as the melody does, only later.
        e = m;
        if (m.note != kXmKeyOff)
            e.vol = vol((m.vol - 0x10) * song.echo_vol / std::max(1, song.lead_vol));
    }
    // Swing: alternate long and short rows through the speed command.
    if (song.swing) {
        for (int row = 0; row < t.rows; ++row) {
            XmCell& c = t.at(row, kChHat);
            // Effect F sets the ticks per row. 7 + 5 equals two rows at the normal speed of 6, so
            // swing leaves the tempo unchanged.
            c.fx = 0x0F;
            c.param = row % 2 ? 5 : 7;
        }
    }

    // Runs after the echo, whose level was worked out from unscaled volumes, so gain counts once
    // for each part. At 1.2 a volume of 56 becomes 67 and is capped at 64.
    for (XmCell& c : t.cells)
        if (c.vol >= 0x10) c.vol = vol(int(std::lround(float(c.vol - 0x10) * song.gain)));

    // Spread the parts across the stereo field: every struck note sets its
    // channel's place (the hat channel's speed commands rely on the hat
    // instruments' own panning instead).
    const Panning& pan = song.pan;
    // Indexed by channel number, so the entries must follow the channel order.
    int channel_pan[kSongChannels] = {0x80, pan.echo, 0x80, pan.pad[0], pan.pad[1], pan.pad[2],
                                      pan.arp, pan.kick, pan.snare, pan.hat, pan.crash, pan.doubling};
    for (int row = 0; row < t.rows; ++row)
        for (int ch = 0; ch < kSongChannels; ++ch) {
            XmCell& c = t.at(row, ch);
            // A cell has one effect slot, so those already holding a speed command are left alone.
            if (c.note >= 1 && c.note <= 96 && c.fx == 0) {
                c.fx = 0x08;
                c.param = uint8_t(std::clamp(channel_pan[ch], 0, 255));
            }
        }

    XmModule m;
    m.title = song.title;
    m.channels = kSongChannels;
    // Four rows of 6 ticks make 24 ticks a beat, at which XM's bpm is the true tempo.
    m.speed = 6;
    m.bpm = song.bpm;
    m.instruments = {song.lead(), song.bass(), song.pad(), song.arp(),
                     song.kick(), song.snare(), song.hat(), song.open_hat(), song.crash()};
    m.instruments[I_HAT - 1].panning = uint8_t(pan.hat);
    m.instruments[I_OPEN_HAT - 1].panning = uint8_t(pan.hat);
    // Cut the timeline into patterns, storing repeated ones once.
    for (int si = 0; si < n; ++si) {
        XmPattern p = xm_pattern(kRows, kSongChannels);
        std::copy(t.cells.begin() + si * kRows * kSongChannels,
                  t.cells.begin() + (si + 1) * kRows * kSongChannels, p.cells.begin());
        // Holding the pattern count here means no match was found.
        size_t found = m.patterns.size();
        for (size_t k = 0; k < m.patterns.size(); ++k) {
            const XmPattern& q = m.patterns[k];
            if (std::equal(q.cells.begin(), q.cells.end(), p.cells.begin(), [](const XmCell& a, const XmCell& b) {
                    return a.note == b.note && a.inst == b.inst && a.vol == b.vol && a.fx == b.fx &&
                           a.param == b.param;
                }))
                found = k;
        }
        // Sections A B A store two patterns with order 0, 1, 0. The comparison sees finished
        // cells, so equal sections still differ if another echo spills into them.
        if (found == m.patterns.size()) m.patterns.push_back(p);
        m.order.push_back(uint8_t(found));
    }
    return m;
}
