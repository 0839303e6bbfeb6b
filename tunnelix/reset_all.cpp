#include "tunnelix/reset_all.h"

#include "shell/audio.h"
#include "shell/pages.h"
#include "shell/timing.h"
#include "tunnelix/screen_title.h"
#include "tunnelix/draw_frame.h"
#include "tunnelix/screen_game.h"
#include "tunnelix/draw_ground.h"
#include "tunnelix/prefs.h"
#include "tunnelix/data.h"
#include "tunnelix/rules.h"
#include "tunnelix/scores.h"
#include "tunnelix/sound.h"

namespace tunnelix {

void tunnelix_reset_all()
{
    // Pictures first: the game's and the ground's are freed while the
    // library that made them is still as it was.
    game_reset();
    ground_art_reset();
    attract_reset();
    sound_reset();
    audio_reset();  // the back end, once the layer's module and samples are freed
    resources_reset();
    frame_reset();
    rules_reset(rules);
    prefs_reset();
    scores_reset();
    pages_reset();
    timing_reset();
}

}  // namespace tunnelix
