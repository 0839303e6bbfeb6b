#include "tiltdata.h"

DATAFILE *tiltdata;

int load_tiltdata()
{
    tiltdata = load_datafile("tiltdata.dat");
    return tiltdata ? 0 : -1;
}

void unload_tiltdata()
{
    if (tiltdata)
        unload_datafile(tiltdata);
    tiltdata = nullptr;
}
