// kegway's sound layer over the back end without a sound device: unpacked
// music, the choice of module per context, volumes and the effect gates.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fixtures.h"
#include "settings.h"
#include "sound.h"
#include "kegway/reset_all.h"

using namespace kegway;

// The order is the slot order in sound.samples, and effect number 23 plays slot 0. BUZZ, in slot
// 9, is the one that SetUp leaves unwritten.
static const char *const effect_names[] = {"CANONBNG", "CASHR",  "CHEER", "AAAAH", "DWNDRAIN",
                                           "LOWPING",  "HIHAT1", "CORK",  "SNARE2", "BUZZ"};

// Packs `files` as DATA objects in order, with Allegro's dat tool.
static void pack(const std::string &out, const std::vector<std::string> &files,
                 const std::string &password)
{
    std::ofstream manifest("manifest.txt");
    for (size_t i = 0; i < files.size(); i++)
        manifest << "DATA " << files[i] << " MUSIC" << i << "\n";
    // Closing flushes the list to disk before the script reads it.
    manifest.close();
    std::string cmd = "sh '" PACK_SCRIPT "' '" + out + "' manifest.txt " + password;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

// Each test starts from reset state in a fresh folder with nine effect files and three loose
// modules, but no MUSIC.DAT. Tests that need the packed music call pack_music themselves.
struct KegwaySound : ::testing::Test {
    ScratchDir dir;

    void SetUp() override
    {
        start_allegro();
        kegway_reset_all();
        // Every effect but the buzzer, each with its own length to tell them apart.
        for (int i = 0; i < 9; i++)
            write_wav(std::string("SOUNDFX/") + effect_names[i] + ".WAV", 1000 + i);
        // The titles differ, so the three files differ in their bytes and a comparison can tell
        // which one was unpacked where.
        write_module("high.mod", "high score");
        write_module("game.mod", "in game");
        write_module("title.mod", "title");
    }
    void TearDown() override
    {
        // Some tests have already stopped the music and shut the layer down, so these calls must
        // bear being repeated.
        music_stop();
        sound_shutdown();
        audio_reset();
    }
    void pack_music(const std::string &password = KEGWAY_DAT_PASSWORD)
    {
        // The order matters: the first object is unpacked as TMP189, the second as TMP188 and the
        // third as TMP187.
        pack("KDATA/MUSIC.DAT", {"high.mod", "game.mod", "title.mod"}, password);
    }
};

TEST_F(KegwaySound, UnpacksTheBuiltInMusicForTheRunOnly)
{
    pack_music();
    // Packed without a password, so it loads below only if sound_init left none in force.
    pack("plain.dat", {"title.mod"}, "");
    sound_init();
    EXPECT_EQ(read_bytes("KDATA/TMP189.TMP"), read_bytes("high.mod"));
    EXPECT_EQ(read_bytes("KDATA/TMP188.TMP"), read_bytes("game.mod"));
    EXPECT_EQ(read_bytes("KDATA/TMP187.TMP"), read_bytes("title.mod"));

    // The password is cleared again for the datafiles loaded next.
    DATAFILE *plain = load_datafile("plain.dat");
    EXPECT_NE(plain, nullptr);
    if (plain)
        unload_datafile(plain);

    music_start(0);
    EXPECT_STREQ(audio_module_file(sound.music.module), "KDATA/TMP187.TMP");
    music_stop();
    sound_shutdown();
    for (const char *f : {"KDATA/TMP187.TMP", "KDATA/TMP188.TMP", "KDATA/TMP189.TMP"})
        EXPECT_FALSE(file_exists(f)) << f;
}

TEST_F(KegwaySound, WithoutReadableMusicThereIsNoMusicAndNoEffect)
{
    // The pass without a file must come first, since the archive packed in the second pass stays
    // in the folder.
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "wrong password" : "no MUSIC.DAT");
        if (present)
            pack_music("not-the-password");
        sound_init();
        EXPECT_FALSE(file_exists("KDATA/TMP187.TMP"));
        EXPECT_EQ(music_start(0), 0);
        EXPECT_EQ(sound.music.module, nullptr);
        // Effect 27 has its wave file, so its silence comes from the missing music.
        play_effect(27);
        EXPECT_EQ(audio.effects_started, 0);
        sound_shutdown();
    }
}

