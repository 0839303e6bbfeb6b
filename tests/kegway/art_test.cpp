// The drawn datafiles as the build packed them: COMMON.DAT's objects in the
// order and kinds the title and menu address them by, the logo, buttons,
// pointer and font fit for the screens that show them; each level tileset
// has every named picture, in its palette range, on the hexagon, with the
// nine paths under every position a rolling barrel takes.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "datcheck.h"
#include "kegway/data_common.h"
#include "kegway/rules_hexgrid.h"
#include "kegway/rules.h"
#include "kegway/tileset.h"

using namespace kegway;

namespace {

std::string kdata(const char *file)
{
    return game_dir() + "/KDATA/" + file;
}

// A picture as palette indices, whatever kind of object holds it.
struct Pixels {
    int w = 0, h = 0;
    std::vector<int> v;
    // Rows follow one another from the top, so (x, y) is at y * w + x. Outside the picture it
    // reads 0, the same as a transparent pixel, so callers can scan a fixed box whatever size the
    // picture has.
    int at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : v[y * w + x]; }
};

// Draws the object into an 8-bit memory bitmap and copies that out row by row, because the runs of
// an RLE sprite cannot be indexed by x and y. An object of any other type gives an empty 0 x 0
// result, not a failure.
Pixels pixels_of(const DATAFILE &o)
{
    Pixels p;
    BITMAP *b = nullptr;
    if (o.type == DAT_RLE_SPRITE) {
        RLE_SPRITE *s = (RLE_SPRITE *)o.dat;
        b = create_bitmap_ex(8, s->w, s->h);
        // A new bitmap's contents are undefined and drawing the sprite skips its transparent
        // pixels, so without the clear those would read as leftover colours.
        clear_to_color(b, 0);
        draw_rle_sprite(b, s, 0, 0);
    } else if (o.type == DAT_BITMAP) {
        BITMAP *s = (BITMAP *)o.dat;
        b = create_bitmap_ex(8, s->w, s->h);
        // The copy writes every pixel, index 0 included, so this branch needs no clear.
        blit(s, b, 0, 0, 0, 0, s->w, s->h);
    }
    if (!b)
        return p;
    p.w = b->w;
    p.h = b->h;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            p.v.push_back(b->line[y][x]);
    destroy_bitmap(b);
    return p;
}

// Lowest and highest non-zero index, or {256, -1} for an empty picture.
std::pair<int, int> index_span(const Pixels &p)
{
    int lo = 256, hi = -1;
    for (int c : p.v)
        if (c) {
            lo = std::min(lo, c);
            hi = std::max(hi, c);
        }
    return {lo, hi};
}

// The weights add up to 100, so the result stays on the palette's own 0-63 scale: white (63, 63,
// 63) gives 63 and pure green (0, 63, 0) gives 3717 / 100 = 37.
int brightness(const RGB &c)
{
    return (c.r * 30 + c.g * 59 + c.b * 11) / 100;
}

// Box pixel (x, y) of cell (2, 4) is that cell's, as the game maps points.
bool in_hexagon(int x, int y)
{
    int ox, oy;
    // cell_origin supplies the cell's corner on the playfield; adding it turns box coordinates
    // into the ones cell_at expects.
    cell_origin(2, 4, ox, oy);
    return cell_at(ox + x, oy + y) == CellPos{2, 4};
}

// Owns the datafile: the objects found by named and last_of are good only while this lives, and it
// must not be copied, or both copies would unload the same data. A failed load leaves data null,
// which callers have to rule out first, since both searches read the first object at once.
struct Loaded {
    DATAFILE *data = nullptr;
    explicit Loaded(const std::string &path) : data(load_datafile(path.c_str())) {}
    ~Loaded()
    {
        if (data)
            unload_datafile(data);
    }
    // Returns the first object whose name property matches exactly, or null when the search
    // reaches the end marker.
    const DATAFILE *named(const std::string &name) const
    {
        for (DATAFILE *o = data; o->type != DAT_END; o++)
            if (name == get_datafile_property(o, DAT_NAME))
                return o;
        return nullptr;
    }
    // Goes through the whole file and keeps overwriting its candidate, so with several objects of
    // the type the last one wins; null means there was none.
    const DATAFILE *last_of(int type) const
    {
        const DATAFILE *f = nullptr;
        for (DATAFILE *o = data; o->type != DAT_END; o++)
            if (o->type == type)
                f = o;
        return f;
    }
};

