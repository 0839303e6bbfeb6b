// The five modules: kegway's packed in KDATA/MUSIC.DAT, tunnelix's beside
// the program. Each is played through libxmp and through openmpt123, a second
// reader, so a writer fault that one player forgives is still caught.
#include <allegro.h>
#include <gtest/gtest.h>
#include <xmp.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <set>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "audio.h"
#include "datcheck.h"
#include "measure.h"
#include "roles.h"
#include "sound_layer.h"
#include "xm.h"
#include "temp_folder.h"

namespace {

constexpr int kRate = 22050;

struct Piece {
    const char* name;
    const char* title;
    bool calm;            // played under a whole game
    int setting;          // the game's default music volume, 0-255
};

// kegway's music volume starts at 192, tunnelix's at 223.
const Piece kPieces[] = {
    {"kegway-highscores", "Round of Cheers", false, 192}, {"kegway-ingame", "Cellar Lounge", true, 192},
    {"kegway-title", "Rolling Out", false, 192},          {"tunnelix-title", "Underground Bounce", false, 223},
    {"tunnelix-game", "Soft Soil", true, 223},
};

void start_allegro() {
    static bool started = install_allegro(SYSTEM_NONE, &errno, atexit) == 0;
    ASSERT_TRUE(started);
}

// Object `index` of MUSIC.DAT, read the way the game reads it.
std::vector<uint8_t> music_dat_object(int index) {
    std::vector<uint8_t> out;
    std::string path = game_dir() + "/KDATA/MUSIC.DAT";
    packfile_password(KEGWAY_DAT_PASSWORD);
    DATAFILE* d = load_datafile(path.c_str());
    packfile_password(nullptr);
    if (!d) return out;
    int n = 0;
    while (d[n].type != DAT_END) ++n;
    if (index < n) {
        const uint8_t* p = static_cast<const uint8_t*>(d[index].dat);
        out.assign(p, p + d[index].size);
    }
    unload_datafile(d);
    return out;
}

std::vector<uint8_t> piece_bytes(const std::string& name) {
    start_allegro();
    if (name == "kegway-highscores") return music_dat_object(0);
    if (name == "kegway-ingame") return music_dat_object(1);
    if (name == "kegway-title") return music_dat_object(2);
    if (name == "tunnelix-title") return read_file(game_dir() + "/K_PBOX.XM");
    return read_file(game_dir() + "/LURID.XM");
}

struct Rendered {
    std::vector<float> s;   // mono
    size_t loop_at = 0;     // first sample of the second pass; 0 if never reached
    int bpm = 0, channels = 0, orders = 0, instruments = 0, samples = 0;
    bool loaded = false;
};

// Plays one pass and `after` seconds of the next, muting channels whose role
// is not wanted (ROLE_COUNT keeps them all).
Rendered render(const std::vector<uint8_t>& xm, float after, MusicRole only = ROLE_COUNT) {
    Rendered r;
    xmp_context ctx = xmp_create_context();
    if (xmp_load_module_from_memory(ctx, xm.data(), long(xm.size())) != 0) {
        xmp_free_context(ctx);
        return r;
    }
    r.loaded = true;
    xmp_module_info mi;
    xmp_get_module_info(ctx, &mi);
    r.bpm = mi.mod->bpm;
    r.channels = mi.mod->chn;
    r.orders = mi.mod->len;
    r.instruments = mi.mod->ins;
    r.samples = mi.mod->smp;
    xmp_start_player(ctx, kRate, 0);
    if (only != ROLE_COUNT)
        for (int ch = 0; ch < r.channels; ++ch) xmp_channel_mute(ctx, ch, role_of_channel(ch) == only ? 0 : 1);
    xmp_frame_info fi;
    while (xmp_play_frame(ctx) == 0) {
        xmp_get_frame_info(ctx, &fi);
        if (fi.loop_count > 0 && r.loop_at == 0) r.loop_at = r.s.size();
        const int16_t* b = static_cast<const int16_t*>(fi.buffer);
        for (int i = 0; i + 1 < fi.buffer_size / 2; i += 2) r.s.push_back((b[i] + b[i + 1]) / 65536.0f);
        if (r.loop_at && r.s.size() >= r.loop_at + size_t(after * kRate)) break;
        if (r.s.size() > size_t(600 * kRate)) break;  // never looped: give up
    }
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    return r;
}

void PrintTo(const Piece& p, std::ostream* os) { *os << p.name; }

class Music : public ::testing::TestWithParam<Piece> {};

TEST_P(Music, PlaysOverFortyFiveSecondsWithEveryRoleHeard) {
    const Piece& p = GetParam();
    std::vector<uint8_t> xm = piece_bytes(p.name);
    ASSERT_GT(xm.size(), 60u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(xm.data()) + 17, std::strlen(p.title)), p.title);

