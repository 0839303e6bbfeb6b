// The title screen: the rules on a panel; a click plays, Esc leaves.
#pragma once

namespace tiltpile {

enum class TitleChoice { PLAY, QUIT };

TitleChoice title_screen();

}  // namespace tiltpile
