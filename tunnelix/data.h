// tunnelix's datafile, loaded once for the whole run.
#pragma once

#include <allegro.h>

namespace tunnelix {

struct Resources {
    DATAFILE *data;  // moledata.dat, loaded by the first attract sequence
};

extern Resources res;

int load_mole_datafile();  // 0, or -1 when moledata.dat cannot be loaded
void unload_mole_datafile();
// True when every item the program uses is there with its kind and size.
bool mole_datafile_usable(const DATAFILE *data);

}  // namespace tunnelix
