/*
 * Describes five tunes as data and turns each into an XmModule. Each function fills a fresh
 * SongScore with a tempo, a voice for each part, channel volumes and sixteen-step rhythm patterns,
 * then lists sections that pair a chord chart with a melody and passes the lot to compose(). The
 * functions share no state, so they can be called in any order. Length holds a score together: a
 * chart of eight half-bar entries spans four bars, or 64 rows, and each written-out melody adds up
 * to the same 64.
 */
#include "songs.h"

#include "compose.h"
#include "instruments.h"

// Melodies are written a bar (16 rows, a row per sixteenth note) per group;
// chord charts give one chord per half bar.

XmModule song_kegway_title() {
    SongScore s;
    s.title = "Rolling Out";
    // The figure belongs to this mix of voices and volumes. Changing either can move the peak, so
    // it then has to be measured again to keep this module level with the others.
    s.gain = 0.955f;  // peaks of every module sit at the same level
    s.bpm = 116;
    // Bright and inviting: a singing saw lead over an airy pad, crisp kit.
    s.lead = inst_bright_lead;
    // Voices are handed over as functions, without parentheses, so nothing is synthesised at this
    // point.
    s.arp = inst_bell;
    s.snare = inst_bright_snare;
    s.hat = inst_bright_hat;
    s.bass = inst_pluck_bass;
    s.pad = inst_bright_pad;
    s.kick = inst_punch_kick;
    s.open_hat = inst_open_hat;
    s.crash = inst_crash;
    // All volumes stay below 64, the top of the tracker volume scale. The echo sits at half the
    // lead, 26 against 52, to keep it behind the tune.
    s.lead_vol = 52; s.echo_vol = 26; s.bass_vol = 46; s.pad_vol = 34; s.arp_vol = 34;
    s.kick_vol = 50; s.snare_vol = 44; s.hat_vol = 36; s.crash_vol = 30; s.double_vol = 30;
    // One character per row, so a pattern must be 16 long to fill a bar. Rows 0, 4, 8 and 12 are
    // the beats: in the first pattern the 5 falls on beat three and the A on row 15, just before
    // the next bar.
    s.bass_styles = {"R.....R.5...O..A", "R.R.5.R.R.R.5.O."};
    // Each style is three lines that run side by side. In the first two styles the middle line has
    // its strong hits on rows 4 and 12, beats two and four; the third style crowds hits into the
    // last beat, like a fill.
    s.drum_styles = {
        {"X.....x.X.......", "....X.......X...", "x.o.x.o.x.o.x.o."},
        {"X.....x.X.x.....", "....X.......X.o.", "xoxoxoxoxoxoxoxO"},
        {"X.......X.....x.", "....X...X.x.XxXX", "x.o.x.o.x......."},
    };
    s.arp_styles = {"0...2...1...3...", "0.2.4.2.1.3.5.3."};
    // Each token is a note, or r for a rest, with its length in rows; the first bar counts
    // 4+2+2+4+2+2 = 16. The compiler joins adjacent literals, so the space before the closing
    // quote matters: without it r:4 and E5:4 would run together.
    const char* a1 = "D5:4 B4:2 D5:2 G5:4 F#5:2 E5:2  D5:6 B4:2 G4:4 r:4 "
                     "E5:4 C5:2 E5:2 A5:4 G5:2 E5:2  F#5:6 E5:2 D5:4 r:4";
    // Bar three splits where its chart does: eight rows on the notes of C, then eight on the notes
    // of D.
    const char* a2 = "D5:4 B4:2 D5:2 G5:4 A5:2 B5:2  B5:4 A5:2 G5:2 E5:8 "
                     "E5:2 G5:2 E5:2 C5:2 D5:2 F#5:2 A5:2 F#5:2  G5:8 r:8";
    const char* b1 = "E5:6 D5:2 C5:4 E5:4  F#5:6 E5:2 D5:4 A4:4 "
                     "B4:4 D5:4 F#5:4 B5:4  G5:6 F#5:2 E5:8";
    const char* b2 = "C6:4 B5:2 A5:2 E5:4 A5:4  F#5:6 E5:2 D5:8 "
                     "B4:2 D5:2 G5:4 C5:2 E5:2 G5:4  F#5:4 A5:4 C6:4 A5:4";
    const char* bridge = "B5:6 A5:2 G5:4 E5:4  C6:6 B5:2 A5:4 E5:4 "
                         "D6:4 B5:4 A5:4 G5:4  F#5:8 A5:4 D6:4";
    // Opens with the same two bars as a1, then climbs from C5 to C6 and lands on a long G5. It
    // therefore needs a chart ending in C D G, not the one a1 uses.
    const char* a3 = "D5:4 B4:2 D5:2 G5:4 F#5:2 E5:2  D5:6 B4:2 G4:4 r:4 "
                     "C5:2 E5:2 G5:2 C6:2 B5:4 A5:4  G5:12 r:4";
    // Settles on D5 over D7, the chord that leads back to the G of the first section.
    const char* turn = "G5:4 E5:4 C5:4 E5:4  F#5:4 A5:4 D6:8 "
                       "E6:4 D6:2 C6:2 B5:4 G5:4  A5:4 F#5:2 E5:2 D5:4 r:4";
    // Dots count as chart entries, so each chart has eight and the seven sections make 28 bars.
    // When swapping a melody or chart, match the harmony as well as the length. Only drum_styles
    // has an entry 2; the bass and arp lists stop at 1.
    s.sections = {
        {"G . Em . C . D .", a1, 0, 0, 0, true, -1, true, 0},
        {"G . Em . C D G .", a2, 0, 0, 0, true, 2, false, 0},
        {"C . D . Bm . Em .", b1, 1, 1, 1, true, -1, true, 0},
        {"Am . D . G/B C D7 .", b2, 1, 1, 1, true, 2, false, 0},
        {"Em . C . G/B Am D7 .", bridge, 1, 0, 1, true, -1, true, -12},
        {"G . Em . C D G .", a3, 0, 1, 1, true, 2, true, 12},
        {"C . D . C . D7 .", turn, 1, 1, 1, true, 2, false, 0},
    };
    return compose(s);
}

