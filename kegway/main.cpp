// kegway: start-up, menu loop and shutdown.
#include <allegro.h>

#include "kegway/data_common.h"
#include "kegway/editor/editor.h"
#include "kegway/screen_game.h"
#include "kegway/program.h"
#include "kegway/screen_title.h"
#include "shell/program.h"

namespace kegway {

static void menu_loop()
{
    for (;;) {
        const int choice = title_sequence(common.common_datafile);
        if (choice == MENU_PLAY)
            play_level_set();
        else if (choice == MENU_EDITOR)
            run_editor(1);
        else if (choice == MENU_QUIT || choice < 0)
            return;  // without memory for the title there is no menu to come back to
    }
}

}  // namespace kegway

using namespace kegway;

int main(int argc, char **argv)
{
    if (const int started = kegway_start(argc, argv); started != EXIT_OK)
        return started;
    menu_loop();
    kegway_stop();
    return EXIT_OK;
}
END_OF_MAIN()
