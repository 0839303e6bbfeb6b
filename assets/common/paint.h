// Painting helpers of the picture generators: a fixed random
// sequence, tiling noise, height fields lit from the top left, and palette
// ramps picked with ordered dither so 8-bit shading looks smooth.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <vector>

// A run of palette entries from dark to light.
struct Ramp {
    int first;
    int count;
};

// Deterministic, so every build draws the same pictures.
struct Rng {
    uint32_t state;
};
uint32_t rng_next(Rng &r);
float rng_float(Rng &r);              // 0 .. 1
int rng_int(Rng &r, int lo, int hi);  // lo .. hi inclusive

// Smooth value noise in 0..1 that repeats every `period` lattice cells.
float noise_tile(float x, float y, int period, uint32_t seed);
// Sum of `octaves` noises over a picture of `size` pixels that tiles: the
// first octave has `cells` lattice cells across, each next one twice as many.
float fbm_tile(float x, float y, int size, int cells, int octaves, uint32_t seed);

// The ramp entry for t (0 dark .. 1 light), dithered by the pixel position.
int ramp_at(Ramp r, float t, int x, int y);

// A float picture: heights, coverage or shades.
struct Field {
    int w = 0, h = 0;
    std::vector<float> v;
};
Field field_make(int w, int h, float value = 0.0f);
float &field_at(Field &f, int x, int y);
float field_wrap(const Field &f, int x, int y);   // repeats past the edges
float field_clamp(const Field &f, int x, int y);  // edge value past the edges

// Brightness 0..1 of a surface with the given heights under a light from
// the top left; `wrap` makes the slopes of a tiling picture seamless.
float lit(const Field &height, int x, int y, float relief, bool wrap);

// Shortest offset from a to b on a ring of `size` (tiling pictures).
float wrap_delta(float a, float b, int size);

// Every pixel of `bmp` that is not 0 is kept; others take `colour` where
// a neighbour (4-connected) is not 0: a one-pixel outline.
void outline(BITMAP *bmp, int colour);