// Same method as the title song, but slower and in nine sections, 36 bars. Melody a1 returns in
// the seventh section over its first chart, then moves on to a2b instead of a2.
XmModule song_kegway_game() {
    SongScore s;
    s.title = "Cellar Lounge";
    // The highest gain of the five scores: with peaks matched across modules, it marks the
    // quietest mix.
    s.gain = 1.135f;  // peaks of every module sit at the same level
    s.bpm = 92;
    // Calm for puzzling: electric piano and harp, brushed-sounding kit.
    s.lead = inst_epiano;
    s.arp = inst_harp;
    s.snare = inst_rim;
    s.hat = inst_shaker;
    s.bass = inst_round_bass;
    s.pad = inst_warm_pad;
    s.kick = inst_soft_kick;
    s.open_hat = inst_ride;
    s.crash = inst_crash;
    s.lead_vol = 50; s.echo_vol = 24; s.bass_vol = 30; s.pad_vol = 36; s.arp_vol = 38;
    s.kick_vol = 32; s.snare_vol = 34; s.hat_vol = 40; s.crash_vol = 28; s.double_vol = 28;
    // The first pattern strikes on rows 0, 8 and 12; the second walks one note per beat.
    s.bass_styles = {"R.......R...5...", "R...3...5...A..."};
    s.drum_styles = {
        {"X.........x.....", "....x.......x...", "x.o.x.o.x.o.x.o."},
        {"X...............", "............x...", "o...o...o...o..."},
        {"X.........x.....", "....x.......x.oo", "x.o.x.o.x.o.x.o."},
    };
    s.arp_styles = {"0..2..1.3..2..4.", "..0...2...1...3."};
    // C#5 starts on row 24, where the chart moves from Em7 to A7, and is the third of that chord.
    // Moving either by half a bar would set it against the wrong harmony.
    const char* a1 = "A5:6 G5:2 F5:4 E5:4  D5:8 C#5:4 E5:4 "
                     "F5:6 E5:2 D5:4 A4:4  Bb4:4 C5:4 Eb5:4 D5:4";
    // Two notes hang on the chart: Db5 is the minor third of Bbm6 in bar two, and F#5 is the third
    // of D7 at row 40.
    const char* a2 = "D5:6 C5:2 A4:8  Db5:6 C5:2 Bb4:4 G4:4 "
                     "C5:8 F#5:4 A5:4  G5:6 F5:2 E5:4 r:4";
    const char* b1 = "r:4 A4:2 C5:2 D5:4 F5:4  E5:6 D5:2 C5:4 A4:4 "
                     "Bb4:4 D5:4 G5:6 F5:2  E5:8 G5:4 Bb5:4";
    const char* b2 = "A5:6 G5:2 E5:4 C5:4  D5:8 F5:4 A5:4 "
                     "A5:4 F5:4 D5:4 Bb4:4  C5:8 r:8";
    // Rests count towards the 64 rows just as notes do, so the opening r:16 holds the tune back
    // for one full bar.
    const char* brk = "r:16 E5:8 C5:8 D5:12 r:4 C5:8 r:8";
    const char* a2b = "D5:6 C5:2 A4:8  Db5:6 C5:2 Bb4:4 G4:4 "
                      "A4:4 C5:4 F5:4 A5:4  G5:4 E5:4 C5:8";
    // The closing r:16 is written out so that the melody still fills its four bars.
    const char* tag = "F5:4 D5:4 A4:8  G4:4 Bb4:4 E5:8  C5:12 r:4  r:16";
    s.sections = {
        {"Fmaj7 . Dm7 . Gm7 . C7 .", "", 0, 0, 0, true, -1, false, 0},
        {"Fmaj7 . Em7 A7 Dm7 . Cm7 F7", a1, 0, 0, 0, true, -1, false, 0},
        {"Bbmaj7 . Bbm6 . Am7 D7 Gm7 C7", a2, 1, 0, 0, true, 2, false, 0},
        {"Dm7 . Dm7 . Gm7 . C7 .", b1, 1, 0, 1, true, -1, false, 0},
        {"Am7 . Dm7 . Bbmaj7 . C7sus4 C7", b2, 1, 0, 1, true, 2, false, 0},
        {"Bbmaj7 . Am7 . Gm7 . C7sus4 .", brk, 0, 1, 1, true, -1, false, 0},
        {"Fmaj7 . Em7 A7 Dm7 . Cm7 F7", a1, 0, 0, 1, true, -1, false, -12},
        {"Bbmaj7 . Bbm6 . Am7 D7 Gm7 C7", a2b, 1, 0, 1, true, 2, false, -12},
        {"Bbmaj7 . C7 . Am7 . Gm7 C7", tag, 0, 0, 0, true, -1, false, 0},
    };
    return compose(s);
}

