// A small stand-in for moledata.dat built in memory: every item of the
// right kind and size, with pixel values a test can recognise.
#pragma once

#include <allegro.h>

// Starts the library without a display (once) and puts the stand-in in
// place of the loaded datafile.
void fake_data_install();
void fake_data_remove();

// Pixel values of the stand-in pictures: soil k is soil_pixel(k, x, y),
// the dug texture is dug_pixel(x, y); all in the lower half of the palette
// and never 0.
int soil_pixel(int soil, int x, int y);
int dug_pixel(int x, int y);

// The palette of the stand-in (item 9 and 28): entry i is (i/4, i/4, i/4)
// in the lower half, with a few pure colours for the nearest-colour lookups.
extern PALETTE fake_palette;
