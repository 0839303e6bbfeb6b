// The program's start-up and shutdown around one level-set game, without
// the title and menu: what the play end-to-end test drives.
#include <allegro.h>

#include "kegway/common.h"
#include "kegway/game.h"
#include "kegway/prefs.h"
#include "kegway/settings.h"
#include "kegway/sound.h"
#include "shell/pages.h"
#include "shell/system.h"
#include "shell/timing.h"

int main(int argc, char **argv)
{
    enter_program_dir();
    if (shell_start() != 0)
        return 1;
    read_prefs();
    if (pages_open(fliptype_from_args(argc, argv)) != OPEN_OK)
        return 1;
    settings.fliptype = pages.fliptype;
    set_window_title("Kegway V1.05");
    set_display_switch_callback(SWITCH_IN, switch_handler);
    sound_init();
    show_page(SHOW_PRESENT);
    show_page(SHOW_RESET);
    common.common_datafile = load_common_datafile("KDATA/COMMON.DAT");
    if (!common.common_datafile) {
        music_stop();
        sound_shutdown();
        return 2;
    }
    clock_start(TICKS_60HZ);
    common.common_font = (FONT *)common.common_datafile[COMMON_FONT].dat;
    common.game_font = common.common_font;
    if (settings.mousespeed)
        set_mouse_speed(settings.mousespeed, settings.mousespeed);
    kegway_hiscore_setup();

    play_level_set();

    clock_stop();
    music_stop();
    sound_shutdown();
    pages_close();
    unload_datafile(common.common_datafile);
    write_prefs();
    return 0;
}
END_OF_MAIN()
