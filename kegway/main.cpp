// kegway: start-up, menu loop and shutdown.
#include <allegro.h>
#include <cstdio>

#include "kegway/common.h"
#include "kegway/editor/editor.h"
#include "kegway/game.h"
#include "kegway/prefs.h"
#include "kegway/settings.h"
#include "kegway/sound.h"
#include "kegway/title.h"
#include "shell/datafile.h"
#include "shell/pages.h"
#include "shell/system.h"
#include "shell/timing.h"

static const char NO_SCREEN[] = "Couldn't open screen in 640*480*8\n";

static void clear_both_pages()
{
    clear_bitmap(pages.draw_page);
    show_page(0);
    clear_bitmap(pages.draw_page);
    show_page(1);
}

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

int main(int argc, char **argv)
{
    enter_program_dir();
    if (shell_start() != 0) {
        std::printf("%s", NO_SCREEN);
        return 0;
    }
    // Before the display: a damaged progress line is reported in a message box.
    read_prefs();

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

    common.common_datafile = load_common_datafile("KDATA/COMMON.DAT");
    if (!common.common_datafile) {
        // Leave no unpacked music behind.
        music_stop();
        sound_shutdown();
        return 0;
    }
    clock_start(TICKS_60HZ);
    common.common_font = (FONT *)common.common_datafile[COMMON_FONT].dat;
    common.game_font = common.common_font;
    if (settings.mousespeed)
        set_mouse_speed(settings.mousespeed, settings.mousespeed);
    kegway_hiscore_setup();

    menu_loop();

    clear_both_pages();
    clock_stop();
    music_stop();
    sound_shutdown();
    pages_close();
    unload_datafile(common.common_datafile);
    // After sound and graphics are down, as the last thing the game does.
    write_prefs();
    return 0;
}
END_OF_MAIN()