TEST_F(KegwaySound, UserModulesComeFirstInTheirTypeOrder)
{
    struct Case {
        int context;
        std::vector<std::string> present;
        std::string chosen;
    };
    // Context 0 looks for INTRO, 1 for INGAME, and the other values tried (2, 7 and -3) for
    // HIGHSC. The cases rank XM before IT and S3M before MOD; a module for another context does
    // not count.
    const Case cases[] = {
        {0, {}, "KDATA/TMP187.TMP"},
        {1, {}, "KDATA/TMP188.TMP"},
        {2, {}, "KDATA/TMP189.TMP"},
        {7, {}, "KDATA/TMP189.TMP"},
        {0, {"INTRO.MOD"}, "KDATA/INTRO.MOD"},
        {0, {"INTRO.MOD", "INTRO.S3M"}, "KDATA/INTRO.S3M"},
        {1, {"INGAME.IT"}, "KDATA/INGAME.IT"},
        {1, {"INGAME.IT", "INGAME.XM", "INGAME.MOD"}, "KDATA/INGAME.XM"},
        {1, {"INTRO.XM", "HIGHSC.XM"}, "KDATA/TMP188.TMP"},
        {-3, {"HIGHSC.MOD"}, "KDATA/HIGHSC.MOD"},
    };
    for (const Case &c : cases) {
        // Clears the modules of the previous case, which could otherwise be chosen again.
        std::system("rm -f KDATA/*");
        for (const std::string &f : c.present)
            write_module("KDATA/" + f);
        // Runs before sound_init with no TMP file in the folder: the built-in name is returned as
        // the fallback without the file having to exist.
        EXPECT_EQ(music_file(c.context), c.chosen) << c.context << " " << c.chosen;
    }

    // music_start plays the chosen file.
    write_module("KDATA/INGAME.IT");
    write_module("KDATA/INGAME.XM");
    sound_init();
    music_start(1);
    EXPECT_STREQ(audio_module_file(sound.music.module), "KDATA/INGAME.XM");
}

TEST(KegwayVolume, SettingsMapToLibraryVolumes)
{
    // The pairs follow setting / 4 + 1 in whole numbers: 3 gives 1, 4 gives 2, 255 gives 64. Only
    // -4 among them reaches 0, so a setting of 0 is still faintly audible.
    const int cases[][2] = {{0, 1}, {3, 1}, {4, 2}, {128, 33}, {255, 64}, {-4, 0}};
    for (auto &c : cases)
        EXPECT_EQ(library_volume(c[0]), c[1]) << c[0];
}

TEST_F(KegwaySound, LoadedMusicOnlyTakesTheNewVolume)
{
    write_module("KDATA/INTRO.XM");
    write_module("KDATA/INGAME.XM");
    sound_init();

    // 192 / 4 + 1 is 49.
    settings.modvol = 192;
    music_start(0);
    EXPECT_EQ(audio.music_volume, 49);
    AudioModule *title = sound.music.module;

    settings.modvol = 0;
    // A module is already loaded, so the new context is ignored although INGAME.XM exists; only
    // the volume is taken over.
    EXPECT_EQ(music_start(1), 0);
    EXPECT_EQ(sound.music.module, title);
    EXPECT_EQ(audio.music_volume, 1);  // the lowest volume still plays

    music_mute();
    EXPECT_EQ(audio.music_volume, 0);
    // Changed while muted: unmuting uses the setting of that moment, 64 here, and not the volume
    // from before the mute.
    settings.modvol = 255;
    music_unmute();
    EXPECT_EQ(audio.music_volume, 64);

    music_stop();
    EXPECT_EQ(sound.music.module, nullptr);
    music_mute();    // nothing loaded: nothing to change
    music_unmute();
    EXPECT_EQ(audio.music_volume, 64);

    // After music_stop nothing is loaded, so this time the context does choose the file.
    music_start(1);
    EXPECT_STREQ(audio_module_file(sound.music.module), "KDATA/INGAME.XM");
}

TEST_F(KegwaySound, EffectsPlayOnlyWhenEveryGateIsOpen)
{
    write_module("KDATA/INTRO.XM");
    sound_init();
    // -4 / 4 + 1 is 0. The module stays loaded, which is what lets the effects below play.
    settings.modvol = -4;  // the editor's play-test: music loaded but silent
    music_start(0);
    EXPECT_EQ(audio.music_volume, 0);

    struct Case {
        int sndvol;
        int number;
        int slot;  // -1: nothing plays
    };
    // The slot is the number less 23, so 22 and 39 fall outside the 16 slots. A sound setting of 0
    // blocks the effect, while 3 plays it at volume 1.
    const Case cases[] = {
        {255, 23, 0}, {255, 27, 4}, {255, 31, 8}, {0, 27, -1},  {3, 27, 4},
        {255, 22, -1}, {255, 39, -1}, {255, 32, -1}, // BUZZ.WAV is missing
        {255, 33, -1}, {255, 38, -1},                // slots 10-15 stay empty
    };
    for (const Case &c : cases) {
        settings.sndvol = c.sndvol;
        int before = audio.effects_started;
        play_effect(c.number);
        SCOPED_TRACE(c.number);
        if (c.slot < 0) {
            EXPECT_EQ(audio.effects_started, before);
            continue;
        }
        ASSERT_EQ(audio.effects_started, before + 1);
        EXPECT_EQ(audio.last_effect.sample, sound.samples[c.slot]);
        // SetUp gave slot i a length of 1000 + i frames, so effect 27 must show 1004; this proves
        // the right file sits in the slot.
        EXPECT_EQ(audio.last_effect.sample->len, 1000UL + c.slot);
        EXPECT_EQ(audio.last_effect.rate, 11025);
        EXPECT_EQ(audio.last_effect.volume, c.sndvol / 4 + 1);
        EXPECT_EQ(audio.last_effect.panning, 0);
        EXPECT_NE(sound.last_effect, 0);
    }

    // Effect 27 played above at this same setting, so the unloaded music alone keeps it silent
    // now.
    music_stop();
    settings.sndvol = 255;
    int before = audio.effects_started;
    play_effect(27);
    EXPECT_EQ(audio.effects_started, before);
}
