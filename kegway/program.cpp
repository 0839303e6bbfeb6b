/*
 * Brings the game up in dependency order and hands the shutdown steps to program_stop. Settings
 * are read inside program_start, so the display, mouse and sound code after it can use them. The
 * common datafile comes next, because both font pointers point into it.
 */
#include "kegway/program.h"

#include <allegro.h>
#include <cstdio>

#include "kegway/data_common.h"
#include "kegway/screen_game.h"
#include "kegway/prefs.h"
#include "kegway/settings.h"
#include "kegway/sound.h"
#include "shell/pages.h"
#include "shell/present.h"
#include "shell/saves.h"
#include "shell/program.h"
#include "shell/system.h"
#include "shell/timing.h"

static const char COMMON_FILE[] = "KDATA/COMMON.DAT";

namespace kegway {

static void stop_sound()
{
    music_stop();
    sound_shutdown();
}

int kegway_start(int argc, char **argv)
{
    // Stands when the preferences have no fliptype line, since prefs_parse sets only the keys it
    // finds.
    settings.fliptype = 0;
    const ProgramInfo info = {"kegway", "KDATA", KEGWAY_WINDOW_TITLE, false, read_prefs};
    if (const int started = program_start(argc, argv, info); started != EXIT_OK)
        return started;
    // write_prefs saves this field, so the value pages ended up with is the one stored at
    // shutdown.
    settings.fliptype = pages.fliptype;
    present_switch_callback(switch_handler);
    sound_init();

    show_page(SHOW_PRESENT);
    show_page(SHOW_RESET);

    common.common_datafile = load_common_datafile(COMMON_FILE);
    if (!common.common_datafile)  // leaving no unpacked music behind
        return program_fail(data_error(COMMON_FILE).c_str(), {nullptr, stop_sound, nullptr, nullptr});
    clock_start(TICKS_60HZ);
    common.common_font = (FONT *)common.common_datafile[COMMON_FONT].dat;
    common.game_font = common.common_font;
    if (settings.mousespeed)
        set_mouse_speed(settings.mousespeed, settings.mousespeed);
    kegway_hiscore_setup();
    return EXIT_OK;
}

void kegway_stop()
{
    static const ProgramEnd end = {
        [] {
            clear_both_pages();
            show_page(SHOW_RESET);
        },
        stop_sound,
        common_reset,
        [] { write_prefs(); },
    };
    program_stop(end);
}

}  // namespace kegway
