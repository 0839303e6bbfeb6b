// kegway: start-up, menu loop and shutdown.
#include <allegro.h>
#include <cstdio>

#include "pages.h"
#include "settings.h"
#include "sound.h"
#include "system.h"
#include "timing.h"

static const char NO_SCREEN[] = "Couldn't open screen in 640*480*8\n";

struct Common {
    DATAFILE *common_datafile;
    FONT *game_font;
};

static Common common;

static void shutdown_display()
{
    clear_bitmap(pages.draw_page);
    show_page(0);
    clear_bitmap(pages.draw_page);
    show_page(1);
}

int main(int argc, char **argv)
{
    enter_program_dir();
    if (shell_start() != 0) {
        std::printf("%s", NO_SCREEN);
        return 0;
    }

    settings.fliptype = 0;
    int opened = pages_open(fliptype_from_args(argc, argv));
    if (opened == OPEN_NO_MODE) {
        allegro_exit();
        std::printf("%s", NO_SCREEN);
        return 0;
    }
    if (opened != OPEN_OK)
        return 0;
    settings.fliptype = pages.fliptype;
    set_window_title("Kegway V1.05");
    set_display_switch_callback(SWITCH_IN, switch_handler);
    sound_init();

    show_page(0);
    show_page(1);

    common.common_datafile = load_datafile("KDATA/COMMON.DAT");
    if (!common.common_datafile) {
        // Leave no unpacked music behind.
        music_stop();
        sound_shutdown();
        return 0;
    }
    clock_start(TICKS_60HZ);
    common.game_font = (FONT *)common.common_datafile[6].dat;
    if (settings.mousespeed)
        set_mouse_speed(settings.mousespeed, settings.mousespeed);

    shutdown_display();
    clock_stop();
    music_stop();
    sound_shutdown();
    pages_close();
    unload_datafile(common.common_datafile);
    return 0;
}
END_OF_MAIN()
