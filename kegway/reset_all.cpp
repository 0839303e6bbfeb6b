#include "kegway/reset_all.h"

#include "kegway/data_common.h"
#include "kegway/draw.h"
#include "kegway/editor/editor.h"
#include "kegway/screen_game.h"
#include "kegway/levelset.h"
#include "kegway/screen_menu.h"
#include "kegway/screen_options.h"
#include "kegway/screen_level.h"
#include "kegway/rules.h"
#include "kegway/settings.h"
#include "kegway/sound.h"
#include "kegway/tileset.h"
#include "kegway/screen_title.h"
#include "shell/audio.h"
#include "shell/hiscore.h"
#include "shell/pages.h"
#include "shell/timing.h"

namespace kegway {

void kegway_reset_all()
{
    // Pictures and tilesets before the common datafile: a tileset's font
    // hands the game font back to the common one.
    editor_reset();
    level_draw_reset();
    level_play_reset();
    playfield_reset();
    tileset_reset();
    title_reset();
    starfield_free(starfield);
    options_reset();
    menu_reset();
    sound_reset();
    audio_reset();  // the back end, once the layer's module and samples are freed
    common_reset();
    game_reset();
    levelset_reset();
    settings_reset();
    hiscore_reset();
    pages_reset();
    timing_reset();
}

}  // namespace kegway
