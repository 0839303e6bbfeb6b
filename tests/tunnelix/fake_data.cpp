#include "fake_data.h"

#include <cerrno>
#include <cstring>

#include "tunnelix/data_items.h"
#include "tunnelix/data.h"

using namespace tunnelix;

PALETTE fake_palette;

namespace {

// The extra slot holds the DAT_END marker that closes the list.
DATAFILE objects[ITEM_COUNT + 1];
unsigned char effect_bytes[4];

void start_library()
{
    static bool started = false;
    if (!started) {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        set_color_depth(8);
        started = true;
    }
}

// Asks pixel(arg, x, y) for the value of each pixel; the caller owns the bitmap returned.
BITMAP *filled(int w, int h, int (*pixel)(int, int, int), int arg)
{
    BITMAP *b = create_bitmap_ex(8, w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            b->line[y][x] = (unsigned char)pixel(arg, x, y);
    return b;
}

int flat(int value, int, int)
{
    return value;
}

int dug_at(int, int x, int y)
{
    return dug_pixel(x, y);
}

RLE_SPRITE *rle_of(int w, int h, int value)
{
    BITMAP *b = filled(w, h, flat, value);
    // The sprite holds its own copy of the pixels, so the bitmap can go straight after.
    RLE_SPRITE *r = get_rle_sprite(b);
    destroy_bitmap(b);
    return r;
}

void put(int item, int type, void *dat, long size = 0)
{
    objects[item].type = type;
    objects[item].dat = dat;
    objects[item].size = size;
    objects[item].prop = nullptr;
}

}  // namespace

int soil_pixel(int soil, int x, int y)
{
    // The remainder is 0 to 99, so values run from 1 to 100: soil 2 at (3, 4) gives 1 + 45 % 100 =
    // 46.
    return 1 + (x + 2 * y + 17 * soil) % 100;
}

int dug_pixel(int x, int y)
{
    // Values run from 101 to 126, clear of the soil range: (10, 5) gives 101 + 35 % 26 = 110.
    return 101 + (x * 3 + y) % 26;
}

void fake_data_install()
{
    start_library();
    // Must come before the memset below, which would lose the pointers to pictures still
    // allocated.
    fake_data_remove();
    for (int i = 0; i < PAL_SIZE; i++)
        fake_palette[i] = RGB{(unsigned char)(i / 4), (unsigned char)(i / 4), (unsigned char)(i / 4), 0};
    // Pure colours for makecol: red, white, a near-black and the score box.
    fake_palette[120] = RGB{63, 0, 0, 0};
    fake_palette[121] = RGB{63, 63, 63, 0};
    fake_palette[122] = RGB{2, 2, 2, 0};
    fake_palette[123] = RGB{10, 1, 1, 0};
    fake_palette[124] = RGB{32, 32, 32, 0};
    select_palette(fake_palette);

    std::memset(objects, 0, sizeof objects);
    for (int i = 0; i < 4; i++)
        put(i, DAT_DATA, &effect_bytes[i], 1);
    put(ITEM_DUG, DAT_BITMAP, filled(64, 64, dug_at, 0));
    const int title_items[8] = {5, 6, 7, 16, 18, 22, 26, 29};
    for (int item : title_items)
        put(item, DAT_BITMAP, filled(48, 60, flat, 40));
    put(ITEM_GAME_POINTER, DAT_RLE_SPRITE, rle_of(12, 22, 121));
    put(ITEM_GAME_PALETTE, DAT_PALETTE, fake_palette, sizeof(PALETTE));
    for (int k = 1; k <= 6; k++)
        put(ITEM_SOIL_FIRST - 1 + k, DAT_BITMAP, filled(64, 64, soil_pixel, k));
    put(ITEM_MENU_POINTER, DAT_RLE_SPRITE, rle_of(16, 22, 121));
    for (int item = ITEM_MOLE_STEP; item <= ITEM_MOLE_STRIDE; item++)
        put(item, DAT_BITMAP, filled(28, 44, flat, 50 + item));
    put(ITEM_PANEL_TOP, DAT_BITMAP, filled(128, 48, flat, 30));
    put(ITEM_PANEL_BOTTOM, DAT_BITMAP, filled(128, 48, flat, 31));
    put(ITEM_OBSTACLE, DAT_RLE_SPRITE, rle_of(40, 40, 99));
    put(ITEM_FONT, DAT_FONT, font);
    put(ITEM_MENU_PALETTE, DAT_PALETTE, fake_palette, sizeof(PALETTE));
    put(ITEM_CORNER_TOP, DAT_BITMAP, filled(160, 84, flat, 32));
    put(ITEM_CORNER_BOTTOM, DAT_BITMAP, filled(160, 76, flat, 33));
    objects[ITEM_COUNT].type = DAT_END;
    res.data = objects;
}

void fake_data_remove()
{
    if (res.data != objects) {
        res.data = nullptr;
        return;
    }
    for (int i = 0; i < ITEM_COUNT; i++) {
        if (objects[i].type == DAT_BITMAP)
            destroy_bitmap((BITMAP *)objects[i].dat);
        else if (objects[i].type == DAT_RLE_SPRITE)
            destroy_rle_sprite((RLE_SPRITE *)objects[i].dat);
    }
    // The palettes, the font and the effect bytes were not allocated here, so clearing their slots
    // is enough.
    std::memset(objects, 0, sizeof objects);
    res.data = nullptr;
}
