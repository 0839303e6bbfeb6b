// Level tilesets: which named sprite fills which slot, and loading and
// unloading real datafiles with their palette and font.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "kegway/data_common.h"
#include "kegway/level.h"
#include "kegway/tileset.h"
#include "kegway/reset_all.h"
#include "temp_folder.h"

using namespace kegway;

namespace {

// A datafile built in memory: objects with NAME properties, as the
// library's loader leaves them.
struct MemoryDatafile {
    // The pictures that sprite() draws. get_rle_sprite makes its own copy of the pixels, so these
    // are freed apart from the sprites.
    std::vector<BITMAP *> bitmaps;
    // One property list per object, at the same index as in objects and names. A named object has
    // a DAT_NAME entry and then DAT_END; an unnamed one has DAT_END alone.
    std::vector<std::vector<DATAFILE_PROPERTY>> props;
    // Owns the text that the DAT_NAME entries point to. A growing vector may move its strings, so
    // data() takes the pointers only when the list is complete.
    std::vector<std::string> names;
    std::vector<DATAFILE> objects;
    std::vector<RGB *> palettes;

    // Whatever type is given, the data is a run-length sprite; type only changes the label on the
    // object. This is how a test gets a DAT_BITMAP entry with a valid name.
    RLE_SPRITE *sprite(const char *name, int type = DAT_RLE_SPRITE)
    {
        BITMAP *b = create_bitmap_ex(8, 4, 4);
        clear_to_color(b, 1);
        bitmaps.push_back(b);
        RLE_SPRITE *s = get_rle_sprite(b);
        add(s, type, name);
        return s;
    }
    // Adds an unnamed, all-black palette. Tests tell two palettes apart by their address, so the
    // colours do not matter.
    RGB *palette()
    {
        RGB *p = new RGB[PAL_SIZE]();
        palettes.push_back(p);
        add(p, DAT_PALETTE, nullptr);
        return p;
    }
    // Keeps names, objects and props the same length, with an empty string standing in for a
    // missing name. The name pointer stays null here and is filled in by data().
    void add(void *dat, int type, const char *name)
    {
        names.push_back(name ? name : "");
        objects.push_back(DATAFILE{dat, type, 0, nullptr});
        props.push_back({});
        if (name)
            props.back() = {{nullptr, DAT_NAME}, {nullptr, DAT_END}};
        else
            props.back() = {{nullptr, DAT_END}};
    }
    // The finished datafile, ended by its DAT_END object.
    DATAFILE *data()
    {
        // Call this after the last add(): the result is a copy of objects as they are now, and its
        // pointers lead into names and props. They hold only while this MemoryDatafile lives and
        // is not added to.
        finished = objects;
        finished.push_back(DATAFILE{nullptr, DAT_END, 0, nullptr});
        for (size_t i = 0; i < objects.size(); i++) {
            props[i][0].dat = (char *)names[i].c_str();
            // A list of one entry is just the DAT_END of an unnamed object, which gets a null prop
            // instead of an empty list.
            finished[i].prop = props[i].size() > 1 ? props[i].data() : nullptr;
        }
        return finished.data();
    }
    // The storage behind the pointer that data() returns; calling data() again replaces its
    // contents.
    std::vector<DATAFILE> finished;
    ~MemoryDatafile()
    {
        // Objects marked DAT_BITMAP are run-length sprites too, so both types are freed the same
        // way. A font added by a test is left alone, because it is the library's own.
        for (DATAFILE &d : objects)
            if (d.type == DAT_RLE_SPRITE || d.type == DAT_BITMAP)
                destroy_rle_sprite((RLE_SPRITE *)d.dat);
        for (BITMAP *b : bitmaps)
            destroy_bitmap(b);
        for (RGB *p : palettes)
            delete[] p;
    }
};

struct Tilesets : ::testing::Test {
    // Bitmaps and datafiles need the library running, but SYSTEM_NONE does without a display.
    // Google Test calls this once per suite, so it also runs for the suite of the derived fixture.
    static void SetUpTestSuite() { install_allegro(SYSTEM_NONE, &errno, atexit); }
};

}  // namespace

