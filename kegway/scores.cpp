#include "kegway/scores.h"

#include <algorithm>

#include "kegway/data_common.h"
#include "kegway/effects.h"
#include "kegway/screen_game.h"
#include "kegway/levelset.h"
#include "kegway/sound.h"
#include "shell/pages.h"
#include "shell/palette.h"

namespace kegway {

namespace {

enum {
    FONT_RAMP = 176,  // the font's own shading, entries 176-183
    FONT_RAMP_LAST = 183,
    RAMP = 8,
    NAME_OFFSET_STEP = 8,
    NAME_FIRST_OFFSET = -160,  // row 0's names in the red ramp
    OLIVE = -72,
    GREY = -168,
    MAGENTA = -80,
    WARNING_ENTRY = 112,
    // The screen's own colours, beside the ramps: a bar under the heading
    // and the frame round the table.
    BAR_ENTRY = 113,
    FRAME_DARK_ENTRY = 114,
    FRAME_LIGHT_ENTRY = 115,
    BAR_BOTTOM = 25,
    FRAME_LEFT = 10, FRAME_TOP = 58, FRAME_RIGHT = 629, FRAME_BOTTOM = 394
};

// Each ramp: how far red, green and blue fall per shade (3 or 6), from 63;
// a negative value holds that component at its magnitude instead.
struct Ramp {
    int r, g, b;
};
const Ramp ramps[] = {
    {3, 3, 3},   // 8-15 grey
    {0, 6, 6},   // 16-23 red
    {0, 3, 6},   // 24-31 orange
    {0, 0, 6},   // 32-39 yellow
    {3, 0, 6},   // 40-47 yellow-green
    {6, 0, 6},   // 48-55 green
    {6, 0, 3},   // 56-63 spring green
    {6, 0, 0},   // 64-71 cyan
    {6, 3, 0},   // 72-79 azure
    {6, 6, 0},   // 80-87 blue
    {3, 6, 0},   // 88-95 violet
    {0, 6, 0},   // 96-103 magenta
    {6, 6, -16}, // 104-111 olive
};

unsigned char shade(int fall, int k)
{
    return (unsigned char)(fall < 0 ? -fall : 63 - fall * k);
}

// The table title is read afresh on every submission.
std::string table_title;

int prepare_table()
{
    hiscore.config.font = common.game_font;
    if (level_set_title(table_title) != 0)
        return -1;
    hiscore.config.title = table_title.c_str();
    return 0;
}

void set_lines(std::string &text)
{
    text += "levels=" + levelset.set_title + "\r\n";
    if (levelset.levlistnum == 0)
        text += "defaultlevels=1\r\n";
}

void table_palette()
{
    hiscore.config.font = common.game_font;
    PALETTE pal;
    kegway_table_palette(pal);
    palette_show(pal);
    // The heading on a bar of its own, the table in an olive frame.
    BITMAP *page = pages.draw_page;
    rectfill(page, 0, 0, page->w - 1, BAR_BOTTOM, BAR_ENTRY);
    hline(page, 0, BAR_BOTTOM + 1, page->w - 1, FRAME_LIGHT_ENTRY);
    rect(page, FRAME_LEFT, FRAME_TOP, FRAME_RIGHT, FRAME_BOTTOM, FRAME_DARK_ENTRY);
    rect(page, FRAME_LEFT + 2, FRAME_TOP + 2, FRAME_RIGHT - 2, FRAME_BOTTOM - 2, FRAME_LIGHT_ENTRY);
}

void recolour_item(HiscoreItem item, int row, int x, int y, int w, int h)
{
    recolour_text(pages.draw_page, x, y, w, h, kegway_recolour_offset(item, row));
}

void cheer()
{
    play_effect(EFFECT_CHEER);
}

}  // namespace

std::string kegway_score_file(const char *prefix)
{
    std::string name = prefix;
    name.erase(name.size() - std::min<size_t>(4, name.size()));
    return name + "HIS";
}

void kegway_table_palette(RGB *out)
{
    for (int i = 0; i < PAL_SIZE; i++)
        out[i] = RGB{0, 0, 0, 0};
    int entry = RAMP;
    for (const Ramp &ramp : ramps)
        for (int k = 0; k < RAMP; k++, entry++)
            out[entry] = RGB{shade(ramp.r, k), shade(ramp.g, k), shade(ramp.b, k), 0};
    out[WARNING_ENTRY] = RGB{63, 0, 0, 0};
    out[BAR_ENTRY] = RGB{12, 11, 3, 0};
    out[FRAME_DARK_ENTRY] = RGB{22, 21, 6, 0};
    out[FRAME_LIGHT_ENTRY] = RGB{44, 42, 12, 0};
}

int kegway_recolour_offset(HiscoreItem item, int row)
{
    switch (item) {
    case HISCORE_HEADING:
    case HISCORE_RANK: return OLIVE;
    case HISCORE_HEADERS: return MAGENTA;
    case HISCORE_NAME: return NAME_FIRST_OFFSET + NAME_OFFSET_STEP * row;
    default: return GREY;  // title, score, level
    }
}

void recolour_text(BITMAP *bmp, int x, int y, int w, int h, int offset)
{
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, bmp->w), y1 = std::min(y + h, bmp->h);
    acquire_bitmap(bmp);
    for (int py = y0; py < y1; py++)
        for (int px = x0; px < x1; px++) {
            // Only the font's own shading moves, so a pixel that two
            // overlapping items share is moved once.
            const int p = _getpixel(bmp, px, py);
            if (p >= FONT_RAMP && p <= FONT_RAMP_LAST)
                _putpixel(bmp, px, py, p + offset);
        }
    release_bitmap(bmp);
}

void kegway_hiscore_setup()
{
    HiscoreConfig &c = hiscore.config;
    c = HiscoreConfig{};
    c.divisor = KEGWAY_SCORE_DIVISOR;
    c.default_name = "Kegway";
    c.heading = "Boldest, Best Barrel Barons";
    c.title = "";
    c.level_x = 550;
    c.level_end = "end";
    c.font = common.game_font;
    c.file_name = kegway_score_file;
    c.prepare = prepare_table;
    c.extra_lines = set_lines;
    c.screen_start = table_palette;
    c.item_drawn = recolour_item;
    c.name_wanted = cheer;
}

}  // namespace kegway
