// tiltdata.dat as the build generated it: the items the program relies on,
// in their order and kinds, and data fit for what draws and plays it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "datcheck.h"
#include "tiltpile/draw.h"
#include "tiltpile/data.h"

using namespace tiltpile;

namespace {

std::string data_path()
{
    return game_dir() + "/tiltdata.dat";
}

// The data is loaded afresh for each test. A failed load is fatal in SetUp, so gtest skips the
// test body and the bodies can index tiltdata without a null check; TearDown still runs.
struct Loaded : ::testing::Test {
    void SetUp() override
    {
        tiltdata = load_datafile(data_path().c_str());
        ASSERT_NE(tiltdata, nullptr);
    }
    void TearDown() override { unload_tiltdata(); }
};

}  // namespace

TEST(TiltData, ListsTheItemsInOrderWithTheirKindsAndSizes)
{
    std::vector<DatObject> objects = dat_list(data_path());
    // Fatal, because the loop below indexes objects up to ITEM_COUNT - 1.
    ASSERT_EQ(objects.size(), (size_t)ITEM_COUNT);
    std::string want;
    for (const DatafileItem &k : tilt_items)
        want += (want.empty() ? "" : " ") + std::string(datafile_type_tag(k.type));
    EXPECT_EQ(dat_types(objects), want);
    for (int i = 0; i < ITEM_COUNT; i++) {
        SCOPED_TRACE(objects[i].name);
        EXPECT_EQ(objects[i].name, tilt_item_names[i]);
        // Items whose table entry has width 0 are checked by name only; a 64 by 64 entry would
        // look for "(64x64, 8 bit)".
        if (tilt_items[i].w) {
            std::string size = "(" + std::to_string(tilt_items[i].w) + "x" +
                               std::to_string(tilt_items[i].h) + ", 8 bit)";
            EXPECT_NE(objects[i].what.find(size), std::string::npos) << objects[i].what;
        }
    }
}

TEST_F(Loaded, ProgramCheckAcceptsItAndRefusesAMismatch)
{
    EXPECT_EQ(check_tiltdata(tiltdata), 0);
    // Two items exchanged, or the list cut short, are refused.
    DATAFILE copy[ITEM_COUNT + 1];
    // Runs to ITEM_COUNT inclusive so that the end marker is copied too. The copy shares its data
    // pointers with tiltdata, so it must not be unloaded itself.
    for (int i = 0; i <= ITEM_COUNT; i++)
        copy[i] = tiltdata[i];
    std::swap(copy[ITEM_SND_DROP], copy[ITEM_PAL_MID]);
    EXPECT_EQ(check_tiltdata(copy), -1);
    // Both items go back first, so that the second refusal can come only from the early end
    // marker.
    copy[ITEM_SND_DROP] = tiltdata[ITEM_SND_DROP];
    copy[ITEM_PAL_MID] = tiltdata[ITEM_PAL_MID];
    copy[ITEM_SND_LEVELUP].type = DAT_END;
    EXPECT_EQ(check_tiltdata(copy), -1);
}

TEST_F(Loaded, HudTextFitsTheAreaItErases)
{
    FONT *f = item_font();
    EXPECT_LE(text_height(f), 20) << "HUD lines are 20 pixels apart";
    for (const char *line : {"Score: 9999999", "Last combo: 99999", "Zaps: 99",
                             "Level: 99 (10 to next)", "Highscore: 1000000"})
        EXPECT_LE(text_length(f, line), HUD_W) << line;
    EXPECT_LE(text_length(f, "Click right mouse button to change gravity direction"), 620);
    EXPECT_LE(text_length(f, "Please enter your name in the high score table"), 620);
}

TEST_F(Loaded, PaletteAndBlockPicturesUseTheirRamps)
{
    PALETTE pal;
    build_palette(pal);
    EXPECT_EQ(pal[0].r + pal[0].g + pal[0].b, 0) << "black behind a name being typed";
    // In 8-bit mode makecol searches the current palette, so this has to come before it.
    set_palette(pal);
    int white = makecol(255, 255, 255);
    // Palette channels run from 0 to 63, so exact white sums to 189.
    EXPECT_EQ(pal[white].r + pal[white].g + pal[white].b, 3 * 63);
    // Each block ramp brightens from shade 0 to 15 in its own channel.
    for (int s = 1; s < 16; s++) {
        EXPECT_GT(pal[32 + s].r, pal[32 + s - 1].r);
        EXPECT_GT(pal[48 + s].g, pal[48 + s - 1].g);
        EXPECT_GT(pal[64 + s].b, pal[64 + s - 1].b);
    }
    for (int k = 0; k < 4; k++) {
        BITMAP *b = item_bitmap(ITEM_SHAPE0 + k);
        int shades[16] = {0}, opaque = 0;
        for (int y = 0; y < b->h; y++)
            for (int x = 0; x < b->w; x++) {
                // Colour 0 is Allegro's transparent index in 8-bit sprites and is not counted.
                int v = b->line[y][x];
                if (!v)
                    continue;
                // The pictures use the red ramp alone. These bounds are fatal since v - 32 indexes
                // the 16 shades: 47 gives 15.
                ASSERT_GE(v, 32);
                ASSERT_LE(v, 47);
                shades[v - 32]++;
                opaque++;
            }
        int used = 0;
        for (int n : shades)
            used += n > 0;
        EXPECT_GE(used, 8) << "shape " << k << " is shaded";
        EXPECT_GT(opaque, 64 * 64 / 3) << "shape " << k << " fills its cell";
        EXPECT_EQ(b->line[0][0], 0) << "corners are transparent";
    }
}

TEST_F(Loaded, SamplesAreShortAudibleAndClickFree)
{
    struct Case {
        int item, frequency;  // as the game plays it
    } cases[] = {{ITEM_SND_DROP, 1000}, {ITEM_SND_BURST, 1000}, {ITEM_SND_TICK, 2000},
                 {ITEM_SND_LEVELUP, 500}};
    for (const Case &k : cases) {
        SCOPED_TRACE(tilt_item_names[k.item]);
        SAMPLE *s = item_sample(k.item);
        // Fatal, because the cast below reads 16-bit values and takes len as their count, which
        // holds for mono.
        ASSERT_EQ(s->bits, 16);
        ASSERT_EQ(s->stereo, 0);
        // Allegro plays at recorded speed for 1000, so 2000 halves the time: 11025 samples at
        // 22050 Hz are heard for 0.25 s.
        double heard = (double)s->len / s->freq * 1000.0 / k.frequency;
        EXPECT_GT(heard, 0.01);
        EXPECT_LT(heard, 1.2);
        // Allegro keeps 16-bit samples unsigned, centred on 0x8000.
        const unsigned short *v = (const unsigned short *)s->data;
        // Distance from the centre as a fraction of full scale: 0x8000 gives 0, 0xC000 gives 0.5
        // and 0 gives 1.
        auto at = [&](unsigned long i) { return std::abs((int)v[i] - 0x8000) / 32768.0; };
        double peak = 0;
        for (unsigned long i = 0; i < s->len; i++)
            peak = std::fmax(peak, at(i));
        EXPECT_GT(peak, 0.3);
        EXPECT_LT(peak, 0.99) << "no clipping";
        EXPECT_LT(at(0), 0.02) << "starts from silence";
        EXPECT_LT(at(s->len - 1), 0.02) << "ends in silence";
    }
}
