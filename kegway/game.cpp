/*
 * Both functions have empty bodies, so calling them changes nothing.
 */
#include "kegway/game.h"

void play_level_set()
{
}

void kegway_hiscore_setup()
{
}