// Every glyph of a font drawn in its own colours.
Pixels glyph_pixels(FONT *f)
{
    BITMAP *b = create_bitmap_ex(8, 1200, 40);
    clear_to_color(b, 0);
    std::string s;
    // Codes 33 to 126, the 94 printable characters after the space, which has nothing to draw.
    for (int c = 33; c < 127; c++)
        s += (char)c;
    // A text colour of -1 keeps the colours stored in a colour font, which is what the range
    // checks need to see; the background of -1 leaves the cleared 0 around the glyphs.
    textout_ex(b, f, s.c_str(), 0, 0, -1, -1);
    Pixels p;
    p.w = b->w;
    p.h = b->h;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            p.v.push_back(b->line[y][x]);
    destroy_bitmap(b);
    return p;
}

}  // namespace

// ---- COMMON.DAT ----

TEST(CommonDat, ObjectsInTheOrderAndKindsTheMenuUses)
{
    std::vector<DatObject> objects = dat_list(kdata("COMMON.DAT"));
    // Positions count from 0: the font is object 6, the palettes are 4, 5, 7 and 9, and 12 to 21
    // alternate RLE and BMP for the normal and lit pictures of the five buttons. An object put in
    // or taken out shifts the numbers of all that follow, and the tables below use those numbers.
    EXPECT_EQ(dat_types(objects),
              "RLE RLE RLE RLE PAL PAL FONT PAL RLE PAL BMP RLE "
              "RLE BMP RLE BMP RLE BMP RLE BMP RLE BMP RLE");
    // The program's own check of the file accepts it.
    DATAFILE *d = load_common_datafile(kdata("COMMON.DAT").c_str());
    EXPECT_NE(d, nullptr);
    if (d)
        unload_datafile(d);
}

// An object number, its offset from the logo's left edge and top, and the inclusive range of
// palette indices it may use.
struct LogoCase {
    int object, dx, dy, lo, hi;
};
const LogoCase logo[6] = {{1, 0, 0, 0, 47},   {0, 96, 32, 48, 95}, {22, 192, 32, 0, 47},
                          {11, 270, 32, 0, 95}, {2, 360, 0, 0, 47}, {3, 404, 0, 48, 95}};
// The object numbers of the button's two pictures and the screen position of their top left
// corner.
struct ButtonCase {
    const char *label;
    int normal, lit, x, y;
};
const ButtonCase buttons[5] = {{"Play", 20, 21, 226, 245},        {"Editor", 16, 17, 76, 135},
                               {"High scores", 14, 15, 396, 131}, {"Options", 18, 19, 70, 304},
                               {"Quit", 12, 13, 391, 304}};

TEST(CommonDat, LogoPiecesFitTheFlashAndKeepToTheirPaletteHalves)
{
    Loaded c(kdata("COMMON.DAT"));
    ASSERT_NE(c.data, nullptr);
    for (const LogoCase &k : logo) {
        SCOPED_TRACE(k.object);
        Pixels p = pixels_of(c.data[k.object]);
        EXPECT_LE(p.w, 96);
        EXPECT_LE(p.h, 128);
        auto span = index_span(p);
        // index_span leaves out index 0, so a range starting at 0 is checked from 1.
        EXPECT_GE(span.first, std::max(k.lo, 1));
        EXPECT_LE(span.second, k.hi);
        // The flash adds 96 or 144; the result must stay within 144-191.
        if (k.object != 11) {
            // Both halves land on the same 48 entries: 0-47 plus 144 and 48-95 plus 96 each end at
            // 191. Object 11 uses both halves, so no single addition fits it and it is left out.
            int add = k.lo == 0 ? 144 : 96;
            EXPECT_LE(span.second + add, 191);
        }
    }
}

