// Desktop icons drawn from each game's own datafile: a 64x64 scene in the
// game's palette, saved as an 8-bit BMP that the build scales into PNGs.
#pragma once

#include <allegro.h>

#include <string>

enum { ICON_SIZE = 64 };

// Each draws its game's icon scene into `icon` (ICON_SIZE square, cleared
// to the transparent colour 0) and its palette into `pal`, reading the
// datafiles in `game_dir`; 0, or -1 when the art is not there.
int draw_kegway_icon(const std::string &game_dir, BITMAP *icon, RGB *pal);
int draw_tunnelix_icon(const std::string &game_dir, BITMAP *icon, RGB *pal);
int draw_tiltpile_icon(const std::string &game_dir, BITMAP *icon, RGB *pal);
