// A small program on kegway's sound layer for the end-to-end capture test:
//   audio_driver music   plays the title music for a while
//   audio_driver effect  plays effects over music loaded at volume 0
//   audio_driver quiet   loads the music at volume 0 and plays no effect
// A second argument "late" shuts the layer down after allegro_exit, as
// tunnelix does.
#include <allegro.h>
#include <cstring>

#include "settings.h"
#include "sound.h"
#include "system.h"

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "music";
    enter_program_dir();
    if (allegro_init() != 0)
        return 1;
    install_timer();

    settings.modvol = std::strcmp(mode, "music") == 0 ? 255 : -4;
    settings.sndvol = std::strcmp(mode, "effect") == 0 ? 255 : 0;
    sound_init();
    music_start(0);
    for (int i = 0; i < 8; i++) {
        play_effect(31);
        rest(200);
    }
    bool late = argc > 2 && std::strcmp(argv[2], "late") == 0;
    if (late)
        allegro_exit();
    music_stop();
    sound_shutdown();
    return 0;
}
END_OF_MAIN()
