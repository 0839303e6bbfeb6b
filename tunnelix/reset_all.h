// The whole program's state as at start: every module's reset in one call,
// for tests and tools that need a fresh run.
#pragma once

namespace tunnelix {

void tunnelix_reset_all();

}  // namespace tunnelix
