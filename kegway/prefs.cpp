#include "kegway/prefs.h"

void read_prefs()
{
}

void write_prefs()
{
}
