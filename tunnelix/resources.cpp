#include "resources.h"

Resources res;

void resources_reset()
{
    res = Resources{};
}

int load_mole_datafile()
{
    if (!res.data)
        res.data = load_datafile("moledata.dat");
    return res.data ? 0 : -1;
}

void mole_switch_handler()
{
    res.display_switched = 1;
}
END_OF_FUNCTION(mole_switch_handler)
