/*
 * Rebuilds the shared high-score settings from their defaults, so the backdrop and pointer must be
 * set after it.
 */
#include "tiltpile/scores.h"

#include "shell/hiscore.h"

namespace tiltpile {

void score_table_setup(FONT *font)
{
    hiscore.config = HiscoreConfig{};
    hiscore.config.divisor = SCORE_DIVISOR;
    hiscore.config.default_name = "Tiltpile";
    hiscore.config.heading = "Plucky Tiltpile perfectionists";
    hiscore.config.level_x = 540;
    hiscore.config.font = font;
}

}  // namespace tiltpile
