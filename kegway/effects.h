// kegway's effect numbers (play_effect), named for what they mean.
#pragma once

namespace kegway {

enum Effect {
    EFFECT_BURST = 23,       // a barrel bursts (CANONBNG)
    EFFECT_ARRIVE = 24,      // a barrel reaches an end; effects volume confirmed (CASHR)
    EFFECT_CHEER = 25,       // set ending, name entry (CHEER)
    EFFECT_LEVEL_WON = 26,   // (AAAAH)
    EFFECT_QUIT = 27,        // the Quit button (DWNDRAIN)
    EFFECT_REFUSED = 28,     // a click that cannot be taken (LOWPING)
    EFFECT_HOVER = 29,       // the cursor or pointer moves onto something new (HIHAT1)
    EFFECT_SPAWN = 30,       // a start sends a barrel (CORK)
    EFFECT_CLICK = 31,       // a click taken; menu and options clicks (SNARE2)
    EFFECT_LEVEL_LOST = 32   // (BUZZ)
};

}  // namespace kegway
