#include "kegway/program.h"

#include <allegro.h>
#include <cstdio>

#include "kegway/common.h"
#include "kegway/game.h"
#include "kegway/prefs.h"
#include "kegway/settings.h"
#include "kegway/sound.h"
#include "shell/input.h"
#include "shell/pages.h"
#include "shell/saves.h"
#include "shell/program.h"
#include "shell/system.h"
#include "shell/timing.h"

namespace kegway {

int kegway_start(int argc, char **argv)
{
    enter_program_dir();
    saves_enter("kegway", "KDATA");
    if (shell_start() != 0) {
        std::printf("%s", NO_SCREEN_MESSAGE);
        return -1;
    }
    if (input_session_open(argc, argv, KEGWAY_WINDOW_TITLE) != 0) {
        allegro_exit();
        return START_REFUSED;
    }
    read_prefs();

    settings.fliptype = 0;
    const int opened = pages_open(fliptype_from_args(argc, argv));
    if (opened == OPEN_NO_MODE) {
        allegro_exit();
        std::printf("%s", NO_SCREEN_MESSAGE);
        return -1;
    }
    if (opened != OPEN_OK)
        return -1;
    settings.fliptype = pages.fliptype;
    set_window_title(KEGWAY_WINDOW_TITLE);
    set_display_switch_callback(SWITCH_IN, switch_handler);
    sound_init();

    show_page(SHOW_PRESENT);
    show_page(SHOW_RESET);

    common.common_datafile = load_common_datafile("KDATA/COMMON.DAT");
    if (!common.common_datafile) {
        // Leave no unpacked music behind.
        music_stop();
        sound_shutdown();
        return -1;
    }
    clock_start(TICKS_60HZ);
    common.common_font = (FONT *)common.common_datafile[COMMON_FONT].dat;
    common.game_font = common.common_font;
    if (settings.mousespeed)
        set_mouse_speed(settings.mousespeed, settings.mousespeed);
    kegway_hiscore_setup();
    return 0;
}

void kegway_stop()
{
    input_session_close();
    clear_bitmap(pages.draw_page);
    show_page(SHOW_PRESENT);
    clear_bitmap(pages.draw_page);
    show_page(SHOW_RESET);
    clock_stop();
    music_stop();
    sound_shutdown();
    pages_close();
    common_reset();
    write_prefs();
}

}  // namespace kegway