// Six sections, 24 bars. Melodies a1 and a3 sit on the same chart, so they can trade places
// without touching the harmony.
XmModule song_kegway_scores() {
    SongScore s;
    s.title = "Round of Cheers";
    s.gain = 0.977f;  // peaks of every module sit at the same level
    s.bpm = 120;
    // Celebratory: brass over bells, hand claps and a tambourine.
    s.lead = inst_brass;
    s.arp = inst_bell;
    s.snare = inst_clap;
    s.hat = inst_tambourine;
    s.bass = inst_pluck_bass;
    s.pad = inst_bright_pad;
    s.kick = inst_punch_kick;
    s.open_hat = inst_open_hat;
    s.crash = inst_crash;
    s.lead_vol = 52; s.echo_vol = 26; s.bass_vol = 46; s.pad_vol = 32; s.arp_vol = 34;
    s.kick_vol = 50; s.snare_vol = 44; s.hat_vol = 36; s.crash_vol = 30; s.double_vol = 30;
    s.bass_styles = {"R.....R...5...R.", "R...5...O...5..."};
    // In the last style the third line stops after row 6 and leaves room for the middle line,
    // which hits every row from 10 to 15.
    s.drum_styles = {
        {"X.......X.......", "....X.......X...", "x.x.x.x.x.x.x.x."},
        {"X.....x.X.......", "....X.......X..x", "x.o.x.o.x.o.x.oO"},
        {"X.......X.......", "....X...X.XxXXXX", "x.o.x.o........."},
    };
    s.arp_styles = {"0.1.2.1.0.1.2.1.", "0.2.4.2.1.3.5.3."};
    const char* a1 = "E5:4 G5:4 C6:6 B5:2  A5:4 E5:4 C5:8 "
                     "F5:4 A5:4 C6:4 A5:4  G5:12 r:4";
    // F5 and A5 belong to Dm7, G5 and B5 to the G7 half a bar later, and the long C6 settles on
    // the C chord.
    const char* a2 = "E5:4 G5:4 C6:6 D6:2  E6:4 D6:2 C6:2 A5:8 "
                     "F5:4 A5:4 G5:4 B5:4  C6:12 r:4";
    const char* b1 = "A5:6 G5:2 F5:4 C5:4  D5:6 E5:2 G5:4 B5:4 "
                     "B5:6 A5:2 G5:4 E5:4  A5:8 C6:8";
    const char* b2 = "D6:6 C6:2 A5:4 F5:4  G5:6 A5:2 B5:4 D6:4 "
                     "C6:4 G5:4 A5:4 C6:4  B5:4 D6:4 G5:4 r:4";
    const char* a3 = "G5:4 E5:4 C5:4 E5:4  A5:4 C6:4 E6:8 "
                     "D6:4 C6:4 A5:4 F5:4  G5:4 B5:4 D6:4 r:4";
    s.sections = {
        {"C . Am . F . G .", a1, 0, 0, 0, true, -1, true, 0},
        {"C . Am . Dm7 G7 C .", a2, 0, 0, 0, true, 2, false, 0},
        {"F . G . Em . Am .", b1, 1, 1, 1, true, -1, true, 0},
        {"Dm7 . G . C/E F G7 .", b2, 1, 1, 1, true, 2, false, 0},
        {"C . Am . F . G .", a1, 0, 1, 1, true, -1, true, 12},
        {"C . Am . F . G .", a3, 1, 1, 0, true, 2, false, 12},
    };
    return compose(s);
}

