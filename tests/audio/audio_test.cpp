// The audio back end without a sound device: loading, the effect channels,
// music rendering and the calls that must be harmless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "audio.h"
#include "fixtures.h"

// Opens the back end with 16 channels, 4 of them for effects, and 100 refills a second; the tests
// below count on these numbers. The scratch folder is a member, so it is already the working
// folder when SetUp runs, and the bare file names in the tests land there.
struct AudioTest : ::testing::Test {
    ScratchDir dir;
    void SetUp() override
    {
        start_allegro();
        audio_startup();
        audio_init();
        audio_start_background(100);
        audio_open_channels(16);
        audio_alloc_auto_effect_channels(4);
    }
    void TearDown() override { audio_reset(); }
};

// Peak distance from the unsigned 16-bit midpoint.
static int peak(const std::vector<unsigned short> &frames)
{
    // Silence sits at 0x8000 in this format, so a silent buffer gives exactly 0.
    int p = 0;
    for (unsigned short v : frames)
        p = std::max(p, std::abs((int)v - 0x8000));
    return p;
}

static std::vector<unsigned short> render(int frames)
{
    // Two values per frame, one for each stereo side.
    std::vector<unsigned short> out(frames * 2);
    audio_render_music(out.data(), frames);
    return out;
}

TEST_F(AudioTest, WithoutDeviceEverythingStaysSilentButWorks)
{
    EXPECT_FALSE(audio.output);
    EXPECT_EQ(audio.effect_channel_count, 4);
    EXPECT_EQ(audio.refills_per_second, 100);
}

TEST(AudioVolume, MapsOntoAllegroRanges)
{
    // The pairs follow volume * 255 / 64, rounded and held to 0..255: 32 gives 127.5 and so 128,
    // 63 gives 251. Out-of-range input takes the nearest end.
    const int volumes[][2] = {{-5, 0}, {0, 0}, {1, 4}, {32, 128}, {63, 251}, {64, 255}, {90, 255}};
    for (auto &v : volumes)
        EXPECT_EQ(audio_allegro_volume(v[0]), v[1]) << v[0];
    // The pairs follow pan * 2 + 128, held to 0..255: 32 gives 192, while 64 would give 256 and is
    // held at 255.
    const int pans[][2] = {{-100, 0}, {-64, 0}, {0, 128}, {32, 192}, {64, 255}, {100, 255}};
    for (auto &p : pans)
        EXPECT_EQ(audio_allegro_pan(p[0]), p[1]) << p[0];
}

TEST_F(AudioTest, LoadsReturnNullOnFailure)
{
    write_wav("good.wav", 500);
    write_module("song.tmp");
    std::system("echo 'not a sound' > bad.wav; echo 'not a module either' > bad.xm");

    EXPECT_EQ(audio_load_wave_sample("missing.wav"), nullptr);
    EXPECT_EQ(audio_load_wave_sample("bad.wav"), nullptr);
    EXPECT_EQ(audio_load_wave_sample(nullptr), nullptr);
    SAMPLE *s = audio_load_wave_sample("good.wav");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->len, 500UL);
    EXPECT_EQ(s->freq, 11025);
    audio_free_sample(s);

    EXPECT_EQ(audio_load_module("missing.xm"), nullptr);
    EXPECT_EQ(audio_load_module("bad.xm"), nullptr);
    EXPECT_EQ(audio_load_module(nullptr), nullptr);
    // The format comes from the content, whatever the name says.
    AudioModule *m = audio_load_module("song.tmp");
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(audio_module_file(m), "song.tmp");
    audio_free_module(m);
}

TEST_F(AudioTest, EffectsTakeAFreeChannelElseTheOldest)
{
    write_wav("a.wav", 100);
    SAMPLE *s = audio_load_wave_sample("a.wav");
    ASSERT_NE(s, nullptr);

    int h[4];
    // Fills all four effect channels in order, so h[0] stays the oldest handle for the steps
    // below.
    for (int &x : h)
        x = audio_play_sample(s, 11025, 64, 0);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(audio.effect[i].play_handle, h[i]);

    // Channel 0 is the oldest but channel 1 is now free, so the next effect landing in channel 1
    // shows that a free channel wins over the oldest one.
    audio_stop_sample(h[1]);
    int into_free = audio_play_sample(s, 11025, 64, 0);
    EXPECT_EQ(audio.effect[1].play_handle, into_free);

    // All four are busy again. Channel 1 was just restarted, which leaves channel 0 as the oldest,
    // and its effect is replaced.
    int into_oldest = audio_play_sample(s, 22050, 10, -64);
    EXPECT_EQ(audio.effect[0].play_handle, into_oldest);

    // A handle whose channel went to another effect stops nothing.
    audio_stop_sample(h[0]);
    EXPECT_EQ(audio.effect[0].play_handle, into_oldest);

    // Four from the loop, one into the free channel and one over the oldest make six; stopping an
    // effect does not lower the count.
    EXPECT_EQ(audio.effects_started, 6);
    EXPECT_EQ(audio.last_effect.sample, s);
    EXPECT_EQ(audio.last_effect.rate, 22050);
    EXPECT_EQ(audio.last_effect.volume, 10);
    EXPECT_EQ(audio.last_effect.panning, -64);

    // Freeing the sample clears every channel that played it.
    audio_free_sample(s);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(audio.effect[i].play_handle, 0);
}