TEST(CommonDat, ButtonsAreShapedAndTheirHitMasksMatchThePictures)
{
    Loaded c(kdata("COMMON.DAT"));
    ASSERT_NE(c.data, nullptr);
    for (const ButtonCase &b : buttons) {
        SCOPED_TRACE(b.label);
        Pixels normal = pixels_of(c.data[b.normal]);
        Pixels lit = pixels_of(c.data[b.lit]);
        // The sizes must agree before the comparison below, which uses one index for both pixel
        // lists.
        ASSERT_EQ(lit.w, normal.w);
        ASSERT_EQ(lit.h, normal.h);
        int w = lit.w, h = lit.h;
        for (auto corner : {std::make_pair(0, 0), std::make_pair(w - 1, 0), std::make_pair(0, h - 1),
                            std::make_pair(w - 1, h - 1)})
            EXPECT_EQ(lit.at(corner.first, corner.second), 0) << corner.first << "," << corner.second;
        EXPECT_NE(lit.at(w / 2, h / 2), 0);
        // The mask answers exactly where the normal picture is drawn, and
        // the highlight looks different.
        int differ = 0, shape_mismatch = 0;
        for (int i = 0; i < w * h; i++) {
            // Compares drawn against not drawn, so a pixel may change colour between the two
            // pictures but may not appear or vanish.
            shape_mismatch += (lit.v[i] != 0) != (normal.v[i] != 0);
            differ += lit.v[i] != normal.v[i];
        }
        EXPECT_EQ(shape_mismatch, 0);
        // More than a third of the whole box has to change, transparent corners included in the
        // count: a 90 x 60 picture has 5400 pixels and needs at least 1801 different ones.
        EXPECT_GT(differ, w * h / 3);
        auto span = index_span(normal);
        EXPECT_GE(span.first, 144) << "menu entries come from object 7";
        span = index_span(lit);
        EXPECT_GE(span.first, 144);
    }
}

TEST(CommonDat, MenuButtonsStayOnScreenClearOfTheLogoAndOfEachOther)
{
    Loaded c(kdata("COMMON.DAT"));
    ASSERT_NE(c.data, nullptr);
    // One entry per screen pixel, holding who drew there last: -1 for nobody, a logo piece's
    // object number, or 100 plus a button's place in the table. Object numbers end at 22, so the
    // two kinds cannot be confused.
    std::vector<int> owner(640 * 480, -1);
    auto put = [&](const Pixels &p, int x0, int y0, int who) {
        for (int y = 0; y < p.h; y++)
            for (int x = 0; x < p.w; x++) {
                // Transparent pixels claim nothing, so the boxes of two pictures may overlap as
                // long as what is drawn in them does not.
                if (!p.at(x, y))
                    continue;
                int sx = x0 + x, sy = y0 + y;
                // A failed assertion leaves the lambda, not the test, so the remaining pictures
                // are still placed. It also guards the index into owner below.
                ASSERT_TRUE(sx >= 0 && sy >= 0 && sx < 640 && sy < 480) << who;
                int &o = owner[sy * 640 + sx];
                if (who >= 100) {
                    EXPECT_TRUE(o < 100) << "button " << who - 100 << " overlaps " << o << " at " << sx << "," << sy;
                    if (o >= 0)
                        return;
                }
                o = who;
            }
    };
    for (const LogoCase &k : logo)
        put(pixels_of(c.data[k.object]), 90 + k.dx, k.dy, k.object);
    // The lit picture stands for both states, since the test above holds the normal one to the
    // same size and shape.
    for (int i = 0; i < 5; i++)
        put(pixels_of(c.data[buttons[i].lit]), buttons[i].x, buttons[i].y, 100 + i);
}

