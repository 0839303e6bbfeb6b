/*
 * Draws a string with FreeType onto an oversized float canvas, letter by letter along one
 * baseline, then crops the canvas to the pixels that carry ink. The baseline's place is carried
 * through the crop as a row count, so callers can align pieces of different heights. A font or
 * character that cannot be loaded ends the process.
 */
#include "glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

Coverage text_coverage(const char *ttf, int pixel_size, const char *text, float condense)
{
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, ttf, 0, &face) != 0) {
        std::fprintf(stderr, "cannot open font %s\n", ttf);
        std::exit(1);
    }
    FT_Set_Pixel_Sizes(face, 0, pixel_size);
    // The matrix is 16.16 fixed point, where 0x10000 is 1.0; only x is scaled, so a condense of
    // 0.5 gives 0x8000 and heights stay the same.
    FT_Matrix m{(FT_Fixed)(condense * 0x10000), 0, 0, 0x10000};
    FT_Set_Transform(face, &m, nullptr);

    // Generous canvas; cropped below.
    int asc = (int)((face->size->metrics.ascender + 63) >> 6);
    int w = pixel_size * (int)std::strlen(text) + 16, h = pixel_size * 2;
    Field canvas = field_make(w, h);
    int pen = 8;
    for (const char *p = text; *p; p++) {
        if (FT_Load_Char(face, (unsigned char)*p, FT_LOAD_RENDER) != 0) {
            std::fprintf(stderr, "cannot render '%c'\n", *p);
            std::exit(1);
        }
        FT_GlyphSlot g = face->glyph;
        for (unsigned y = 0; y < g->bitmap.rows; y++)
            for (unsigned x = 0; x < g->bitmap.width; x++) {
                // The canvas baseline lies on row asc + 4. Where neighbouring letters overlap, the
                // larger coverage is kept, so a faint edge cannot erase a stem.
                int cx = pen + g->bitmap_left + (int)x, cy = asc - g->bitmap_top + (int)y + 4;
                if (cx >= 0 && cy >= 0 && cx < w && cy < h)
                    field_at(canvas, cx, cy) =
                        std::max(field_at(canvas, cx, cy), g->bitmap.buffer[y * g->bitmap.pitch + x] / 255.0f);
            }
        pen += (int)((g->advance.x + 32) >> 6);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);

    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (field_at(canvas, x, y) > 0.02f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    Coverage c;
    // Empty or blank text leaves x1 at -1; a 1x1 field of zero is returned so the width and height
    // stay usable.
    if (x1 < 0) {
        c.ink = field_make(1, 1);
        c.ascent = 0;
        return c;
    }
    c.ink = field_make(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            field_at(c.ink, x - x0, y - y0) = field_at(canvas, x, y);
    // Cropping removes y0 rows above the baseline row: with asc 20 and y0 6 the ascent is 18.
    c.ascent = asc + 4 - y0;
    return c;
}