    Rendered all = render(xm, 0.0f);
    ASSERT_TRUE(all.loaded);
    ASSERT_GT(all.loop_at, 0u) << "the song never returned to its start";
    float pass = float(all.loop_at) / kRate;
    EXPECT_GE(pass, 45.0f);
    EXPECT_EQ(all.channels, kSongChannels);
    float level = rms(all.s, 0, all.loop_at);
    EXPECT_GT(level, 0.03f);
    EXPECT_LT(peak(all.s), 0.99f) << "clipped";
    if (p.calm) {
        // Something to play under for an hour: unhurried and not short.
        EXPECT_LE(all.bpm, 100);
        EXPECT_GE(pass, 80.0f);
    }

    static const char* names[] = {"melody", "bass", "harmony", "drums"};
    for (int role = 0; role < ROLE_COUNT; ++role) {
        Rendered part = render(xm, 0.0f, MusicRole(role));
        std::vector<float> env = rms_windows(part.s, 0, part.loop_at, kRate / 2);
        size_t heard = 0;
        for (float v : env) heard += v > 0.004f;
        EXPECT_GE(heard, env.size() * 6 / 10) << names[role] << " is missing for long stretches";
    }
}

TEST_P(Music, LoopsBackToItsStartWithoutAGap) {
    std::vector<uint8_t> xm = piece_bytes(GetParam().name);
    Rendered r = render(xm, 8.0f);
    ASSERT_GT(r.loop_at, size_t(8 * kRate));
    ASSERT_GE(r.s.size(), r.loop_at + size_t(8 * kRate));
    const size_t w = kRate / 20;  // 50 ms

    // No hole around the seam: every 50 ms keeps a fair share of the level.
    std::vector<float> whole = rms_windows(r.s, 0, r.loop_at, w);
    std::vector<float> sorted = whole;
    std::sort(sorted.begin(), sorted.end());
    float median = sorted[sorted.size() / 2];
    std::vector<float> seam = rms_windows(r.s, r.loop_at - kRate, r.loop_at + kRate, w);
    for (size_t i = 0; i < seam.size(); ++i) EXPECT_GT(seam[i], 0.12f * median) << "quiet at window " << i;

    // After the seam the music is the opening again.
    std::vector<float> first = rms_windows(r.s, 0, size_t(8 * kRate), w);
    std::vector<float> again = rms_windows(r.s, r.loop_at, r.loop_at + size_t(8 * kRate), w);
    EXPECT_GT(correlation(first, again), 0.9f);
    float a = rms(r.s, 0, size_t(8 * kRate)), b = rms(r.s, r.loop_at, r.loop_at + size_t(8 * kRate));
    EXPECT_NEAR(b / a, 1.0f, 0.2f);
}

std::map<std::string, std::string> openmpt_info(const std::string& path, int& status) {
    std::map<std::string, std::string> info;
    std::string cmd = std::string(OPENMPT123) + " --info '" + path + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char line[512];
    while (p && std::fgets(line, sizeof line, p)) {
        std::string s(line);
        size_t colon = s.find(": ");
        if (colon == std::string::npos) continue;
        std::string key = s.substr(0, colon);
        key.erase(key.find_last_not_of('.') + 1);
        std::string value = s.substr(colon + 2);
        value.erase(value.find_last_not_of("\r\n ") + 1);
        info[key] = value;
    }
    status = p ? pclose(p) : -1;
    return info;
}