TEST(CommonDat, FontReadsInEveryPaletteThatShowsIt)
{
    Loaded c(kdata("COMMON.DAT"));
    ASSERT_NE(c.data, nullptr);
    FONT *f = (FONT *)c.data[6].dat;
    Pixels g = glyph_pixels(f);
    auto span = index_span(g);
    EXPECT_GE(span.first, 176);
    EXPECT_LE(span.second, 183);
    // Menu and options: entries 176-183 come from object 7.
    const RGB *menu = (const RGB *)c.data[7].dat;
    // On the 0-63 scale, 32 is just over half, so each of the font's eight shades has to stand out
    // from a dark screen.
    for (int i = 176; i <= 183; i++)
        EXPECT_GE(brightness(menu[i]), 32) << i;
    // Table lines are 30 pixels apart; the options bars 30 high with their
    // values from x 172 of the bar on.
    EXPECT_LE(text_height(f), 26);
    // With 10 pixels before it, a label must end by 168, four short of where the values begin.
    for (const char *label : {"Backdrop bright:", "Effects volume:", "Pointer bright:", "Music volume:"})
        EXPECT_LE(10 + text_length(f, label), 168) << label;
}

TEST(CommonDat, PointerBarrelAndPalettes)
{
    Loaded c(kdata("COMMON.DAT"));
    ASSERT_NE(c.data, nullptr);
    Pixels ptr = pixels_of(c.data[8]);
    EXPECT_NE(ptr.at(3, 3), 0) << "the tip is the hot spot";
    auto span = index_span(ptr);
    EXPECT_GE(span.first, 144);
    Pixels barrel = pixels_of(c.data[10]);
    span = index_span(barrel);
    EXPECT_GE(span.first, 192) << "drawn in object 9's entries";
    // Round, since it is drawn rotated: the corners stay clear.
    EXPECT_EQ(barrel.at(0, 0) | barrel.at(barrel.w - 1, 0) | barrel.at(0, barrel.h - 1) |
                  barrel.at(barrel.w - 1, barrel.h - 1),
              0);
    EXPECT_NE(barrel.at(barrel.w / 2, barrel.h / 2), 0);
    const RGB *p4 = (const RGB *)c.data[4].dat;
    // Components are never negative, so a sum of 0 means that all three are 0.
    EXPECT_EQ(p4[0].r + p4[0].g + p4[0].b, 0) << "entry 0 is the black screen";
}

// ---- level tilesets ----

struct Range {
    const char *prefix;
    int count;  // numbered 000.., or 0 for a single name
    // Both ends are included, and the transparent index 0 is not counted.
    int lo, hi;
};
// Apart from OVER, which may use backdrop and path colours alike, each kind keeps to one band:
// backdrops 1-127, paths 128-159, barrels 160-175, pointers 184-191, the rest 192-255. The gap at
// 176-183 belongs to the font, which is checked separately because it is not a sprite.
const Range tileset_slots[] = {
    {"BACK", 16, 1, 127},   {"PATH", 15, 128, 159}, {"OVER", 15, 1, 159},   {"BARA", 1, 160, 175},
    {"BARB", 1, 160, 175},  {"BARC", 1, 160, 175},  {"BARX", 8, 160, 175},  {"ARRINN", 6, 192, 255},
    {"ARRINY", 6, 192, 255}, {"ARROUTN", 6, 192, 255}, {"ARROUTY", 6, 192, 255}, {"OUTLNO", 0, 192, 255},
    {"OUTLYES", 0, 192, 255}, {"OUTLSWAP", 0, 192, 255}, {"MOUSEPTR1", 0, 184, 191},
    {"MOUSEPTR2", 0, 184, 191}, {"PANEL1", 0, 192, 255}, {"TIMER", 0, 192, 255},
};

std::vector<std::string> slot_names(const Range &r)
{
    std::vector<std::string> out;
    // A count of 0 means the bare name, while a count of 1 still gets a number: TIMER stays TIMER,
    // but BARA becomes BARA000.
    if (!r.count)
        return {r.prefix};
    for (int i = 0; i < r.count; i++) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%03d", r.prefix, i);
        out.push_back(buf);
    }
    return out;
}

