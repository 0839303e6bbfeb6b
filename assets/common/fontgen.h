// Colour fonts for the datafiles, rendered from DejaVu with FreeType into
// the grid picture that `dat -t FONT` reads: characters 32-126 in boxes of
// palette index 255, glyph pixels in our own palette entries, 0 transparent.
#pragma once

#include <allegro.h>

#define DEJAVU_DIR "/usr/share/fonts/truetype/dejavu/"
#define DEJAVU_SANS DEJAVU_DIR "DejaVuSans.ttf"
#define DEJAVU_SANS_BOLD DEJAVU_DIR "DejaVuSans-Bold.ttf"
#define DEJAVU_SERIF_BOLD DEJAVU_DIR "DejaVuSerif-Bold.ttf"
#define DEJAVU_MONO_BOLD DEJAVU_DIR "DejaVuSansMono-Bold.ttf"

struct FontStyle {
    const char *ttf;       // one of the DEJAVU_* files
    int pixel_size;        // FreeType pixel size (about the capital height x 1.4)
    int ramp_first;        // glyph body: palette entries from the top row...
    int ramp_count;        // ...down to the bottom row of the letters
    int outline = -1;      // palette entry of a one-pixel outline, or -1
    int shadow = -1;       // palette entry of a drop shadow one pixel down-right, or -1
    int spacing = 0;       // extra pixels between letters
    int top = 0;           // blank rows above every letter
};

// Returns the grid picture (caller destroys it); exits on a missing font file.
BITMAP *font_grid(const FontStyle &style);