TEST_F(AudioTest, EffectChannelsComeFromTheOpenChannels)
{
    write_wav("a.wav", 100);
    SAMPLE *s = audio_load_wave_sample("a.wav");

    audio_open_channels(3);
    // Asking for more than fits returns -1 yet still hands out what there is: 3 open channels less
    // one for music leave 2.
    EXPECT_EQ(audio_alloc_auto_effect_channels(4), -1);
    EXPECT_EQ(audio.effect_channel_count, 2);  // one channel stays with the music

    audio_free_auto_effect_channels();
    // With no effect channels a valid sample gets handle 0 and is not counted as started.
    EXPECT_EQ(audio_play_sample(s, 11025, 64, 0), 0);
    EXPECT_EQ(audio.effects_started, 0);
    audio_free_sample(s);
}

TEST_F(AudioTest, MusicRendersUntilStoppedAndLoopsWhenAsked)
{
    write_module("song.mod");
    AudioModule *m = audio_load_module("song.mod");
    ASSERT_NE(m, nullptr);

    EXPECT_EQ(peak(render(4410)), 0);  // nothing plays yet

    int once = audio_play_module(m, false);
    ASSERT_NE(once, 0);
    EXPECT_EQ(audio.music_volume, 64);
    EXPECT_GT(peak(render(44100)), 1000);
    // At 44100 frames a second this makes nine seconds with the one before, beyond the module's
    // 7.7 seconds, so a song played once must have ended.
    render(44100 * 8);                 // past the song's end
    EXPECT_EQ(peak(render(4410)), 0);

    int looping = audio_play_module(m, true);
    EXPECT_NE(looping, once);
    // Nine seconds again, the length that left the first run silent; sound after it shows that the
    // song started over.
    render(44100 * 9);
    EXPECT_GT(peak(render(4410)), 1000);

    audio_stop_module(looping);
    EXPECT_EQ(audio.music, nullptr);
    EXPECT_EQ(peak(render(4410)), 0);
    audio_free_module(m);
}

TEST_F(AudioTest, MusicVolumeFollowsOnlyThePlayingHandle)
{
    write_module("song.mod");
    AudioModule *m = audio_load_module("song.mod");
    int first = audio_play_module(m, true);
    audio_set_music_volume(first, 20);
    EXPECT_EQ(audio.music_volume, 20);
    // 99 is above the library's top volume and is held at 64.
    audio_set_music_volume(first, 99);
    EXPECT_EQ(audio.music_volume, 64);

    // Starting the module again gives a new handle and sets the volume back to 64. The old handle
    // then changes nothing, so a late call from an earlier owner cannot disturb the current music.
    int second = audio_play_module(m, true);
    audio_set_music_volume(first, 5);
    EXPECT_EQ(audio.music_volume, 64);
    audio_set_music_volume(second, 0);
    EXPECT_EQ(audio.music_volume, 0);

    // Freeing the playing module stops it first.
    audio_free_module(m);
    EXPECT_EQ(audio.music, nullptr);
    EXPECT_EQ(audio.music_handle, 0);
}

// Covers handle 0, handles never given out, null pointers and repeated calls. Callers may
// therefore clean up without tracking what was started, and TearDown can still call audio_reset
// after audio_close.
TEST_F(AudioTest, StoppingAndFreeingWhatIsNotThereIsHarmless)
{
    audio_stop_sample(0);
    audio_stop_sample(12345);
    audio_free_sample(nullptr);
    audio_stop_module(0);
    audio_stop_module(777);
    audio_set_music_volume(0, 10);
    audio_free_module(nullptr);
    EXPECT_EQ(audio_play_module(nullptr, true), 0);
    EXPECT_EQ(audio_play_sample(nullptr, 11025, 64, 0), 0);
    audio_free_auto_effect_channels();
    audio_free_auto_effect_channels();
    audio_stop_background();
    audio_stop_background();
    audio_close();
    audio_close();
    EXPECT_FALSE(audio.started);
}
