// A frame a program saved (-shot, -frame) as the same kind of picture the
// harness reads off the screen, so the same checks apply to both.
#pragma once

#include <allegro.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "harness.h"

// Empty (w 0) when the file is missing or cannot be read.
inline Shot bmp_shot(const std::string &path)
{
    static const bool started = install_allegro(SYSTEM_NONE, &errno, atexit) == 0;
    Shot shot;
    PALETTE pal;
    BITMAP *bmp = started ? load_bmp(path.c_str(), pal) : nullptr;
    if (!bmp)
        return shot;
    shot.w = bmp->w;
    shot.h = bmp->h;
    shot.px.resize((size_t)bmp->w * bmp->h);
    const int depth = bitmap_color_depth(bmp);
    auto eight = [](int six) { return (uint32_t)(six * 255 / 63); };
    for (int y = 0; y < bmp->h; y++)
        for (int x = 0; x < bmp->w; x++) {
            const int p = getpixel(bmp, x, y);
            if (depth == 8) {
                const RGB &c = pal[p & 255];
                shot.px[(size_t)y * bmp->w + x] = eight(c.r) << 16 | eight(c.g) << 8 | eight(c.b);
            } else {
                shot.px[(size_t)y * bmp->w + x] =
                    (uint32_t)getr_depth(depth, p) << 16 | getg_depth(depth, p) << 8 | getb_depth(depth, p);
            }
        }
    destroy_bitmap(bmp);
    return shot;
}
