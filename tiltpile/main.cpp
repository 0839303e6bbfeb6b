// tiltpile: start-up, title/game loop and shutdown.
#include <allegro.h>

#include "tiltpile/screen_game.h"
#include "tiltpile/screen_title.h"
#include "tiltpile/sound.h"
#include "shell/pages.h"
#include "shell/present.h"
#include "shell/program.h"
#include "shell/system.h"
#include "tiltpile/data.h"
#include "shell/timing.h"

namespace tiltpile {

static const char TITLE[] = "Tiltpile V1.0";  // names the version a recording belongs to

static void last_screen()
{
    clear_bitmap(pages.draw_page);
    show_page(SHOW_RESET);
}

}  // namespace tiltpile

using namespace tiltpile;

int main(int argc, char **argv)
{
    const ProgramInfo info = {"tiltpile", ".", TITLE, true, tiltpile_sound_start};
    if (const int started = program_start(argc, argv, info); started != EXIT_OK)
        return started;
    present_switch_callback(switch_handler);

    show_page(SHOW_PRESENT);
    show_page(SHOW_RESET);

    if (load_tiltdata() < 0)
        return program_fail(data_error(TILTDATA_FILE).c_str(), {nullptr, tiltpile_sound_stop, nullptr, nullptr});
    clock_start(TICKS_100HZ);
    tiltpile_setup();

    while (title_screen() != TITLE_QUIT)
        play_game();
    program_stop({last_screen, tiltpile_sound_stop, unload_tiltdata, nullptr});
    return EXIT_OK;
}
END_OF_MAIN()
