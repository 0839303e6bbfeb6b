#include "tunnelix/screen_flow.h"

#include <allegro.h>

#include <optional>

#include "shell/pages.h"
#include "shell/starfield.h"
#include "tunnelix/display.h"
#include "tunnelix/screen_game.h"
#include "tunnelix/screen_options.h"
#include "tunnelix/screen_scores.h"
#include "tunnelix/screen_title.h"

namespace tunnelix {

// The screen before goes dark before a screen of the menu's starts.
static void screen_change()
{
    fade_out();
    draw_into_both_pages(clear_bitmap);
}

bool menu_flow()
{
    // Each attract sequence makes the stars that its menu and the options
    // screen then move.
    Starfield stars;
    for (;;) {
        if (!attract_sequence(stars)) {
            starfield_free(stars);
            return false;
        }
        switch (main_menu(stars)) {
        case MenuChoice::START:
            if (const std::optional<GameScore> lost = run_game())
                hiscore_screen(lost);
            break;
        case MenuChoice::OPTIONS:
            screen_change();
            options_screen(stars);
            break;
        case MenuChoice::SCORES:
            screen_change();
            hiscore_screen(std::nullopt);
            break;
        case MenuChoice::EXIT:
            starfield_free(stars);
            return true;
        case MenuChoice::IDLE:
            break;
        }
    }
}

}  // namespace tunnelix
