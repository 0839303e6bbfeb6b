// The program's first screen: the attract sequence and the title menu in
// turn, and the screen the menu chooses, until Exit.
#pragma once

namespace tunnelix {

// Runs until the menu's Exit (or Esc, or the quit request); false when the
// attract sequence cannot start (no datafile, or no memory for the stars).
bool menu_flow();

}  // namespace tunnelix
