// The program's start-up and shutdown around one level-set game, without
// the title and menu: what the play end-to-end test drives.
#include <allegro.h>

#include "kegway/screen_game.h"
#include "kegway/program.h"

using namespace kegway;

int main(int argc, char **argv)
{
    if (kegway_start(argc, argv) != 0)
        return 1;
    play_level_set();
    kegway_stop();
    return 0;
}
END_OF_MAIN()
