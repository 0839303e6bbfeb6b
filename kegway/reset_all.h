// The whole program's state as at start: every module's reset in one call,
// for tests and tools that need a fresh run.
#pragma once

namespace kegway {

void kegway_reset_all();

}  // namespace kegway
