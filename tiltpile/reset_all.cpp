/*
 * Returns the program's modules to their start state one after another, timing last.
 */
#include "tiltpile/reset_all.h"

#include "shell/hiscore.h"
#include "shell/pages.h"
#include "shell/timing.h"
#include "tiltpile/rules.h"
#include "tiltpile/draw_dirty.h"
#include "tiltpile/draw.h"
#include "tiltpile/draw_particles.h"
#include "tiltpile/screen_game_tick.h"
#include "tiltpile/sound.h"
#include "tiltpile/data.h"

namespace tiltpile {

void tiltpile_reset_all()
{
    art_reset();
    particles_reset();
    dirty_reset();
    board_reset(board);
    play_reset();
    sounds_reset();
    // Effects play samples owned by the datafile, so sounds are reset before it is unloaded.
    unload_tiltdata();
    hiscore_reset();
    pages_reset();
    timing_reset();
}

}  // namespace tiltpile
