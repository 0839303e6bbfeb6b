// A monochrome test font whose every character (32-126) is a solid block
// `w` pixels wide and 8 high, so a test can say exactly how wide a text is.
#pragma once

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <cstdlib>
#include <cstring>

inline FONT *wide_font_create(int w)
{
    const int row_bytes = (w + 7) / 8, h = 8;
    FONT_GLYPH *glyph = (FONT_GLYPH *)std::calloc(1, sizeof(FONT_GLYPH) + row_bytes * h);
    glyph->w = (short)w;
    glyph->h = (short)h;
    std::memset(glyph->dat, 0xff, row_bytes * h);
    FONT_MONO_DATA *data = (FONT_MONO_DATA *)std::calloc(1, sizeof(FONT_MONO_DATA));
    data->begin = 32;
    data->end = 127;
    data->glyphs = (FONT_GLYPH **)std::calloc(data->end - data->begin, sizeof(FONT_GLYPH *));
    for (int c = data->begin; c < data->end; c++)
        data->glyphs[c - data->begin] = glyph;
    FONT *f = (FONT *)std::calloc(1, sizeof(FONT));
    f->data = data;
    f->height = h;
    f->vtable = font_vtable_mono;
    return f;
}

inline void wide_font_destroy(FONT *f)
{
    FONT_MONO_DATA *data = (FONT_MONO_DATA *)f->data;
    std::free(data->glyphs[0]);
    std::free(data->glyphs);
    std::free(data);
    std::free(f);
}
