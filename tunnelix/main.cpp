// tunnelix: start-up, attract/menu loop and shutdown.
#include <allegro.h>
#include <cstdio>
#include <cstdlib>

#include "pages.h"
#include "resources.h"
#include "system.h"
#include "timing.h"

static const int mouse_speed = 2;

int main(int argc, char **argv)
{
    int requested = fliptype_from_args(argc, argv);
    enter_program_dir();
    // Without an X display the library's timer would crash.
    if (!std::getenv("DISPLAY"))
        return -1;
    if (allegro_init() != 0)
        return -1;
    install_timer();
    install_keyboard();
    install_mouse();

    if (pages_open(requested) != OPEN_OK) {
        allegro_exit();
        return -1;
    }
    pages.page_offset = 0;
    pages.draw_page = pages.second_page;
    set_window_title("Tunnelix V1.05");
    LOCK_FUNCTION(mole_switch_handler);
    set_display_switch_callback(SWITCH_IN, mole_switch_handler);

    clock_start(TICKS_60HZ);
    set_mouse_speed(mouse_speed, mouse_speed);

    if (load_mole_datafile() < 0) {
        clock_stop();
        allegro_exit();
        std::printf("Error loading attractor\n");
        return -1;
    }

    unload_datafile(res.data);
    clock_stop();
    clear_bitmap(pages.first_page);
    clear_bitmap(pages.second_page);
    pages_close();
    allegro_exit();
    return 0;
}
END_OF_MAIN()
