// A small program on kegway's sound layer for the end-to-end capture test:
//   audio_driver music   plays the title music for a while
//   audio_driver effect  plays effects over music loaded at volume 0
//   audio_driver quiet   loads the music at volume 0 and plays no effect
//   audio_driver signal  plays the music, then sends SIGTERM to its newest
//                        thread (the music refill thread, which holds the
//                        music lock while it refills): Allegro's handler
//                        must end the program, not hang it. Exits with 3
//                        if the signal did not end it.
// A second argument "late" shuts the layer down after allegro_exit, as
// tunnelix does.
#include <allegro.h>
#include <dirent.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "settings.h"
#include "sound.h"
#include "system.h"

// The most recently started thread of this process other than the main one.
static long newest_thread()
{
    long newest = 0;
    DIR *d = opendir("/proc/self/task");
    while (dirent *e = d ? readdir(d) : nullptr) {
        long tid = std::atol(e->d_name);
        if (tid > newest && tid != (long)getpid())
            newest = tid;
    }
    if (d)
        closedir(d);
    return newest;
}

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "music";
    bool loud = std::strcmp(mode, "music") == 0 || std::strcmp(mode, "signal") == 0;
    enter_program_dir();
    if (allegro_init() != 0)
        return 1;
    install_timer();

    settings.modvol = loud ? 255 : -4;
    settings.sndvol = std::strcmp(mode, "effect") == 0 ? 255 : 0;
    sound_init();
    music_start(0);
    if (std::strcmp(mode, "signal") == 0) {
        rest(500);
        if (long tid = newest_thread())
            syscall(SYS_tgkill, (long)getpid(), tid, SIGTERM);
        rest(5000);
        return 3;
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
