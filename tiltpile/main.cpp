// tiltpile: start-up, title/game loop and shutdown.
#include <allegro.h>
#include <cstdio>

#include "tiltpile/game.h"
#include "shell/input.h"
#include "shell/pages.h"
#include "shell/saves.h"
#include "shell/program.h"
#include "shell/system.h"
#include "tiltpile/tiltdata.h"
#include "shell/timing.h"

namespace tiltpile {

static const char TITLE[] = "Tiltpile V1.0";  // names the version a recording belongs to

}  // namespace tiltpile

using namespace tiltpile;

int main(int argc, char **argv)
{
    enter_program_dir();
    saves_enter("tiltpile", ".");
    if (shell_start() != 0) {
        std::printf("%s", NO_SCREEN_MESSAGE);
        return 0;
    }
    if (input_session_open(argc, argv, TITLE) != 0) {
        allegro_exit();
        return 2;
    }
    int requested = fliptype_from_args(argc, argv);

    reserve_voices(16, -1);
    if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) != 0)
        std::printf("Error initializing sound card\n");

    pages.reset_shows_screen = true;
    int opened = pages_open(requested);
    if (opened == OPEN_NO_MODE) {
        allegro_exit();
        allegro_message("%s", NO_SCREEN_MESSAGE);
        return 0;
    }
    if (opened != OPEN_OK)
        return 0;
    set_window_title(TITLE);
    set_display_switch_callback(SWITCH_IN, switch_handler);

    show_page(SHOW_PRESENT);
    show_page(SHOW_RESET);

    if (load_tiltdata() < 0)
        return 0;
    clock_start(TICKS_100HZ);
    tiltpile_setup();

    while (title_screen() != TITLE_QUIT)
        play_game();
    input_session_close();

    clear_bitmap(pages.draw_page);
    show_page(SHOW_RESET);
    clock_stop();
    pages_close();
    unload_tiltdata();
    return 0;
}
END_OF_MAIN()