TEST_P(Music, OpenmptReadsTheSameSong) {
    std::vector<uint8_t> xm = piece_bytes(GetParam().name);
    ASSERT_FALSE(xm.empty());
    const TempFolder dir("soundtest");
    std::string file = dir.file("song.xm"), wav = dir.file("song.wav");
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(xm.data(), 1, xm.size(), f);
    std::fclose(f);

    Rendered ours = render(xm, 0.0f);
    int status = 0;
    auto info = openmpt_info(file, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(info["Type"].rfind("xm", 0), 0u) << info["Type"];
    // Both readers find what the header declares (libxmp adds a blank
    // pattern of its own, so its pattern count is one more).
    auto word = [&](size_t at) { return std::to_string(xm[at] | (xm[at + 1] << 8)); };
    EXPECT_EQ(info["Orders"], word(64));
    EXPECT_EQ(info["Channels"], word(68));
    EXPECT_EQ(info["Patterns"], word(70));
    EXPECT_EQ(info["Instruments"], word(72));
    EXPECT_EQ(info["Samples"], word(72));  // one sample per instrument
    EXPECT_EQ(std::to_string(ours.orders), word(64));
    EXPECT_EQ(std::to_string(ours.channels), word(68));
    EXPECT_EQ(std::to_string(ours.instruments), word(72));
    EXPECT_EQ(std::to_string(ours.samples), word(72));
    int mm = 0;
    float ss = 0;
    ASSERT_EQ(std::sscanf(info["Duration"].c_str(), "%d:%f", &mm, &ss), 2) << info["Duration"];
    EXPECT_NEAR(mm * 60 + ss, float(ours.loop_at) / kRate, 0.5f);

    // Its rendering follows the same loudness contour as libxmp's. The wide,
    // dense mixes leave a flatter contour than sparse ones, and the two
    // players' leads differ by a few decibels in places, so the agreement
    // asked is what any misread of the patterns would fall far below.
    std::string cmd = std::string(OPENMPT123) + " --batch --quiet --force --no-float --channels 1 --samplerate " +
                      std::to_string(kRate) + " -o '" + wav + "' '" + file + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    PcmFile theirs = read_wav(wav);
    ASSERT_FALSE(theirs.mono.empty());
    std::vector<float> a = rms_windows(ours.s, 0, ours.loop_at, kRate / 20);
    std::vector<float> b = rms_windows(theirs.mono, 0, theirs.mono.size(), kRate / 20);
    EXPECT_GT(correlation(a, b), 0.6f);
}

constexpr int kMixRate = 44100;

struct Stereo {
    std::vector<float> l, r;
};

// The module as the games play it: libxmp inside the audio back end, at the
// back end's player volume, 44.1 kHz stereo as the stream receives it.
Stereo through_mixer(const std::vector<uint8_t>& xm, float seconds) {
    Stereo out;
    char path[] = "/tmp/mixtestXXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return out;
    bool written = write(fd, xm.data(), xm.size()) == ssize_t(xm.size());
    close(fd);
    audio_startup();
    AudioModule* m = written ? audio_load_module(path) : nullptr;
    if (m && audio_play_module(m, true)) {
        size_t frames = size_t(seconds * kMixRate);
        std::vector<unsigned short> buf(size_t(AUDIO_STREAM_FRAMES) * 2);
        while (out.l.size() < frames) {
            audio_render_music(buf.data(), AUDIO_STREAM_FRAMES);
            for (int i = 0; i < AUDIO_STREAM_FRAMES && out.l.size() < frames; ++i) {
                out.l.push_back((float(buf[size_t(2 * i)]) - 32768.0f) / 32768.0f);
                out.r.push_back((float(buf[size_t(2 * i + 1)]) - 32768.0f) / 32768.0f);
            }
        }
    }
    audio_free_module(m);
    audio_reset();
    std::remove(path);
    return out;
}

// Level of one side of a libxmp rendering with only `channel` unmuted.
float side_level(const std::vector<uint8_t>& xm, int channel, bool right) {
    xmp_context ctx = xmp_create_context();
    if (xmp_load_module_from_memory(ctx, xm.data(), long(xm.size())) != 0) {
        xmp_free_context(ctx);
        return 0;
    }
    xmp_start_player(ctx, kRate, 0);
    for (int ch = 0; ch < kSongChannels; ++ch) xmp_channel_mute(ctx, ch, ch != channel);
    double acc = 0;
    xmp_frame_info fi;
    while (xmp_play_frame(ctx) == 0) {
        xmp_get_frame_info(ctx, &fi);
        if (fi.loop_count > 0) break;
        const int16_t* b = static_cast<const int16_t*>(fi.buffer);
        for (int i = right ? 1 : 0; i < fi.buffer_size / 2; i += 2) acc += double(b[i]) * b[i];
    }
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    return float(std::sqrt(acc));
}

float db(float level) { return 20.0f * std::log10(std::max(level, 1e-9f)); }

// How loud the stream voice plays a module at a volume setting: Allegro
// mixes every voice at its full level, scaled by the voice's volume.
float output_gain(int setting) { return float(audio_allegro_volume(library_volume(setting))) / 255.0f; }

TEST_P(Music, WideBrightAndAtAPlayersLevelThroughTheMixer) {
    const Piece& p = GetParam();
    std::vector<uint8_t> xm = piece_bytes(p.name);
    Rendered pass = render(xm, 0.0f);
    ASSERT_GT(pass.loop_at, 0u);
    Stereo st = through_mixer(xm, float(pass.loop_at) / kRate);
    ASSERT_FALSE(st.l.empty());

    // Panned drums, pads, arpeggios and answers; the bass and the lead in the middle.
    float corr = correlation(st.l, st.r);
    EXPECT_GE(corr, 0.6f);
    EXPECT_LE(corr, 0.85f);
    for (int ch : {kChMelody, kChBass})
        EXPECT_NEAR(db(side_level(xm, ch, false)), db(side_level(xm, ch, true)), 0.5f) << "channel " << ch;

    // Bright enough to read on small speakers; the calm pieces a little darker.
    std::vector<float> mono(st.l.size());
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (st.l[i] + st.r[i]);
    std::vector<double> power = power_spectrum(mono, 4096);
    EXPECT_GE(spectrum_centroid(power, kMixRate, 4096), p.calm ? 520.0 : 850.0);
    EXPECT_GE(spectrum_share(power, kMixRate, 4096, 6000.0, 22050.0), p.calm ? 0.002 : 0.015);

    // At the game's default volume: a full, unclipped level. At the highest
    // setting the player still stays below full scale.
    float top = std::max(peak(st.l), peak(st.r));
    float level = 0.5f * (rms(st.l, 0, st.l.size()) + rms(st.r, 0, st.r.size()));
    float gain = output_gain(p.setting);
    EXPECT_LT(db(top * gain), -1.0f);
    EXPECT_GT(db(level * gain), -17.0f);
    EXPECT_LT(db(level * gain), -13.5f);
    EXPECT_LT(db(top * output_gain(255)), -0.1f);
}

// Bars heard again note for note (the melody and the bass alike) are
// repeats; a song with a real form keeps them to a quarter.
TEST_P(Music, AtLeastThreeQuartersOfTheBarsAreDistinct) {
    std::vector<uint8_t> xm = piece_bytes(GetParam().name);
    xmp_context ctx = xmp_create_context();
    ASSERT_EQ(xmp_load_module_from_memory(ctx, xm.data(), long(xm.size())), 0);
    xmp_module_info mi;
    xmp_get_module_info(ctx, &mi);
    const xmp_module& x = *mi.mod;
    std::vector<std::string> bars;
    for (int o = 0; o < x.len; ++o) {
        const xmp_pattern* pat = x.xxp[x.xxo[o]];
        for (int bar = 0; bar < pat->rows / 16; ++bar) {
            std::string notes;
            for (int ch : {kChMelody, kChBass})
                for (int r = bar * 16; r < bar * 16 + 16; ++r) notes += char(x.xxt[pat->index[ch]]->event[r].note);
            bars.push_back(notes);
        }
    }
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    ASSERT_FALSE(bars.empty());
    size_t distinct = std::set<std::string>(bars.begin(), bars.end()).size();
    EXPECT_GE(distinct * 4, bars.size() * 3) << distinct << " distinct of " << bars.size();
}

INSTANTIATE_TEST_SUITE_P(All, Music, ::testing::ValuesIn(kPieces), [](const ::testing::TestParamInfo<Piece>& i) {
    std::string s = i.param.name;
    for (char& c : s)
        if (c == '-') c = '_';
    return s;
});

TEST(MusicDat, HoldsThreeDataObjectsAndNeedsThePassword) {
    std::string path = game_dir() + "/KDATA/MUSIC.DAT";
    EXPECT_EQ(dat_types(dat_list(path, KEGWAY_DAT_PASSWORD)), "DATA DATA DATA");
    EXPECT_TRUE(dat_list(path).empty());
    EXPECT_TRUE(dat_list(path, "wrongpass").empty());
}

// A sine sample tuned with xm_tune must sound at the written note's pitch in
// libxmp, which checks the tuning and the sample header fields together.
TEST(XmWriter, TunedSampleSoundsAtTheWrittenPitch) {
    XmModule m;
    m.title = "tuning";
    m.channels = 2;
    m.bpm = 125;
    XmInstrument in;
    in.name = "sine";
    const int rate = 22050, period = 50;  // 441 Hz
    for (int i = 0; i < period * 40; ++i)
        in.data.push_back(int16_t(20000 * std::sin(2 * M_PI * i / period)));
    in.loop_start = 0;
    in.loop_length = period * 40;
    xm_tune(in, rate, 49 + 12 * std::log2(441.0 / 261.6255653));
    m.instruments.push_back(in);
    XmPattern p = xm_pattern(16, 2);
    p.at(0, 0) = XmCell{58, 1, 0x50, 0, 0};
    m.patterns.push_back(p);
    m.order = {0};
    Rendered r = render(xm_bytes(m), 0.0f);
    ASSERT_TRUE(r.loaded);
    ASSERT_GT(r.s.size(), size_t(kRate));
    EXPECT_NEAR(fundamental(r.s, kRate, kRate / 4, kRate / 4 + 4096, 200, 1000), 440.0f, 3.0f);
}

// Everything the writer stores comes back out of libxmp's loader unchanged:
// header fields, orders, every kind of cell, envelopes, tuning and the
// 16-bit sample data itself.
TEST(XmWriter, LibxmpReadsBackWhatWasWritten) {
    XmModule m;
    m.title = "round trip";
    m.channels = 3;
    m.speed = 5;
    m.bpm = 97;
    m.restart = 1;
    XmInstrument a;
    a.name = "looped";
    for (int i = 0; i < 300; ++i) a.data.push_back(int16_t((i * 7919) % 60000 - 30000));
    a.loop_start = 100;
    a.loop_length = 150;
    a.volume = 50;
    a.panning = 200;
    a.finetune = -37;
    a.relative_note = 12;
    a.envelope = {{0, 0}, {5, 64}, {30, 40}};
    a.sustain_point = 2;
    a.fadeout = 1234;
    a.vibrato_depth = 3;
    a.vibrato_rate = 12;
    a.vibrato_sweep = 40;
    XmInstrument b;
    b.name = "one shot";
    b.data = {0, 32767, -32768, 5, -5, 0};
    m.instruments = {a, b};
    XmPattern p0 = xm_pattern(8, 3), p1 = xm_pattern(5, 3);
    p0.at(0, 0) = XmCell{49, 1, 0x10 + 40, 0, 0};
    p0.at(1, 1) = XmCell{kXmKeyOff, 0, 0, 0, 0};
    p0.at(2, 2) = XmCell{96, 2, 0x50, 0x08, 0x50};
    p0.at(7, 0) = XmCell{0, 0, 0, 0x0F, 7};
    p1.at(4, 1) = XmCell{1, 2, 0x10, 0, 0};
    m.patterns = {p0, p1};
    m.order = {1, 0, 1};
    std::vector<uint8_t> bytes = xm_bytes(m);

    xmp_context ctx = xmp_create_context();
    ASSERT_EQ(xmp_load_module_from_memory(ctx, bytes.data(), long(bytes.size())), 0);
    xmp_module_info mi;
    xmp_get_module_info(ctx, &mi);
    const xmp_module& x = *mi.mod;
    EXPECT_STREQ(x.name, "round trip");
    EXPECT_EQ(x.chn, 3);
    EXPECT_EQ(x.spd, 5);
    EXPECT_EQ(x.bpm, 97);
    EXPECT_EQ(x.len, 3);
    EXPECT_EQ(x.rst, 1);
    EXPECT_EQ(x.xxo[0], 1);
    EXPECT_EQ(x.xxo[1], 0);
    EXPECT_EQ(x.xxo[2], 1);
    ASSERT_GE(x.pat, 2);
    EXPECT_EQ(x.xxp[0]->rows, 8);
    EXPECT_EQ(x.xxp[1]->rows, 5);
    auto ev = [&](int pat, int row, int ch) { return x.xxt[x.xxp[pat]->index[ch]]->event[row]; };
    // libxmp counts notes an octave higher and volumes from 1.
    EXPECT_EQ(ev(0, 0, 0).note, 49 + 12);
    EXPECT_EQ(ev(0, 0, 0).ins, 1);
    EXPECT_EQ(ev(0, 0, 0).vol, 41);
    EXPECT_EQ(ev(0, 1, 1).note, XMP_KEY_OFF);
    EXPECT_EQ(ev(0, 2, 2).note, 96 + 12);
    EXPECT_EQ(ev(0, 2, 2).ins, 2);
    EXPECT_EQ(ev(0, 2, 2).vol, 65);
    EXPECT_EQ(ev(0, 2, 2).fxt, 0x08);
    EXPECT_EQ(ev(0, 2, 2).fxp, 0x50);
    EXPECT_EQ(ev(0, 7, 0).fxt, 0x0F);
    EXPECT_EQ(ev(0, 7, 0).fxp, 7);
    EXPECT_EQ(ev(0, 3, 0).note, 0);
    EXPECT_EQ(ev(1, 4, 1).note, 1 + 12);
    EXPECT_EQ(ev(1, 4, 1).vol, 1);

    ASSERT_EQ(x.ins, 2);
    ASSERT_EQ(x.smp, 2);
    const xmp_instrument& ia = x.xxi[0];
    EXPECT_STREQ(ia.name, "looped");
    EXPECT_EQ(ia.rls, 2 * 1234);  // libxmp keeps fadeout and vibrato depth on finer scales

    EXPECT_EQ(ia.aei.flg, XMP_ENVELOPE_ON | XMP_ENVELOPE_SUS);
    ASSERT_EQ(ia.aei.npt, 3);
    EXPECT_EQ(ia.aei.sus, 2);
    const short env[] = {0, 0, 5, 64, 30, 40};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ia.aei.data[i], env[i]) << "envelope value " << i;
    EXPECT_EQ(ia.sub[0].vol, 50);
    EXPECT_EQ(ia.sub[0].pan, 200);
    EXPECT_EQ(ia.sub[0].xpo, 12);
    EXPECT_EQ(ia.sub[0].fin, -37);
    EXPECT_EQ(ia.sub[0].vde, 4 * 3);
    EXPECT_EQ(ia.sub[0].vra, 12);
    EXPECT_EQ(ia.sub[0].vsw, 40);
    EXPECT_EQ(x.xxi[1].aei.flg & XMP_ENVELOPE_ON, 0);

    for (int i = 0; i < 2; ++i) {
        const XmInstrument& src = m.instruments[size_t(i)];
        const xmp_sample& smp = x.xxs[x.xxi[i].sub[0].sid];
        EXPECT_EQ(smp.len, int(src.data.size()));
        EXPECT_TRUE(smp.flg & XMP_SAMPLE_16BIT);
        EXPECT_EQ(bool(smp.flg & XMP_SAMPLE_LOOP), src.loop_length > 0);
        if (src.loop_length > 0) {
            EXPECT_EQ(smp.lps, src.loop_start);
            EXPECT_EQ(smp.lpe, src.loop_start + src.loop_length);
        }
        // Past a loop's end libxmp keeps its own copy for interpolation.
        size_t played = src.loop_length > 0 ? size_t(src.loop_start + src.loop_length) : src.data.size();
        const int16_t* data = reinterpret_cast<const int16_t*>(smp.data);
        for (size_t k = 0; k < played; ++k) ASSERT_EQ(data[k], src.data[k]) << "sample " << i << " at " << k;
    }
    xmp_release_module(ctx);
    xmp_free_context(ctx);
}