TEST_F(Tilesets, NameTable)
{
    // An empty tileset is enough, since tileset_slot is compared by the address of the slot it
    // returns and not by what the slot holds.
    Tileset t{};
    struct Case {
        const char *name;
        RLE_SPRITE **game, **editor;  // the slot each reader fills, or null
    };
    // PATH and OVER names are shifted by one: PATH000 fills slot 1 and PATH014 slot 15, which
    // leaves slot 0 for a cell without a path or overlay. BACK and the barrels are not shifted.
    // Numbers need three digits, and text after a full match is ignored, so BACK003X counts as
    // BACK003.
    const Case cases[] = {
        {"BACK003", &t.back_tiles[3], &t.back_tiles[3]},
        {"BACK003X", &t.back_tiles[3], &t.back_tiles[3]},
        {"BACK015", &t.back_tiles[15], &t.back_tiles[15]},
        {"BACK16", nullptr, nullptr},
        {"BACK016", nullptr, nullptr},
        {"BACK03", nullptr, nullptr},
        {"back003", nullptr, nullptr},
        {"PATH000", &t.path_tiles[1], &t.path_tiles[1]},
        {"PATH014", &t.path_tiles[15], &t.path_tiles[15]},
        {"PATH015", nullptr, nullptr},
        {"OVER000", &t.overlay_tiles[1], &t.overlay_tiles[1]},
        {"OVER015", nullptr, nullptr},
        {"BARA000", &t.barrel_a[0], nullptr},
        {"BARB015", &t.barrel_b[15], nullptr},
        {"BARC001", &t.barrel_c[1], nullptr},
        {"BARX007", &t.barrel_x[7], nullptr},
        {"BARX016", nullptr, nullptr},
        {"ARRINN005", &t.arrow_in_no[5], &t.arrow_in_no[5]},
        {"ARRINY000", &t.arrow_in_yes[0], &t.arrow_in_yes[0]},
        {"ARRINY006", nullptr, nullptr},
        {"ARROUTN002", &t.arrow_out_no[2], &t.arrow_out_no[2]},
        {"ARROUTY003", &t.arrow_out_yes[3], &t.arrow_out_yes[3]},
        {"MOUSEPTR1", &t.pointer_sprite, &t.pointer_sprite},
        {"MOUSEPTR1B", &t.pointer_sprite, &t.pointer_sprite},
        {"MOUSEPTR2", &t.pointer_locked_sprite, nullptr},
        {"MOUSEPTR", nullptr, nullptr},
        {"OUTLNO", &t.outline_no, nullptr},
        {"OUTLYES", &t.outline_yes, nullptr},
        {"OUTLSWAP", &t.outline_swap, nullptr},
        {"PANEL1", &t.panel_sprite, nullptr},
        {"PANEL2", nullptr, nullptr},
        {"TIMER", &t.timer_sprite, nullptr},
        {"TIMERS", &t.timer_sprite, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument picks the reader: false for the game, true for the editor, which takes
        // no barrels, outlines, panel, timer or second pointer.
        EXPECT_EQ(tileset_slot(t, c.name, false), c.game);
        EXPECT_EQ(tileset_slot(t, c.name, true), c.editor);
    }
}

TEST_F(Tilesets, FillTakesLaterObjectsAndOnlyNamedSprites)
{
    // BACK003 and BACK003X compete for slot 3, and the two palettes for the single palette
    // pointer. In both cases the later object must win.
    MemoryDatafile m;
    RLE_SPRITE *first = m.sprite("BACK003");
    RGB *pal1 = m.palette();
    m.add(font, DAT_FONT, "FONT");
    RLE_SPRITE *second = m.sprite("BACK003X");
    RLE_SPRITE *path = m.sprite("PATH000");
    m.sprite(nullptr);                 // no NAME: skipped
    m.sprite("BACK004", DAT_BITMAP);   // only run-length sprites are looked at
    RGB *pal2 = m.palette();
    RLE_SPRITE *bara = m.sprite("BARA000");
    DATAFILE *data = m.data();

    Tileset t{};
    tileset_fill(t, data, false);
    EXPECT_EQ(t.datafile, data);
    EXPECT_EQ(t.back_tiles[3], second);
    EXPECT_NE(t.back_tiles[3], first);
    EXPECT_EQ(t.back_tiles[4], nullptr);
    EXPECT_EQ(t.path_tiles[0], nullptr);
    EXPECT_EQ(t.path_tiles[1], path);
    EXPECT_EQ(t.level_palette, pal2);
    EXPECT_NE(t.level_palette, pal1);
    EXPECT_EQ(t.font, font);
    EXPECT_EQ(t.barrel_a[0], bara);

    // The same datafile read for the editor: shared slots are filled as before, but the barrel
    // slot stays empty although BARA000 is there.
    Tileset e{};
    tileset_fill(e, data, true);
    EXPECT_EQ(e.back_tiles[3], second);
    EXPECT_EQ(e.barrel_a[0], nullptr);
    EXPECT_EQ(e.level_palette, pal2);

    // Filling from another datafile leaves nothing of the first behind.
    MemoryDatafile other;
    RLE_SPRITE *over = other.sprite("OVER002");
    // Only OVER002 is in this datafile, so each slot, palette and font set by the first fill must
    // be null again.
    tileset_fill(t, other.data(), false);
    EXPECT_EQ(t.overlay_tiles[3], over);
    EXPECT_EQ(t.back_tiles[3], nullptr);
    EXPECT_EQ(t.path_tiles[1], nullptr);
    EXPECT_EQ(t.barrel_a[0], nullptr);
    EXPECT_EQ(t.level_palette, nullptr);
    EXPECT_EQ(t.font, nullptr);
}

TEST_F(Tilesets, MissingNamesWhatALevelNeeds)
{
    MemoryDatafile m;
    // Enough for a cleared level: BARX000 to BARX007 in full, but only picture 000 of BARA, BARB
    // and BARC. BACK000 is here because a cleared cell has background 0.
    const char *needed[] = {"BARA000", "BARB000", "BARC000", "MOUSEPTR1", "MOUSEPTR2", "OUTLNO",
                            "OUTLYES", "OUTLSWAP", "PANEL1", "BARX000", "BARX001", "BARX002",
                            "BARX003", "BARX004", "BARX005", "BARX006", "BARX007", "BACK000"};
    for (const char *n : needed)
        m.sprite(n);
    m.palette();
    m.sprite("PATH006");
    DATAFILE *data = m.data();
    Tileset t{};
    tileset_fill(t, data, false);

    Level level;
    level_clear(level);
    EXPECT_EQ(tileset_missing(t, level), nullptr);
    struct Case {
        // Background, path and overlay of the one cell under test, in the order of Cell's first
        // three fields.
        int b, p, o;
        const char *missing;
    };
    // Path and overlay numbers are slot numbers, so the name reported is one lower: path 1 asks
    // for PATH000 and overlay 3 for OVER002. Background 1 asks for BACK001 directly, and path or
    // overlay 0 asks for nothing.
    const Case cases[] = {
        {0, 7, 0, nullptr},          // PATH006 is P = 7
        {1, 0, 0, "BACK001"},
        {0, 1, 0, "PATH000"},
        {0, 0, 3, "OVER002"},
        {16, 16, 16, nullptr},       // beyond the tables: drawn as nothing
        {-1, -5, -5, nullptr},
    };
    for (const Case &c : cases) {
        // The other cells stay as cleared and need only BACK000, so a name that comes back must be
        // due to this cell.
        level.grid[9][9] = Cell{c.b, c.p, c.o, 0};
        const char *got = tileset_missing(t, level);
        EXPECT_STREQ(got ? got : "none", c.missing ? c.missing : "none") << c.b << c.p << c.o;
    }
    level.grid[9][9] = Cell{};
    t.barrel_x[5] = nullptr;
    EXPECT_STREQ(tileset_missing(t, level), "BARX005");
    // barrel_x[5] is still null here, so this also fixes the order of the checks: the outlines are
    // reported ahead of the BARX pictures.
    t.outline_yes = nullptr;
    EXPECT_STREQ(tileset_missing(t, level), "OUTLYES");
}

// Real datafiles made with the packer: two tilesets, the second with a font.
struct TilesetFiles : Tilesets {
    TempFolder dir{"kegway_tileset"};
    // The library's built-in font stands in for the common font. The tests compare game_font with
    // it to see whether a tileset's own font is in use.
    FONT *common_font_stub = font;

    void SetUp() override
    {
        kegway_reset_all();
        common.common_font = common.game_font = common_font_stub;
    }
    // Releases the global tileset only. A test that loads into a Tileset of its own has to unload
    // that itself.
    void TearDown() override { unload_level_tileset(); }
    std::string path(const std::string &name) { return dir.file(name); }

    // A 4x4 picture of one colour, and an 8-bit font grid of two glyphs.
    void pictures()
    {
        PALETTE pal;
        // Dividing by 4 maps 0 to 255 onto 0 to 63, the range of the library's palette components.
        for (int i = 0; i < PAL_SIZE; i++)
            pal[i] = RGB{(unsigned char)(i / 4), 10, 20, 0};
        BITMAP *b = create_bitmap_ex(8, 4, 4);
        clear_to_color(b, 7);
        save_bitmap(path("tile.bmp").c_str(), b, pal);
        destroy_bitmap(b);
        // Glyph cells surrounded by colour 255 lines, as the font grabber wants.
        BITMAP *f = create_bitmap_ex(8, 19, 10);
        // The lines take columns 0, 9 and 18 and rows 0 and 9, which makes 19 by 10 pixels around
        // two 8 by 8 glyphs.
        clear_to_color(f, 255);
        rectfill(f, 1, 1, 8, 8, 0);
        rectfill(f, 10, 1, 17, 8, 0);
        putpixel(f, 2, 2, 1);
        save_bitmap(path("font.bmp").c_str(), f, pal);
        destroy_bitmap(f);
    }
    // Each manifest line gives a type, a picture file and an object name. The objects are packed
    // in that order, which the test of the second palette relies on. Returns false when the script
    // fails.
    bool pack(const std::string &out, const std::string &manifest)
    {
        FILE *m = std::fopen(path("manifest.txt").c_str(), "w");
        std::fputs(manifest.c_str(), m);
        std::fclose(m);
        // The packer from this test's data folder: <repo>/tests/kegway/data -> <repo>/assets/common/.
        // (__FILE__ may be relative when the compiler cache rewrites paths, and the test
        // runs in a scratch folder.)
        std::string repo = TEST_DATA;
        // Cuts at the last match, so a checkout that itself lies below a folder of that name still
        // gives the right root. TEST_DATA must contain this part.
        repo.resize(repo.rfind("/tests/kegway/"));
        const std::string cmd = "sh '" + repo + "/assets/common/pack.sh' '" + path(out) + "' '" +
                                path("manifest.txt") + "'";
        return std::system(cmd.c_str()) == 0;
    }
};

TEST_F(TilesetFiles, LoadingReplacesEverythingAndSwapsTheFont)
{
    pictures();
    ASSERT_TRUE(pack("ONE.DAT", "RLE tile.bmp BACK003\nRLE tile.bmp PATH000\n"
                                "PAL tile.bmp PALA\nRLE tile.bmp BARA000\n"));
    ASSERT_TRUE(pack("TWO.DAT", "PAL tile.bmp FIRST\nRLE tile.bmp OVER001\n"
                                "FONT font.bmp FONT\nPAL tile.bmp SECOND\n"));

    // Stored paths may use either separator.
    std::string one = path("ONE.DAT");
    for (char &c : one)
        if (c == '/')
            c = '\\';
    // The number -1 means that the path is used; a set number would take its place.
    ASSERT_EQ(load_level_tileset(one.c_str(), -1), 0);
    EXPECT_NE(tileset.back_tiles[3], nullptr);
    EXPECT_NE(tileset.path_tiles[1], nullptr);
    EXPECT_NE(tileset.level_palette, nullptr);
    EXPECT_EQ(common.game_font, common_font_stub);

    ASSERT_EQ(load_level_tileset(path("TWO.DAT").c_str(), -1), 0);
    EXPECT_EQ(tileset.back_tiles[3], nullptr);
    EXPECT_EQ(tileset.path_tiles[1], nullptr);
    EXPECT_EQ(tileset.barrel_a[0], nullptr);
    EXPECT_NE(tileset.overlay_tiles[2], nullptr);
    ASSERT_NE(tileset.level_palette, nullptr);
    // TWO.DAT holds FIRST, OVER001, FONT and SECOND at 0 to 3, so index 3 is the later palette.
    EXPECT_EQ(tileset.level_palette, (RGB *)tileset.datafile[3].dat);  // the second palette
    ASSERT_NE(tileset.font, nullptr);
    EXPECT_EQ(common.game_font, tileset.font);

    unload_level_tileset();
    EXPECT_EQ(tileset.datafile, nullptr);
    EXPECT_EQ(tileset.overlay_tiles[2], nullptr);
    EXPECT_EQ(common.game_font, common_font_stub);

    // A file that is not there loads nothing, and neither does one cut short.
    ASSERT_EQ(load_level_tileset(path("TWO.DAT").c_str(), -1), 0);
    // TWO.DAT is loaded at this point, which shows that a failed load still drops the old tileset
    // and puts the common font back.
    EXPECT_EQ(load_level_tileset(path("NONE.DAT").c_str(), -1), -1);
    EXPECT_EQ(tileset.datafile, nullptr);
    EXPECT_EQ(common.game_font, common_font_stub);
    std::system(("head -c 100 '" + path("ONE.DAT") + "' > '" + path("CUT.DAT") + "'").c_str());
    EXPECT_EQ(load_level_tileset(path("CUT.DAT").c_str(), -1), -1);
}

TEST_F(TilesetFiles, EditorNeedsABarrelPicture)
{
    pictures();
    // BARA000X is a plain bitmap, which tileset_fill would skip, yet it is enough to mark the set
    // as one with level graphics.
    ASSERT_TRUE(pack("GFX.DAT", "RLE tile.bmp BACK001\nBMP tile.bmp BARA000X\n"
                                "RLE tile.bmp BARX000\nFONT font.bmp FONT\n"));
    ASSERT_TRUE(pack("NOGFX.DAT", "RLE tile.bmp BACK001\nRLE tile.bmp BARA001\n"));
    Tileset t{};
    // Any object type named BARA000... makes it a level graphics set.
    ASSERT_EQ(editor_tileset_load(t, path("GFX.DAT").c_str(), -1), 0);
    EXPECT_NE(t.back_tiles[1], nullptr);
    EXPECT_EQ(t.barrel_a[0], nullptr);
    EXPECT_EQ(t.barrel_x[0], nullptr);
    EXPECT_EQ(common.game_font, t.font);

    // BARA001 does not count as the barrel picture. The load fails and leaves the slots empty,
    // even for the BACK001 in this file, but the datafile stays open, so the caller must still
    // unload it.
    EXPECT_EQ(editor_tileset_load(t, path("NOGFX.DAT").c_str(), -1), -1);
    EXPECT_NE(t.datafile, nullptr);
    EXPECT_EQ(t.back_tiles[1], nullptr);
    EXPECT_EQ(common.game_font, common_font_stub);
    editor_tileset_unload(t);
    EXPECT_EQ(t.datafile, nullptr);
}

TEST_F(TilesetFiles, NumberedSetIsInTheDataFolder)
{
    // A numbered tileset is KDATA/LEVSETnn.DAT beside the program.
    dir.enter();
    // The path is relative, so the scratch folder has to be entered first.
    ASSERT_EQ(mkdir("KDATA", 0755), 0);
    pictures();
    ASSERT_TRUE(pack("KDATA/LEVSET07.DAT", "RLE tile.bmp BACK009\n"));
    // Number 7 becomes LEVSET07.DAT and the path is not looked at. It may even be null, as in the
    // call for set 8, which fails because there is no LEVSET08.DAT.
    EXPECT_EQ(load_level_tileset("ignored", 7), 0);
    EXPECT_NE(tileset.back_tiles[9], nullptr);
    EXPECT_EQ(load_level_tileset(nullptr, 8), -1);
}
