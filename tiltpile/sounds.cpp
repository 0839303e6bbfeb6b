/*
 * Forwards sample requests to a replaceable hook, dropping them while it is null.
 */
#include "tiltpile/sounds.h"

namespace tiltpile {

Sounds sounds;

void sounds_reset()
{
    sounds = Sounds{};
}

void play_item(int item, int frequency)
{
    if (sounds.play)
        sounds.play(item, frequency);
}

}  // namespace tiltpile
