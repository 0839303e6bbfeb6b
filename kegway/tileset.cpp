/*
 * Fills the tables of a Tileset by matching the object names of a loaded datafile against one list
 * of patterns. A load unloads the old datafile, reads the new one, fills the tables and lets a
 * font found in the file take over as common.game_font. The sprite, palette and font pointers lead
 * into the datafile's own memory, so they are valid just as long as it stays loaded. The game and
 * the editor share this path and differ by a flag. tileset_missing then holds a filled Tileset
 * against a level's cells.
 */
#include "kegway/tileset.h"

#include <cstdio>
#include <cstring>

#include "kegway/data_common.h"
#include "shell/datafile.h"
#include "shell/system.h"

namespace kegway {

Tileset tileset;

namespace {

// Gives the address of the slot, not its content, so that the caller can store a sprite through
// it. The lambdas below capture nothing, which lets them convert to this plain function pointer.
typedef RLE_SPRITE **(*SlotOf)(Tileset &t, int k);

// One sprite name of a tileset. Numbered names carry three digits after the
// prefix; numbers 0 to count - 1 are looked for, and `shift` is added to
// the number to find the slot.
struct Pattern {
    const char *prefix;
    int count;    // 0: a single sprite, no number
    int shift;    // slot = number + shift
    bool editor;  // the editor takes this name too
    SlotOf slot;
};

// The first entry that fits wins. An entry with count 0 is compared by its prefix alone, so
// "PANEL10" also lands on the panel. PATH and OVER look for one number fewer than their tables
// hold, because the shift moves the highest number onto the last slot.
const Pattern PATTERNS[] = {
    {"MOUSEPTR1", 0, 0, true, [](Tileset &t, int) { return &t.pointer_sprite; }},
    {"MOUSEPTR2", 0, 0, false, [](Tileset &t, int) { return &t.pointer_locked_sprite; }},
    {"OUTLNO", 0, 0, false, [](Tileset &t, int) { return &t.outline_no; }},
    {"OUTLYES", 0, 0, false, [](Tileset &t, int) { return &t.outline_yes; }},
    {"OUTLSWAP", 0, 0, false, [](Tileset &t, int) { return &t.outline_swap; }},
    {"PANEL1", 0, 0, false, [](Tileset &t, int) { return &t.panel_sprite; }},
    {"TIMER", 0, 0, false, [](Tileset &t, int) { return &t.timer_sprite; }},
    {"BACK", TILE_VALUES, 0, true, [](Tileset &t, int k) { return &t.back_tiles[k]; }},
    // PATH k and OVER k draw the cell values k + 1; value 0 is nothing.
    {"PATH", TILE_VALUES - 1, 1, true, [](Tileset &t, int k) { return &t.path_tiles[k]; }},
    {"OVER", TILE_VALUES - 1, 1, true, [](Tileset &t, int k) { return &t.overlay_tiles[k]; }},
    {"BARA", BARREL_FRAMES, 0, false, [](Tileset &t, int k) { return &t.barrel_a[k]; }},
    {"BARB", BARREL_FRAMES, 0, false, [](Tileset &t, int k) { return &t.barrel_b[k]; }},
    {"BARC", BARREL_FRAMES, 0, false, [](Tileset &t, int k) { return &t.barrel_c[k]; }},
    {"BARX", BARREL_FRAMES, 0, false, [](Tileset &t, int k) { return &t.barrel_x[k]; }},
    {"ARRINN", SIDES, 0, true, [](Tileset &t, int k) { return &t.arrow_in_no[k]; }},
    {"ARRINY", SIDES, 0, true, [](Tileset &t, int k) { return &t.arrow_in_yes[k]; }},
    {"ARROUTN", SIDES, 0, true, [](Tileset &t, int k) { return &t.arrow_out_no[k]; }},
    {"ARROUTY", SIDES, 0, true, [](Tileset &t, int k) { return &t.arrow_out_yes[k]; }},
};

enum { NUMBER_DIGITS = 3 };

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number of a name that continues `prefix` with three digits, or -1.
// Only the pattern's length is compared, so "BACK003X" is BACK003.
int name_number(const char *name, const char *prefix)
{
    const size_t n = std::strlen(prefix);
    if (std::strncmp(name, prefix, n) != 0)
        return -1;
    int number = 0;
    for (int i = 0; i < NUMBER_DIGITS; i++) {
        // The zero that ends a short name is no digit, so the loop stops there and does not read
        // past the end.
        if (!is_digit(name[n + i]))
            return -1;
        number = number * 10 + (name[n + i] - '0');
    }
    return number;
}

const char *object_name(const DATAFILE &d)
{
    if (!d.prop)
        return nullptr;
    for (const DATAFILE_PROPERTY *p = d.prop; p->type != DAT_END; p++)
        if (p->type == DAT_NAME)
            return p->dat;
    return nullptr;
}

// Frees nothing: a datafile still held by `t` must be unloaded before this, or its address is
// lost.
void empty_tables(Tileset &t, DATAFILE *data)
{
    t = Tileset{};
    t.datafile = data;
}

const char EDITOR_MARK[] = "BARA000";  // what makes a datafile a level graphics set

bool has_editor_mark(const DATAFILE *data)
{
    for (const DATAFILE *d = data; d->type != DAT_END; d++) {
        const char *name = object_name(*d);
        // sizeof counts the closing zero, so 1 comes off and seven characters are compared;
        // "BARA0001" passes as well.
        if (name && std::strncmp(name, EDITOR_MARK, sizeof EDITOR_MARK - 1) == 0)
            return true;
    }
    return false;
}

}  // namespace

std::string tileset_path(const char *name, int number)
{
    if (number < 0)
        return name ? name : "";
    char path[32];
    std::snprintf(path, sizeof path, "KDATA/LEVSET%02d.DAT", number);
    return path;
}

RLE_SPRITE **tileset_slot(Tileset &t, const char *name, bool editor)
{
    for (const Pattern &p : PATTERNS) {
        if (editor && !p.editor)
            continue;
        if (p.count == 0) {
            if (std::strncmp(name, p.prefix, std::strlen(p.prefix)) == 0)
                return p.slot(t, 0);
            continue;
        }
        const int k = name_number(name, p.prefix);
        // The range is tested before the shift: BARA015 fills barrel_a[15], BARA016 finds no slot,
        // and PATH003 goes to path_tiles[4].
        if (k >= 0 && k < p.count)
            return p.slot(t, k + p.shift);
    }
    return nullptr;
}

void tileset_fill(Tileset &t, DATAFILE *data, bool editor)
{
    empty_tables(t, data);
    if (!data)
        return;
    for (DATAFILE *d = data; d->type != DAT_END; d++) {
        if (!d->dat)
            continue;
        // Palettes and fonts are taken by type, whatever their name and also for the editor; a
        // sprite needs a name to be placed.
        if (d->type == DAT_PALETTE) {
            t.level_palette = (RGB *)d->dat;
        } else if (d->type == DAT_FONT) {
            t.font = (FONT *)d->dat;
        } else if (d->type == DAT_RLE_SPRITE) {
            const char *name = object_name(*d);
            if (!name)
                continue;
            if (RLE_SPRITE **slot = tileset_slot(t, name, editor))
                *slot = (RLE_SPRITE *)d->dat;
        }
    }
}

// Loads a tileset datafile into `t` after unloading what `t` held; the
// font, if any, becomes the game font. Tilesets are never protected.
static int tileset_load_into(Tileset &t, const char *name, int number, bool editor)
{
    data_password(nullptr);
    // The old tileset goes first, so a failed load leaves `t` empty and does not bring the earlier
    // one back.
    editor_tileset_unload(t);
    const std::string path = tileset_path(name, number);
    DATAFILE *data = load_datafile_checked(native_path(path).c_str());
    if (!data)
        return -1;
    if (editor && !has_editor_mark(data)) {
        // The unload above has emptied the tables. Storing the datafile here lets the next unload
        // free it.
        t.datafile = data;  // kept loaded, every table empty
        return -1;
    }
    tileset_fill(t, data, editor);
    if (t.font)
        common.game_font = t.font;
    return 0;
}

int load_level_tileset(const char *name, int number)
{
    return tileset_load_into(tileset, name, number, false);
}

void tileset_reset()
{
    unload_level_tileset();
    tileset = Tileset{};
}

void unload_level_tileset()
{
    editor_tileset_unload(tileset);
}

int editor_tileset_load(Tileset &t, const char *name, int number)
{
    return tileset_load_into(t, name, number, true);
}

void editor_tileset_unload(Tileset &t)
{
    // The game font may lead into this datafile, so it is switched back before that memory is
    // freed. `t` must have been zeroed or loaded before, since its fields decide what is done;
    // once emptied, a second call finds nothing to free.
    if (t.font)
        common.game_font = common.common_font;
    if (t.datafile)
        unload_datafile(t.datafile);
    empty_tables(t, nullptr);
}

// Stops at the first gap, in the order single sprites, burst frames, palette, then cells row by
// row. A numbered name is built in a static buffer, which the next such answer overwrites.
const char *tileset_missing(const Tileset &t, const Level &level)
{
    static char missing[16];
    struct Needed {
        const char *name;
        RLE_SPRITE *sprite;
    };
    const Needed singles[] = {
        {"BARA000", t.barrel_a[0]},       {"BARB000", t.barrel_b[0]},
        {"BARC000", t.barrel_c[0]},       {"MOUSEPTR1", t.pointer_sprite},
        {"MOUSEPTR2", t.pointer_locked_sprite}, {"OUTLNO", t.outline_no},
        {"OUTLYES", t.outline_yes},       {"OUTLSWAP", t.outline_swap},
        {"PANEL1", t.panel_sprite},
    };
    for (const Needed &n : singles)
        if (!n.sprite)
            return n.name;
    for (int k = 0; k < BURST_FRAMES; k++)
        if (!t.barrel_x[k]) {
            std::snprintf(missing, sizeof missing, "BARX%03d", k);
            return missing;
        }
    if (!t.level_palette)
        return "palette";
    for (int r = 0; r < GRID_ROWS; r++)
        for (int c = 0; c < GRID_COLS; c++) {
            // Background value 0 is a real tile, BACK000, while 0 in P or O stands for no tile;
            // hence the different lower bounds.
            const Cell &cell = level.grid[r][c];
            // Values beyond the tables draw nothing and so need nothing.
            const bool in_range[3] = {cell.b >= 0 && cell.b < TILE_VALUES,
                                      cell.p > 0 && cell.p < TILE_VALUES,
                                      cell.o > 0 && cell.o < TILE_VALUES};
            if (in_range[0] && !t.back_tiles[cell.b]) {
                std::snprintf(missing, sizeof missing, "BACK%03d", cell.b);
                return missing;
            }
            if (in_range[1] && !t.path_tiles[cell.p]) {
                // Takes the slot shift back off: an empty path_tiles[4] is reported as PATH003.
                std::snprintf(missing, sizeof missing, "PATH%03d", cell.p - 1);
                return missing;
            }
            if (in_range[2] && !t.overlay_tiles[cell.o]) {
                std::snprintf(missing, sizeof missing, "OVER%03d", cell.o - 1);
                return missing;
            }
        }
    return nullptr;
}

}  // namespace kegway
