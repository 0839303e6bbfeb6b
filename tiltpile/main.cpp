// tiltpile: start-up, title/game loop and shutdown.
#include <allegro.h>

#include "shell/hiscore.h"
#include "shell/pages.h"
#include "shell/present.h"
#include "shell/program.h"
#include "shell/system.h"
#include "shell/timing.h"
#include "tiltpile/data.h"
#include "tiltpile/draw.h"
#include "tiltpile/scores.h"
#include "tiltpile/screen_game.h"
#include "tiltpile/screen_title.h"
#include "tiltpile/sound.h"

namespace tiltpile {

static const char TITLE[] = "Tiltpile V1.0";  // names the version a recording belongs to

// Once the datafile is loaded: effects play its samples, the high-score
// table takes its font, backdrop and pointer.
static void use_data()
{
    sounds.play = play_datafile_sample;
    score_table_setup(item_font());
    hiscore.config.screen_start = draw_table_backdrop;
    hiscore.config.pointer = item_sprite(ITEM_POINTER);
    hiscore.config.pointer_hot_x = POINTER_HOT_X;
    hiscore.config.pointer_hot_y = POINTER_HOT_Y;
}

static void last_screen()
{
    clear_bitmap(pages.draw_page);
    show_page(SHOW_RESET);
}

}  // namespace tiltpile

using namespace tiltpile;

int main(int argc, char **argv)
{
    const ProgramInfo info = {"tiltpile", ".", TITLE, true, tiltpile_sound_start};
    if (const int started = program_start(argc, argv, info); started != EXIT_OK)
        return started;
    present_switch_callback(switch_handler);

    show_page(SHOW_PRESENT);
    show_page(SHOW_RESET);

    if (load_tiltdata() < 0)
        return program_fail(data_error(TILTDATA_FILE).c_str(), {nullptr, tiltpile_sound_stop, nullptr, nullptr});
    clock_start(TICKS_100HZ);
    use_data();

    Hover hover{};  // the block last pointed at, kept from game to game
    while (title_screen() != TitleChoice::QUIT)
        play_game(hover);
    program_stop({last_screen, tiltpile_sound_stop, unload_tiltdata, nullptr});
    return EXIT_OK;
}
END_OF_MAIN()
