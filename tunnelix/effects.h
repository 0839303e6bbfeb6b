// tunnelix's effects, named for what they mean. The numbers are the sound
// layer's slots, which load the SOUNDFX/ files in this order.
#pragma once

namespace tunnelix {

enum Effect {
    FX_CHEER = 0,    // a bonus, the count at a level's end
    FX_ALERT = 1,    // a click refused, the mole stuck (played slow), F4's setting changed
    FX_CONFIRM = 2,  // a piece laid, a menu choice taken
    FX_SELECT = 3,   // the pointer onto another row or cell, a setting stepped
    FX_COUNT
};

}  // namespace tunnelix
