// tiltpile's effects: the datafile's samples that a game's events and its
// pointer ask for, played through the shared sound layer (tests record the
// requests instead).
#pragma once

namespace tiltpile {

struct Sounds {
    // Plays datafile item `item` at `frequency` (1000 = as recorded); null is silent.
    void (*play)(int item, int frequency);
    int last_effect;  // play handle of the latest effect, 0 before any
};

extern Sounds sounds;

void play_item(int item, int frequency);

// Effects through the shared sound layer: started before the display opens,
// stopped at the program's end.
void tiltpile_sound_start();
void tiltpile_sound_stop();
// Plays datafile item `item` at `frequency` (1000 = as recorded): what
// `sounds.play` is in the program.
void play_datafile_sample(int item, int frequency);

}  // namespace tiltpile
