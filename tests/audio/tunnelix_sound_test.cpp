// tunnelix's sound layer over the back end without a sound device.
#include <gtest/gtest.h>

#include <string>

#include "fixtures.h"
#include "tunnelix/effects.h"
#include "tunnelix/sound.h"

using namespace tunnelix;

// The file each effect's slot loads, in FX_* order.
static const char *const effect_names[FX_COUNT] = {"APPLAUSE", "CHING1", "CLICK1", "CLICK2"};

// Every test starts from reset sound state with its own folder of generated files. SetUp writes
// them but leaves sound_init to the test, so a test can delete some before they are loaded.
struct TunnelixSound : ::testing::Test {
    ScratchDir dir;

    void SetUp() override
    {
        start_allegro();
        sound_reset();
        // Each file gets its own length, 2000 plus its slot, so a sample's len tells which slot
        // was played: CLICK1 is 2002.
        for (int i = 0; i < FX_COUNT; i++)
            write_wav(std::string("SOUNDFX/") + effect_names[i] + ".WAV", 2000 + i);
        write_module("K_PBOX.XM", "title");
        write_module("LURID.XM", "game");
    }
    void TearDown() override
    {
        music_stop();
        sound_shutdown();
        audio_reset();
    }
};

TEST(TunnelixRates, SpeedTable)
{
    const int cases[][2] = {{100, 1102}, {800, 11000}, {2000, 22050}, {1000, 11025},
                            {1500, 11025}, {0, 11025}, {-100, 11025}};
    for (auto &c : cases)
        EXPECT_EQ(effect_rate(c[0]), c[1]) << c[0];
}

TEST_F(TunnelixSound, ContextsChooseTheirModule)
{
    sound_init();
    EXPECT_EQ(audio.channels, 20);
    // Context 2 has no module, so the call fails and leaves none loaded.
    EXPECT_EQ(music_start(2, 255), -1);
    EXPECT_EQ(sound.music.module, nullptr);

    EXPECT_EQ(music_start(0, 255), 0);
    EXPECT_STREQ(audio_module_file(sound.music.module), "K_PBOX.XM");
    EXPECT_EQ(audio.music_volume, 64);

    // The title music keeps running; only its volume changes.
    EXPECT_EQ(music_start(1, 0), 0);
    EXPECT_STREQ(audio_module_file(sound.music.module), "K_PBOX.XM");
    EXPECT_EQ(audio.music_volume, 1);

    music_unmute(100);
    EXPECT_EQ(audio.music_volume, 26);
    music_mute();
    EXPECT_EQ(audio.music_volume, 0);

    music_stop();
    // With the old module stopped, context 1 now loads its own. Volumes map as v / 4 + 1: 128
    // gives 33, 255 gives 64, and 0 still gives 1.
    EXPECT_EQ(music_start(1, 128), 0);
    EXPECT_STREQ(audio_module_file(sound.music.module), "LURID.XM");
    EXPECT_EQ(audio.music_volume, 33);
}

TEST_F(TunnelixSound, EffectsNeedVolumeAndMusic)
{
    sound_init();
    play_effect(FX_ALERT, 255, 1000);
    EXPECT_EQ(audio.effects_started, 0);  // no music loaded yet

    music_start(0, 128);
    struct Case {
        int effect, volume, speed;
        int slot;  // -1: nothing plays
    };
    // Volume 0 plays nothing, while effect numbers out of range, 7 and -1, fall back to slot 0.
    const Case cases[] = {
        {FX_ALERT, 0, 1000, -1}, {FX_ALERT, 255, 100, 1}, {FX_CONFIRM, 200, 1000, 2},
        {FX_SELECT, 3, 1500, 3},  {FX_CHEER, 64, 2000, 0}, {7, 255, 800, 0}, {-1, 255, 1000, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.effect);
        int before = audio.effects_started;
        play_effect(c.effect, c.volume, c.speed);
        if (c.slot < 0) {
            EXPECT_EQ(audio.effects_started, before);
            continue;
        }
        // An assertion that ends the test here, since last_effect would otherwise still describe
        // an earlier case.
        ASSERT_EQ(audio.effects_started, before + 1);
        EXPECT_EQ(audio.last_effect.sample->len, 2000UL + c.slot);
        EXPECT_EQ(audio.last_effect.rate, effect_rate(c.speed));
        EXPECT_EQ(audio.last_effect.volume, c.volume / 4 + 1);
        EXPECT_NE(sound.last_effect, 0);
    }
}

TEST_F(TunnelixSound, MissingFilesLeaveThatSoundSilent)
{
    std::remove("LURID.XM");
    std::remove("SOUNDFX/CLICK1.WAV");
    sound_init();
    EXPECT_EQ(sound.samples[FX_CONFIRM], nullptr);
    // A missing module file is not an error to the caller: the result is 0, but no module is held,
    // so effects stay silent too.
    EXPECT_EQ(music_start(1, 255), 0);
    EXPECT_EQ(sound.music.module, nullptr);
    play_effect(FX_CONFIRM, 255, 1000);
    EXPECT_EQ(audio.effects_started, 0);

    // With music running, the silence that follows can only come from the missing sample.
    music_start(0, 255);
    play_effect(FX_CONFIRM, 255, 1000);  // its sample failed to load
    EXPECT_EQ(audio.effects_started, 0);
    play_effect(FX_ALERT, 255, 1000);
    EXPECT_EQ(audio.effects_started, 1);
}