TEST(XmWriter, RefusesModulesItCannotWriteFaithfully) {
    XmModule ok;
    ok.title = "t";
    ok.channels = 2;
    XmInstrument in;
    in.name = "i";
    in.data.assign(100, 0);
    ok.instruments.push_back(in);
    ok.patterns.push_back(xm_pattern(4, 2));
    ok.order = {0};
    EXPECT_NO_THROW(xm_bytes(ok));

    XmModule bad_order = ok;
    bad_order.order = {1};
    XmModule bad_loop = ok;
    bad_loop.instruments[0].loop_start = 90;
    bad_loop.instruments[0].loop_length = 20;
    XmModule bad_rows = ok;
    bad_rows.patterns[0] = xm_pattern(300, 2);
    XmModule bad_channels = ok;
    bad_channels.patterns[0] = xm_pattern(4, 3);
    for (const XmModule* m : {&bad_order, &bad_loop, &bad_rows, &bad_channels})
        EXPECT_THROW(xm_bytes(*m), std::runtime_error);
}

// The drums of one piece: its kick, snare and hat samples.
std::vector<std::vector<int16_t>> kit(const std::vector<uint8_t>& xm) {
    std::vector<std::vector<int16_t>> out;
    xmp_context ctx = xmp_create_context();
    if (xmp_load_module_from_memory(ctx, xm.data(), long(xm.size())) == 0) {
        xmp_module_info mi;
        xmp_get_module_info(ctx, &mi);
        const xmp_module& x = *mi.mod;
        for (int ins : {4, 5, 6}) {  // the kick, snare and hat instruments
            const xmp_sample& smp = x.xxs[x.xxi[ins].sub[0].sid];
            const int16_t* d = reinterpret_cast<const int16_t*>(smp.data);
            out.emplace_back(d, d + smp.len);
        }
        xmp_release_module(ctx);
    }
    xmp_free_context(ctx);
    return out;
}

