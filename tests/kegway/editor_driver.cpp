// Starts kegway's level editor straight away, as the menu's Editor button
// does, for end-to-end tests of the editor on its own. Prints the editor's
// result and ends when the editor is left.
#include <allegro.h>
#include <cstdio>
#include <cstdlib>

#include "kegway/common.h"
#include "kegway/editor/editor.h"
#include "kegway/prefs.h"
#include "kegway/settings.h"
#include "kegway/sound.h"
#include "shell/datafile.h"
#include "shell/pages.h"
#include "shell/system.h"
#include "shell/timing.h"


int main(int argc, char **argv)
{
    enter_program_dir();
    if (shell_start() != 0)
        return 1;
    if (pages_open(FLIP_PAGES) != OPEN_OK)
        return 1;
    set_window_title("Kegway V1.05");
    set_display_switch_callback(SWITCH_IN, switch_handler);
    sound_init();
    show_page(0);
    show_page(1);
    common.common_datafile = load_common_datafile("KDATA/COMMON.DAT");
    if (!common.common_datafile)
        return 1;
    clock_start(TICKS_60HZ);
    common.common_font = (FONT *)common.common_datafile[COMMON_FONT].dat;
    common.game_font = common.common_font;
    const int set = argc > 1 ? std::atoi(argv[1]) : 1;
    const int result = run_editor(set);
    std::printf("editor result %d\n", result);
    std::fflush(stdout);
    clock_stop();
    music_stop();
    sound_shutdown();
    pages_close();
    unload_datafile(common.common_datafile);
    return 0;
}
END_OF_MAIN()
