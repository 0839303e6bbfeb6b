// tunnelix: start-up, the attract sequence and menu loop, and shutdown.
#include <allegro.h>
#include <cstdio>

#include "tunnelix/attract.h"
#include "tunnelix/frame.h"
#include "tunnelix/game.h"
#include "tunnelix/options.h"
#include "shell/input.h"
#include "shell/pages.h"
#include "tunnelix/prefs.h"
#include "tunnelix/resources.h"
#include "tunnelix/rules.h"
#include "tunnelix/scores.h"
#include "tunnelix/sound.h"
#include "shell/saves.h"
#include "shell/program.h"
#include "shell/system.h"
#include "shell/timing.h"

namespace tunnelix {

static const char TITLE[] = "Tunnelix V1.05";  // names the version a recording belongs to

}  // namespace tunnelix

using namespace tunnelix;

int main(int argc, char **argv)
{
    int requested = fliptype_from_args(argc, argv);
    enter_program_dir();
    saves_enter("tunnelix", ".");
    load_molepref();
    load_molehisc();

    if (shell_start() != 0)
        return -1;
    if (input_session_open(argc, argv, TITLE) != 0) {
        allegro_exit();
        return 2;
    }

    if (pages_open(requested) != OPEN_OK) {
        allegro_exit();
        return -1;
    }
    pages.page_offset = 0;
    pages.draw_page = pages.second_page;
    set_window_title(TITLE);
    // Registered once the mode is set: the library ignores it before.
    LOCK_FUNCTION(mole_switch_handler);
    LOCK_VARIABLE(res);
    set_display_switch_callback(SWITCH_IN, mole_switch_handler);

    sound_init();
    clock_start(TICKS_60HZ);
    set_mouse_speed(prefs.mouse_speed, prefs.mouse_speed);

    for (bool running = true; running;) {
        if (attract_sequence() < 0) {
            clock_stop();
            allegro_exit();
            std::printf("Error loading attractor\n");
            return -1;
        }
        switch (main_menu()) {
        case MENU_START:
            run_game();
            break;
        case MENU_OPTIONS:
            fade_out();
            clear_pages();
            options_screen();
            break;
        case MENU_SCORES:
            fade_out();
            clear_pages();
            rules.score = 0;
            hiscore_screen(false);
            break;
        case MENU_EXIT:
            running = false;
            break;
        default:
            break;
        }
    }

    input_session_close();
    fade_out();
    unload_mole_datafile();
    free_stars();
    clock_stop();
    clear_pages();
    pages_close();
    allegro_exit();
    if (save_molepref() != 0)
        save_failed("molepref.bin");
    if (save_molehisc() != 0)
        save_failed("molehisc.bin");
    sound_shutdown();
    return 0;
}
END_OF_MAIN()
