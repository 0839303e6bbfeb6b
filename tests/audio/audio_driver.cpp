// A small program on kegway's sound layer for the end-to-end capture test:
//   audio_driver music   plays the title music for a while
//   audio_driver effect  plays effects over music loaded at volume 0
//   audio_driver quiet   loads the music at volume 0 and plays no effect
//   audio_driver signal  plays the music, then sends itself SIGTERM while
//                        the music thread refills: the signal only raises
//                        the quit request (no handler runs on any thread),
//                        and the sound layer shuts down as usual. Exits
//                        with 3 if the request never came.
// A second argument "late" shuts the layer down after allegro_exit, as
// tunnelix does.
#include <allegro.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "quit.h"
#include "settings.h"
#include "sound.h"
#include "system.h"

using namespace kegway;

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "music";
    bool loud = std::strcmp(mode, "music") == 0 || std::strcmp(mode, "signal") == 0;
    enter_program_dir();
    quit_signals_install();
    if (allegro_init() != 0)
        return 1;
    install_timer();

    settings.modvol = loud ? 255 : -4;
    settings.sndvol = std::strcmp(mode, "effect") == 0 ? 255 : 0;
    sound_init();
    music_start(0);
    if (std::strcmp(mode, "signal") == 0) {
        rest(500);
        kill(getpid(), SIGTERM);
        for (int i = 0; i < 500 && !quit_raised(); i++)
            rest(10);
        if (!quit_raised())
            return 3;
        music_stop();
        sound_shutdown();
        return 0;
    }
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
