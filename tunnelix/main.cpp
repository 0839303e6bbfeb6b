// tunnelix: start-up, the menus and what they lead to, shutdown.
#include <allegro.h>

#include "shell/pages.h"
#include "shell/present.h"
#include "shell/program.h"
#include "shell/saves.h"
#include "shell/timing.h"
#include "tunnelix/data.h"
#include "tunnelix/display.h"
#include "tunnelix/prefs.h"
#include "tunnelix/scores.h"
#include "tunnelix/screen_flow.h"
#include "tunnelix/sound.h"

namespace tunnelix {

static const char TITLE[] = "Tunnelix V1.05";  // names the version a recording belongs to

static void load_saves()
{
    load_molepref();
    load_molehisc();
}

static void write_saves()
{
    // The two saves are independent: a failure of the first is reported and the second is still
    // tried.
    if (save_molepref() != 0)
        save_failed("molepref.bin");
    if (save_molehisc() != 0)
        save_failed("molehisc.bin");
}

static void last_screen()
{
    // The fade comes first, so the pages are cleared when the palette is already black.
    fade_out();
    draw_into_both_pages(clear_bitmap);
}

}  // namespace tunnelix

using namespace tunnelix;

int main(int argc, char **argv)
{
    const ProgramInfo info = {"tunnelix", ".", TITLE, false, load_saves};
    if (const int started = program_start(argc, argv, info); started != EXIT_OK)
        return started;
    // Drawing starts on the second page while the offset stays at 0.
    pages.page_offset = 0;
    pages.draw_page = pages.second_page;
    // Registered once the mode is set: the library ignores it before.
    LOCK_FUNCTION(display_switch_handler);
    LOCK_VARIABLE(display);
    present_switch_callback(display_switch_handler);

    sound_init();
    clock_start(TICKS_60HZ);
    set_mouse_speed(prefs.mouse_speed, prefs.mouse_speed);

    // A false result ends the program through program_fail. Its list has null where the normal
    // stop below has last_screen and write_saves, so on this path no fade is run and neither save
    // file is written.
    if (!menu_flow())
        return program_fail("Error loading attractor", {nullptr, sound_shutdown, unload_mole_datafile, nullptr});
    program_stop({last_screen, sound_shutdown, unload_mole_datafile, write_saves});
    return EXIT_OK;
}
END_OF_MAIN()
