#include "tiltpile/reset_all.h"

#include "shell/hiscore.h"
#include "shell/pages.h"
#include "shell/timing.h"
#include "tiltpile/board.h"
#include "tiltpile/dirty.h"
#include "tiltpile/draw.h"
#include "tiltpile/particles.h"
#include "tiltpile/play.h"
#include "tiltpile/sounds.h"
#include "tiltpile/tiltdata.h"

namespace tiltpile {

void tiltpile_reset_all()
{
    art_reset();
    particles_reset();
    dirty_reset();
    board_reset(board);
    play_reset();
    sounds_reset();
    unload_tiltdata();
    hiscore_reset();
    pages_reset();
    timing_reset();
}

}  // namespace tiltpile