class TilesetFile : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        // Each test loads its own copy of the file named by the parameter. If that fails, the
        // assertion below keeps the test body from running, so the tests can use set->data
        // unchecked.
        set.reset(new Loaded(kdata(GetParam())));
        ASSERT_NE(set->data, nullptr);
    }
    Pixels sprite(const std::string &name)
    {
        const DATAFILE *o = set->named(name);
        // A fatal assertion cannot be used in a function that returns a value, so a missing name
        // is recorded as a failure and an empty picture is returned, which reads as transparent
        // everywhere.
        EXPECT_NE(o, nullptr) << name;
        return o ? pixels_of(*o) : Pixels{};
    }
    std::unique_ptr<Loaded> set;
};

TEST_P(TilesetFile, TheGameLoaderFillsEverySlot)
{
    // The braces set every pointer to null, so a slot the loader did not fill shows up as null
    // below instead of as garbage.
    Tileset t{};
    tileset_fill(t, set->data, false);
    // The text beside each pointer serves just to name the slot in a failure message.
    std::vector<std::pair<std::string, RLE_SPRITE *>> slots = {
        {"MOUSEPTR1", t.pointer_sprite}, {"MOUSEPTR2", t.pointer_locked_sprite}, {"OUTLNO", t.outline_no},
        {"OUTLYES", t.outline_yes},      {"OUTLSWAP", t.outline_swap},           {"PANEL1", t.panel_sprite},
        {"TIMER", t.timer_sprite},       {"BARA000", t.barrel_a[0]},             {"BARB000", t.barrel_b[0]},
        {"BARC000", t.barrel_c[0]}};
    for (int k = 0; k < 16; k++)
        slots.push_back({"BACK" + std::to_string(k), t.back_tiles[k]});
    // Path numbers start at 1 while the names in the file start at 000, so slot k is reported as
    // number k - 1; slot 0 is not checked.
    for (int k = 1; k < 16; k++) {
        slots.push_back({"PATH" + std::to_string(k - 1), t.path_tiles[k]});
        slots.push_back({"OVER" + std::to_string(k - 1), t.overlay_tiles[k]});
    }
    for (int k = 0; k < 8; k++)
        slots.push_back({"BARX" + std::to_string(k), t.barrel_x[k]});
    for (int s = 0; s < SIDES; s++) {
        slots.push_back({"ARRINN" + std::to_string(s), t.arrow_in_no[s]});
        slots.push_back({"ARRINY" + std::to_string(s), t.arrow_in_yes[s]});
        slots.push_back({"ARROUTN" + std::to_string(s), t.arrow_out_no[s]});
        slots.push_back({"ARROUTY" + std::to_string(s), t.arrow_out_yes[s]});
    }
    for (const auto &slot : slots)
        EXPECT_NE(slot.second, nullptr) << slot.first;
    EXPECT_NE(t.level_palette, nullptr);
    EXPECT_NE(t.font, nullptr);
}

TEST_P(TilesetFile, EverySlotIsANamedSpriteInItsPaletteRange)
{
    std::vector<DatObject> listed = dat_list(kdata(GetParam()));
    std::map<std::string, std::string> kind;
    for (const DatObject &o : listed)
        kind[o.name] = o.type;
    for (const Range &r : tileset_slots)
        for (const std::string &name : slot_names(r)) {
            SCOPED_TRACE(name);
            // Looking up a name that is not in the map adds it with an empty kind, so a missing
            // object fails here just as one of the wrong kind does.
            ASSERT_EQ(kind[name], "RLE");
            Pixels p = sprite(name);
            auto span = index_span(p);
            EXPECT_GE(span.first, r.lo);
            EXPECT_LE(span.second, r.hi);
            // Picks the kinds that must fill the 64 x 64 cell box by ruling out barrels, pointers
            // and the panel by their first letters. BACK passes because it differs from BAR at the
            // third letter; PATH shares its P with PANEL1 and is let back in by the next
            // condition.
            bool in_box = std::string(r.prefix).compare(0, 3, "BAR") != 0 && r.prefix[0] != 'M' && r.prefix[0] != 'P';
            if (in_box || std::string(r.prefix) == "PATH") {
                EXPECT_EQ(p.w, 64);
                EXPECT_EQ(p.h, 64);
            }
        }
    ASSERT_NE(set->last_of(DAT_PALETTE), nullptr);
    const DATAFILE *font = set->last_of(DAT_FONT);
    ASSERT_NE(font, nullptr);
    auto span = index_span(glyph_pixels((FONT *)font->dat));
    EXPECT_GE(span.first, 176);
    EXPECT_LE(span.second, 183);
    const RGB *pal = (const RGB *)set->last_of(DAT_PALETTE)->dat;
    EXPECT_EQ(pal[0].r + pal[0].g + pal[0].b, 0) << "colour 0 draws the shadows";
}

