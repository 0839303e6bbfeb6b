// tunnelix: start-up, the attract sequence and menu loop, and shutdown.
#include <allegro.h>

#include "tunnelix/screen_title.h"
#include "tunnelix/draw_frame.h"
#include "tunnelix/screen_game.h"
#include "tunnelix/screen_options.h"
#include "shell/pages.h"
#include "shell/present.h"
#include "tunnelix/prefs.h"
#include "tunnelix/data.h"
#include "tunnelix/rules.h"
#include "tunnelix/screen_scores.h"
#include "tunnelix/sound.h"
#include "shell/saves.h"
#include "shell/program.h"
#include "shell/system.h"
#include "shell/timing.h"

namespace tunnelix {

static const char TITLE[] = "Tunnelix V1.05";  // names the version a recording belongs to

static void load_saves()
{
    load_molepref();
    load_molehisc();
}

static void write_saves()
{
    if (save_molepref() != 0)
        save_failed("molepref.bin");
    if (save_molehisc() != 0)
        save_failed("molehisc.bin");
}

static void last_screen()
{
    fade_out();
    draw_into_both_pages(clear_bitmap);
}

static void release()
{
    unload_mole_datafile();
    starfield_free(attract.stars);
}

}  // namespace tunnelix

using namespace tunnelix;

int main(int argc, char **argv)
{
    const ProgramInfo info = {"tunnelix", ".", TITLE, false, load_saves};
    if (const int started = program_start(argc, argv, info); started != EXIT_OK)
        return started;
    pages.page_offset = 0;
    pages.draw_page = pages.second_page;
    // Registered once the mode is set: the library ignores it before.
    LOCK_FUNCTION(mole_switch_handler);
    LOCK_VARIABLE(res);
    present_switch_callback(mole_switch_handler);

    sound_init();
    clock_start(TICKS_60HZ);
    set_mouse_speed(prefs.mouse_speed, prefs.mouse_speed);

    for (bool running = true; running;) {
        if (attract_sequence() < 0)
            return program_fail("Error loading attractor", {nullptr, sound_shutdown, release, nullptr});
        switch (main_menu()) {
        case MENU_START:
            run_game();
            break;
        case MENU_OPTIONS:
            fade_out();
            draw_into_both_pages(clear_bitmap);
            options_screen();
            break;
        case MENU_SCORES:
            fade_out();
            draw_into_both_pages(clear_bitmap);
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

    program_stop({last_screen, sound_shutdown, release, write_saves});
    return EXIT_OK;
}
END_OF_MAIN()
