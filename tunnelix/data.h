// tunnelix's shared resources: its datafile and the display-switch notice.
#pragma once

#include <allegro.h>

namespace tunnelix {

struct Resources {
    DATAFILE *data;                // moledata.dat, loaded once for the whole run
    volatile int display_switched; // set when the program gets the display back
};

extern Resources res;

void resources_reset();  // unloads the datafile
int load_mole_datafile();  // 0, or -1 when moledata.dat cannot be loaded
void unload_mole_datafile();
// True when every item the program uses is there with its kind and size.
bool mole_datafile_usable(const DATAFILE *data);
void mole_switch_handler();

}  // namespace tunnelix
