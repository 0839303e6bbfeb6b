// Where the rules ask for a sample: the program plays datafile items, tests
// record the requests.
#pragma once

namespace tiltpile {

struct Sounds {
    // Plays datafile item `item` at `frequency` (1000 = as recorded); null is silent.
    void (*play)(int item, int frequency);
    int last_effect;  // play handle of the latest effect, 0 before any
};

extern Sounds sounds;

void sounds_reset();  // silent
void play_item(int item, int frequency);

}  // namespace tiltpile