TEST_P(TilesetFile, BackdropsCoverTheHexagonExactlyAndEverythingElseStaysInIt)
{
    for (int k = 0; k < 16; k++) {
        char name[16];
        std::snprintf(name, sizeof name, "BACK%03d", k);
        Pixels p = sprite(name);
        int holes = 0, spills = 0;
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++) {
                // A hole is a hexagon pixel left transparent and a spill is a drawn pixel outside
                // it. With both at 0 the drawn shape is exactly the hexagon, so neighbouring
                // backdrops leave no gap and do not paint over each other.
                holes += in_hexagon(x, y) && !p.at(x, y);
                spills += !in_hexagon(x, y) && p.at(x, y);
            }
        EXPECT_EQ(holes, 0) << name;
        EXPECT_EQ(spills, 0) << name;
    }
    // These 33 pictures may leave parts of the hexagon clear, so spills alone are counted for
    // them.
    std::vector<std::string> inside;
    for (const char *prefix : {"PATH", "OVER"})
        for (int k = 0; k < 15; k++) {
            char name[16];
            std::snprintf(name, sizeof name, "%s%03d", prefix, k);
            inside.push_back(name);
        }
    for (const char *n : {"OUTLNO", "OUTLYES", "OUTLSWAP"})
        inside.push_back(n);
    for (const std::string &name : inside) {
        Pixels p = sprite(name);
        int spills = 0;
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++)
                spills += !in_hexagon(x, y) && p.at(x, y);
        EXPECT_EQ(spills, 0) << name;
    }
}

TEST_P(TilesetFile, EveryBarrelPositionAlongAPathLiesOnIt)
{
    // Roll a barrel through each path both ways, every step of `travel`.
    int ox, oy;
    // The barrel below is placed in the same cell, so taking this origin from its centre gives a
    // position inside the path's picture.
    cell_origin(2, 4, ox, oy);
    for (int p = 1; p <= 15; p++) {
        char name[16];
        std::snprintf(name, sizeof name, "PATH%03d", p - 1);
        Pixels pic = sprite(name);
        for (int entry = 0; entry < SIDES; entry++) {
            // A negative exit means that this path does not open on that side. Trying every side
            // as the entry covers both directions of each stretch.
            int exit = path_exit(p, entry);
            if (exit < 0)
                continue;
            for (int travel = 0; travel < 64; travel++) {
                Barrel b{2, 4, entry, exit, travel, 0, 1};
                int x, y;
                barrel_centre(b, x, y);
                // The barrel's centre is what has to lie on the path, not its whole outline. A
                // centre outside the picture reads as 0 and fails too.
                EXPECT_NE(pic.at(x - ox, y - oy), 0) << name << " from side " << entry << " travel " << travel;
            }
        }
    }
}