// Eight sections, 32 bars around A minor, and the one score here that turns swing on.
XmModule song_tunnelix_title() {
    SongScore s;
    s.title = "Underground Bounce";
    s.gain = 0.813f;  // peaks of every module sit at the same level
    s.bpm = 124;
    s.swing = true;
    // Bouncy and playful: a hollow pulse lead, marimba, a springy bass.
    s.lead = inst_chip_lead;
    s.arp = inst_marimba;
    s.snare = inst_snare;
    s.hat = inst_hat;
    s.bass = inst_bounce_bass;
    s.pad = inst_pad;
    s.kick = inst_tight_kick;
    s.open_hat = inst_open_hat;
    s.crash = inst_crash;
    s.lead_vol = 56; s.echo_vol = 32; s.bass_vol = 62; s.pad_vol = 56; s.arp_vol = 28;
    s.kick_vol = 44; s.snare_vol = 40; s.hat_vol = 38; s.crash_vol = 28; s.double_vol = 22;
    // The x steps fall on rows 2, 6, 10 and 14, halfway between the beats, and the odd rows stay
    // empty.
    s.bass_styles = {"R.x.5.x.O.x.5.x.", "R.x.R.x.5.x.A.x."};
    s.drum_styles = {
        {"X.......X.x.....", "....X.......X...", "x.x.x.x.x.x.x.x."},
        {"X.....x.X.x.....", "....X..o....X.o.", "xoxoxoxoxoxoxoxO"},
        {"X.......X.......", "....X...X.x.X.XX", "x.x.x.x........."},
    };
    s.arp_styles = {"..0...1...2...1.", "0.2.1.2.0.2.1.2."};
    // Short notes with rests give the tune its bounce: A5:2 r:2 takes the same four rows as A5:4
    // but rests for the second half.
    const char* a1 = "A5:2 r:2 C6:2 r:2 B5:2 A5:2 E5:4  F5:2 r:2 A5:2 r:2 C6:2 A5:2 F5:4 "
                     "E5:2 r:2 G5:2 r:2 C6:2 B5:2 G5:2 E5:2  D5:2 r:2 G5:2 r:2 B5:4 D6:4";
    // G#5 arrives on row 40, exactly where the chart turns to E7, whose third it is; a plain G
    // would clash.
    const char* a2 = "E6:2 r:2 C6:2 r:2 A5:2 B5:2 C6:4  A5:2 r:2 F5:2 r:2 C5:2 F5:2 A5:4 "
                     "D5:2 F5:2 A5:4 G#5:2 B5:2 D6:4  C6:4 B5:2 G#5:2 A5:6 r:2";
    const char* b1 = "C6:6 A5:2 F5:8  D6:6 B5:2 G5:8  E6:4 D6:2 B5:2 G5:4 E5:4  A5:12 r:4";
    const char* b2 = "F5:4 A5:4 D6:6 C6:2  B5:4 G#5:4 E5:6 D6:2 "
                     "C6:4 A5:4 E5:4 A5:4  G#5:4 B5:4 E6:4 r:4";
    const char* c1 = "F5:2 r:2 A5:2 r:2 D6:4 C6:4  B5:2 r:2 G5:2 r:2 D5:4 F5:4 "
                     "E5:2 G5:2 C6:2 E6:2 D6:4 C6:4  A5:8 E5:4 r:4";
    const char* c2 = "D6:2 r:2 C6:2 r:2 A5:4 F5:4  G5:2 A5:2 B5:2 D6:2 G5:8 "
                     "G#5:4 B5:4 E6:4 D6:4  C6:4 B5:4 A5:4 G#5:4";
    // Matches a1 up to row 42, in the middle of bar three, where D6 replaces B5 and the line rises
    // on to E6.
    const char* a3 = "A5:2 r:2 C6:2 r:2 B5:2 A5:2 E5:4  F5:2 r:2 A5:2 r:2 C6:2 A5:2 F5:4 "
                     "E5:2 r:2 G5:2 r:2 C6:2 D6:2 E6:4  D6:2 C6:2 B5:2 G5:2 D6:8";
    // The last bar spells out E7, which pulls towards the A minor of the first section.
    const char* b3 = "F5:4 A5:4 D6:4 C6:4  B5:4 A5:2 B5:2 G#5:8 "
                     "A5:2 C6:2 E6:2 C6:2 B5:4 A5:4  G#5:4 B5:4 E6:4 r:4";
    // A, A', B, B', a bridge, its answer, A returning with a new ending,
    // and a closing B that turns back to the top.
    s.sections = {
        {"Am . F . C . G .", a1, 0, 0, 0, true, -1, true, 0},
        {"Am . F . Dm E7 Am .", a2, 0, 0, 0, true, 2, false, 0},
        {"F . G . Em . Am .", b1, 1, 1, 1, true, -1, true, 0},
        {"Dm . E7 . Am . E7 .", b2, 1, 1, 1, true, 2, false, 0},
        {"Dm . G . C . Am .", c1, 1, 0, 1, true, -1, true, -12},
        {"Dm . G . E7 . Am E7", c2, 0, 1, 0, true, 2, false, -12},
        {"Am . F . C . G .", a3, 0, 1, 1, true, -1, true, 12},
        {"Dm . E7 . Am . E7 .", b3, 1, 1, 1, true, 2, false, 0},
    };
    return compose(s);
}

