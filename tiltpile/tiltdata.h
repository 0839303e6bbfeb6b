// tiltpile's datafile, loaded once for the whole run.
#pragma once

#include <allegro.h>

extern DATAFILE *tiltdata;

int load_tiltdata();  // 0, or -1 when tiltdata.dat cannot be loaded
void unload_tiltdata();