TEST_P(TilesetFile, CursorMarkersAndPointersAreTellable)
{
    // Averages the palette colours of the drawn pixels: the mean red, green and blue go out
    // through the references and the mean brightness is returned, all on the 0-63 scale. Leaving
    // out index 0 keeps the empty surroundings from darkening the result.
    auto mean_brightness = [&](const Pixels &p, int &r, int &g, int &b) {
        const RGB *pal = (const RGB *)set->last_of(DAT_PALETTE)->dat;
        long sr = 0, sg = 0, sb = 0, n = 0, sum = 0;
        for (int c : p.v)
            if (c) {
                sr += pal[c].r, sg += pal[c].g, sb += pal[c].b, n++;
                sum += brightness(pal[c]);
            }
        // A picture with nothing drawn gives 0 throughout instead of dividing by zero.
        r = n ? sr / n : 0, g = n ? sg / n : 0, b = n ? sb / n : 0;
        return n ? (int)(sum / n) : 0;
    };
    // Outlines: refused reads red, accepted green, swap blue.
    int r, g, b;
    // The returned brightness is not needed here; the outlines are judged by which component
    // leads, with a margin of more than 15.
    mean_brightness(sprite("OUTLNO"), r, g, b);
    EXPECT_GT(r, g + 15);
    mean_brightness(sprite("OUTLYES"), r, g, b);
    EXPECT_GT(g, r + 15);
    mean_brightness(sprite("OUTLSWAP"), r, g, b);
    EXPECT_GT(b, r + 15);
    // Arrows: "yes" clearly brighter than "no"; in and out point differently.
    for (int s = 0; s < 6; s++) {
        char yes[16], no[16], out[16];
        std::snprintf(yes, sizeof yes, "ARRINY%03d", s);
        std::snprintf(no, sizeof no, "ARRINN%03d", s);
        std::snprintf(out, sizeof out, "ARROUTY%03d", s);
        // Both calls write to the same r, g and b in no fixed order, which does no harm because
        // just the returned values are compared.
        EXPECT_GT(mean_brightness(sprite(yes), r, g, b), mean_brightness(sprite(no), r, g, b) + 12) << s;
        EXPECT_NE(sprite(yes).v, sprite(out).v) << s;
    }
    Pixels p1 = sprite("MOUSEPTR1"), p2 = sprite("MOUSEPTR2");
    EXPECT_NE(p1.at(3, 3), 0);
    EXPECT_NE(p2.at(3, 3), 0);
    EXPECT_NE(p1.v, p2.v);
    // Barrel pictures share one size near the 16-pixel collision box.
    Pixels a = sprite("BARA000");
    EXPECT_GE(a.w, 16);
    EXPECT_LE(a.w, 24);
    // The numbered BARX pictures are sampled by their first and last.
    for (const char *n : {"BARB000", "BARC000", "BARX000", "BARX007"}) {
        Pixels q = sprite(n);
        EXPECT_EQ(q.w, a.w) << n;
        EXPECT_EQ(q.h, a.h) << n;
    }
}

TEST_P(TilesetFile, ClockFaceAndPanelLeaveRoomForWhatIsDrawnOnThem)
{
    Pixels t = sprite("TIMER");
    // Inside the area the level erases behind the clock: (12, 10) 40 x 44.
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            if (t.at(x, y)) {
                // The limits are the erased area's edges, 12 + 40 = 52 and 10 + 44 = 54, both
                // excluded. A pixel drawn beyond them would not be erased with the rest.
                ASSERT_TRUE(x >= 12 && x < 52 && y >= 10 && y < 54) << x << "," << y;
            }
    // The sector (radius 7 round the cell centre) lies on the dial.
    for (int y = 25; y <= 39; y++)
        for (int x = 25; x <= 39; x++)
            if ((x - 32) * (x - 32) + (y - 32) * (y - 32) <= 49) {
                // The scanned square is 32 plus and minus 7, cut to a circle by 7 squared = 49:
                // (36, 37) gives 16 + 25 = 41 and must be drawn, while (37, 37) gives 50 and is
                // skipped.
                EXPECT_NE(t.at(x, y), 0) << x << "," << y;
            }
    const DATAFILE *font = set->last_of(DAT_FONT);
    FONT *f = (FONT *)font->dat;
    Pixels panel = sprite("PANEL1");
    // The panel needs 28 pixels of height beyond a line of its own font, and below, 16 of width
    // beyond the word.
    EXPECT_GE(panel.h, 28 + text_height(f));
    EXPECT_GE(panel.w, text_length(f, "CLOCKED") + 16);
}

// Runs each of the six tests above once per tileset file; another tileset is covered by adding its
// name here.
INSTANTIATE_TEST_SUITE_P(Sets, TilesetFile, ::testing::Values("LEVSET01.DAT", "LEVSET02.DAT"));
