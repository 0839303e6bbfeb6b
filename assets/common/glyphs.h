// Text coverage rendered with FreeType from the DejaVu fonts, for the
// lettering baked into pictures (title letters, panel captions).
#pragma once

#include "paint.h"

struct Coverage {
    Field ink;     // 0..1 per pixel, cropped to the inked box
    int ascent;    // rows from the top of `ink` down to the baseline
};

// `condense` < 1 narrows the letters horizontally.
Coverage text_coverage(const char *ttf, int pixel_size, const char *text, float condense = 1.0f);
