/*
 * Renders the printable ASCII characters of one font face into palette-index cells and lays them
 * out in a single 8-bit picture. font_grid opens the face, has render_glyph turn each character
 * into a Glyph, closes FreeType, and then measures the rows and copies the cells. All cells share
 * one height, worked out from the face's ascent and descent, while widths follow each character's
 * advance. A font or character that cannot be loaded ends the process.
 */
#include "fontgen.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Glyph {
    int w = 0, h = 0;            // cell size
    std::vector<unsigned char> px;  // palette indices, 0 transparent
};

// Coverage above this counts as ink; thresholding keeps 8-bit edges crisp.
const int INK = 110;

// Works in two passes: the FreeType coverage is first thresholded into an ink mask, then every
// cell pixel is coloured by looking at the mask around it. The mask must be complete before
// colouring, since outline and shadow depend on neighbouring pixels.
Glyph render_glyph(FT_Face face, int ch, const FontStyle &s, int ascent, int height)
{
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        std::fprintf(stderr, "cannot render character %d\n", ch);
        std::exit(1);
    }
    FT_GlyphSlot g = face->glyph;
    int margin = (s.outline >= 0 ? 1 : 0);
    int extra = margin * 2 + (s.shadow >= 0 ? 1 : 0);
    Glyph out;
    // The advance is in 1/64 pixels; adding 32 before the shift rounds to the nearest pixel, so
    // 600 becomes 632 >> 6 = 9. A negative spacing can bring the width below 1, which is raised to
    // 1.
    out.w = (int)((g->advance.x + 32) >> 6) + extra + s.spacing;
    out.h = height + extra + s.top;
    if (out.w < 1)
        out.w = 1;
    out.px.assign(out.w * out.h, 0);
    std::vector<char> ink(out.w * out.h, 0);

    // bitmap_top counts upwards from the baseline, so subtracting it from the ascent gives the row
    // of the glyph's top. The margin leaves room for the outline on the left and top.
    int ox = g->bitmap_left + margin, oy = ascent - g->bitmap_top + margin + s.top;
    for (unsigned y = 0; y < g->bitmap.rows; y++)
        for (unsigned x = 0; x < g->bitmap.width; x++) {
            int cx = ox + (int)x, cy = oy + (int)y;
            if (cx < 0 || cy < 0 || cx >= out.w || cy >= out.h)
                continue;
            if (g->bitmap.buffer[y * g->bitmap.pitch + x] >= INK)
                ink[cy * out.w + cx] = 1;
        }

    auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < out.w && y < out.h && ink[y * out.w + x];
    };
    for (int y = 0; y < out.h; y++)
        for (int x = 0; x < out.w; x++) {
            unsigned char &p = out.px[y * out.w + x];
            // The order sets the priority: ink covers outline, and outline covers shadow. Pixels
            // that match none stay 0.
            if (at(x, y)) {
                int row = y - margin - s.top;
                // The ramp spans the full line height, not the single glyph, so all letters shade
                // alike. With height 20 and 10 entries, row 7 gives shade 3; rows outside the
                // range are clamped to the end entries.
                int shade = row * s.ramp_count / (height > 0 ? height : 1);
                shade = shade < 0 ? 0 : shade >= s.ramp_count ? s.ramp_count - 1 : shade;
                p = s.ramp_first + shade;
            } else if (s.outline >= 0 && (at(x - 1, y) || at(x + 1, y) || at(x, y - 1) ||
                                          at(x, y + 1))) {
                p = s.outline;
            } else if (s.shadow >= 0 && at(x - 1, y - 1)) {
                p = s.shadow;
            }
        }
    return out;
}

}  // namespace

BITMAP *font_grid(const FontStyle &s)
{
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, s.ttf, 0, &face) != 0) {
        std::fprintf(stderr, "cannot open font %s\n", s.ttf);
        std::exit(1);
    }
    FT_Set_Pixel_Sizes(face, 0, s.pixel_size);
    int ascent = (int)((face->size->metrics.ascender + 63) >> 6);
    // FreeType's descender is negative below the baseline, hence the sign change; both metrics are
    // rounded up to whole pixels.
    int descent = (int)((-face->size->metrics.descender + 63) >> 6);

    std::vector<Glyph> glyphs;
    for (int ch = 32; ch <= 126; ch++)
        glyphs.push_back(render_glyph(face, ch, s, ascent, ascent + descent));
    FT_Done_Face(face);
    FT_Done_FreeType(lib);

    // Sixteen characters a row, each box framed by index 255.
    const int per_row = 16;
    // Rounds up: 95 glyphs give (95 + 15) / 16 = 6 rows, the last one partly filled.
    int rows = ((int)glyphs.size() + per_row - 1) / per_row;
    int cell_h = glyphs[0].h;
    int width = 0;
    for (int r = 0; r < rows; r++) {
        // Starts at 1 for the left frame column; each glyph then adds its width and the frame
        // column to its right.
        int w = 1;
        for (int i = r * per_row; i < (r + 1) * per_row && i < (int)glyphs.size(); i++)
            w += glyphs[i].w + 1;
        width = w > width ? w : width;
    }
    BITMAP *bmp = create_bitmap_ex(8, width, rows * (cell_h + 1) + 1);
    // Everything starts as frame colour; the copy below overwrites the cells, zeros included, so
    // 255 remains in the frames and the unused ends of rows.
    clear_to_color(bmp, 255);
    for (int i = 0; i < (int)glyphs.size(); i++) {
        int r = i / per_row;
        int x = 1;
        for (int j = r * per_row; j < i; j++)
            x += glyphs[j].w + 1;
        int y = 1 + r * (cell_h + 1);
        const Glyph &g = glyphs[i];
        for (int gy = 0; gy < g.h; gy++)
            for (int gx = 0; gx < g.w; gx++)
                putpixel(bmp, x + gx, y + gy, g.px[gy * g.w + gx]);
    }
    return bmp;
}
