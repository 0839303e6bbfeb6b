// The title screen: the rules on a panel; a click plays, Esc leaves.
#pragma once

namespace tiltpile {

enum { TITLE_PLAY = 1, TITLE_QUIT = 5 };

int title_screen();

}  // namespace tiltpile
