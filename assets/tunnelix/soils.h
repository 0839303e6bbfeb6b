// The ground pictures: six soils and the dug earth, 64x64 each, tiling
// seamlessly so tunnels and fields run on from cell to cell.
#pragma once

#include <allegro.h>

const int CELL = 64;

// Soil kinds 1-6: garden loam, ploughed field, lawn, badlands clay,
// flower bed, alien ground. Game palette entries 1-127 only.
BITMAP *make_soil(int kind);
// Loose dark earth: the inside of dug tunnels and the start hole.
BITMAP *make_dug_texture();