TEST(Music, EverySongHasItsOwnDrumKit) {
    std::vector<std::vector<std::vector<int16_t>>> kits;
    for (const Piece& p : kPieces) kits.push_back(kit(piece_bytes(p.name)));
    for (size_t a = 0; a < kits.size(); ++a) {
        ASSERT_EQ(kits[a].size(), 3u) << kPieces[a].name;
        for (size_t b = a + 1; b < kits.size(); ++b)
            EXPECT_NE(kits[a], kits[b]) << kPieces[a].name << " and " << kPieces[b].name;
    }
}

// Each game's effects dropped over its title music at many moments, both
// at their default volumes through the mixer's voice levels: nothing clips.
TEST(MusicAndEffects, TheLoudestEffectsPlayOverTheTitleMusicWithoutClipping) {
    struct Case {
        const char* piece;
        int setting;
        std::vector<const char*> effects;
    };
    const Case cases[] = {
        {"kegway-title", 192, {"CANONBNG", "CASHR", "CHEER", "AAAAH", "BUZZ"}},
        {"tunnelix-title", 223, {"APPLAUSE", "CHING1", "CLICK1", "CLICK2"}},
    };
    const float effect_gain = float(audio_effect_volume(library_volume(255))) / 255.0f;
    for (const Case& c : cases) {
        Stereo st = through_mixer(piece_bytes(c.piece), 30.0f);
        ASSERT_FALSE(st.l.empty());
        const float music_gain = output_gain(c.setting);
        for (const char* name : c.effects) {
            PcmFile fx = read_wav(game_dir() + "/SOUNDFX/" + name + ".WAV");
            ASSERT_FALSE(fx.mono.empty()) << name;
            const double step = double(fx.rate) / kMixRate;
            size_t len = size_t(double(fx.mono.size()) / step);
            float worst = 0;
            for (size_t at = 0; at + len < st.l.size(); at += kMixRate * 7 / 10) {
                for (size_t i = 0; i < len; ++i) {
                    double pos = double(i) * step;
                    size_t k = size_t(pos);
                    float frac = float(pos - double(k));
                    float e = fx.mono[k] + (k + 1 < fx.mono.size() ? (fx.mono[k + 1] - fx.mono[k]) * frac : 0.0f);
                    for (const std::vector<float>* side : {&st.l, &st.r})
                        worst = std::max(worst, std::fabs((*side)[at + i] * music_gain + e * effect_gain));
                }
            }
            EXPECT_LT(worst, 0.99f) << name << " over " << c.piece;
        }
    }
}

}  // namespace