// Nine sections, 36 bars around D minor, with a1 heard twice over the same chart.
XmModule song_tunnelix_game() {
    SongScore s;
    s.title = "Soft Soil";
    s.gain = 1.047f;  // peaks of every module sit at the same level
    s.bpm = 96;
    // Calm under a whole game: a reed-like lead, electric piano, soft kit.
    s.lead = inst_soft_lead;
    s.arp = inst_epiano;
    s.snare = inst_rim;
    s.hat = inst_hat;
    s.bass = inst_round_bass;
    s.pad = inst_warm_pad;
    s.kick = inst_kick;
    s.open_hat = inst_ride;
    s.crash = inst_crash;
    s.lead_vol = 48; s.echo_vol = 22; s.bass_vol = 30; s.pad_vol = 36; s.arp_vol = 38;
    s.kick_vol = 32; s.snare_vol = 34; s.hat_vol = 38; s.crash_vol = 28; s.double_vol = 28;
    // The small r on row 7 comes right before the R on row 8, a pickup into beat three.
    s.bass_styles = {"R......rR...5...", "R...5...O...5..A"};
    s.drum_styles = {
        {"X.........X.....", "....x.......x...", "x.o.x.o.x.o.x.o."},
        {"X...............", "............x...", "o.......o......."},
        {"X.........X.....", "....x.......x.oo", "x.o.x.o.x.o.x.o."},
    };
    s.arp_styles = {"0.....1.2.....3.", "..0.2...1.3.2..."};
    const char* a1 = "A4:4 D5:4 F5:6 E5:2  D5:4 B4:4 G4:8 "
                     "A4:4 D5:4 F5:4 A5:4  G5:6 F5:2 D5:8";
    const char* a2 = "F5:6 D5:2 A5:8  G5:6 E5:2 C5:8  D5:6 E5:2 F5:4 A5:4  E5:12 r:4";
    const char* b1 = "D6:6 C6:2 A5:4 F5:4  E5:8 G5:4 C6:4 "
                     "Bb5:6 A5:2 G5:4 D5:4  E5:8 C5:4 E5:4";
    const char* b2 = "F5:4 A5:4 D6:6 C6:2  E5:4 G5:4 C6:6 Bb5:2 "
                     "A5:6 G5:2 F5:4 D5:4  C#5:8 E5:4 r:4";
    const char* brk = "D5:16 F5:8 A5:8 Bb5:12 r:4 A5:8 r:8";
    // Ends on C#6, the third of A7, while a2 ends over Am7, whose third is plain C. Each needs its
    // own chart; swapping them would set C# against C.
    const char* a2b = "F5:6 D5:2 A5:8  G5:6 E5:2 C5:8  D5:4 F5:4 A5:4 D6:4  C#6:12 r:4";
    // The last bar takes C#5, E5 and G5 from A7, the chord that resolves to the opening Dm7.
    const char* tag = "r:8 A4:4 C5:4  E5:8 G5:8  E5:4 C5:4 A4:8  C#5:4 E5:4 G5:4 r:4";
    s.sections = {
        {"Dm7 . G . Dm7 . G .", "", 0, 0, 0, true, -1, false, 0},
        {"Dm7 . G . Dm7 . G .", a1, 0, 0, 0, true, -1, false, 0},
        {"Bbmaj7 . C . Dm7 . Am7 .", a2, 0, 0, 0, true, 2, false, 0},
        {"Bbmaj7 . Am7 . Gm7 . Am7 .", b1, 1, 0, 1, true, -1, false, 0},
        {"Bbmaj7 . C . Dm7 . A7 .", b2, 1, 0, 1, true, 2, false, 0},
        {"Dm7 . Bbmaj7 . Gm7 . A7 .", brk, 0, 1, 0, true, -1, false, 0},
        {"Dm7 . G . Dm7 . G .", a1, 0, 0, 1, true, -1, false, -12},
        {"Bbmaj7 . C . Dm7 . A7 .", a2b, 0, 0, 1, true, 2, false, -12},
        {"Bbmaj7 . C . Am7 . A7 .", tag, 1, 0, 0, true, -1, false, 0},
    };
    return compose(s);
}
