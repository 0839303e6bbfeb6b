// The whole program's state as at start: every module's reset in one call,
// for tests and tools that need a fresh run.
#pragma once

namespace tiltpile {

void tiltpile_reset_all();

}  // namespace tiltpile
