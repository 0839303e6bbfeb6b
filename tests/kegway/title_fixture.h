// A common datafile made in memory for the title, menu and options tests:
// every object of the right kind, small pictures with known pixels, and
// palettes whose entries tell where they came from.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "kegway/screen_menu.h"

using namespace kegway;

struct AllegroWithoutDisplay : ::testing::Environment {
    void SetUp() override
    {
        ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
        set_color_depth(8);
    }
};

// A button: a filled ellipse in a w x h box, so the corners are transparent.
inline BITMAP *button_mask(int w, int h, int colour)
{
    BITMAP *b = create_bitmap(w, h);
    clear_bitmap(b);
    ellipsefill(b, w / 2, h / 2, w / 2 - 1, h / 2 - 1, colour);
    return b;
}

struct FakeCommon {
    DATAFILE objects[COMMON_OBJECTS + 1] = {};
    std::vector<BITMAP *> bitmaps;
    std::vector<RLE_SPRITE *> sprites;
    RGB palettes[4][PAL_SIZE];

    RLE_SPRITE *sprite(int w, int h, int colour)
    {
        BITMAP *b = create_bitmap(w, h);
        clear_to_color(b, colour);
        RLE_SPRITE *s = get_rle_sprite(b);
        destroy_bitmap(b);
        sprites.push_back(s);
        return s;
    }

    void put(int index, int type, void *dat)
    {
        objects[index].type = type;
        objects[index].dat = dat;
    }

    FakeCommon()
    {
        // Palette p: entry i = (i % 64, p, 63 - i % 64).
        const int palette_objects[4] = {OBJ_LOGO_PALETTE_LOW, OBJ_LOGO_PALETTE_HIGH,
                                        OBJ_MENU_PALETTE, OBJ_TITLE_PALETTE};
        for (int p = 0; p < 4; p++) {
            for (int i = 0; i < PAL_SIZE; i++)
                palettes[p][i] = RGB{(unsigned char)(i % 64), (unsigned char)(p + 1),
                                     (unsigned char)(63 - i % 64), 0};
            put(palette_objects[p], DAT_PALETTE, palettes[p]);
        }
        for (int piece : {0, 1, 2, 3, 11, 22})
            put(piece, DAT_RLE_SPRITE, sprite(40, 30, piece == 0 || piece == 3 ? 50 : 10));
        put(COMMON_FONT, DAT_FONT, font);
        put(OBJ_POINTER, DAT_RLE_SPRITE, sprite(12, 16, 200));
        BITMAP *barrel = create_bitmap(32, 32);
        clear_to_color(barrel, 200);
        bitmaps.push_back(barrel);
        put(OBJ_BARREL, DAT_BITMAP, barrel);
        for (int i = 0; i < MENU_ITEMS; i++) {
            put(menu_buttons[i].normal, DAT_RLE_SPRITE, sprite(100, 40, 150));
            BITMAP *lit = button_mask(100, 40, 160 + i);
            bitmaps.push_back(lit);
            put(menu_buttons[i].lit, DAT_BITMAP, lit);
        }
        objects[COMMON_OBJECTS].type = DAT_END;
    }

    ~FakeCommon()
    {
        for (BITMAP *b : bitmaps)
            destroy_bitmap(b);
        for (RLE_SPRITE *s : sprites)
            destroy_rle_sprite(s);
    }
};
