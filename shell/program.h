// Start-up shared by the three programs.
#pragma once

// Installs the library with its timer, keyboard and mouse, the quit
// request and the per-tick input; -1 when that cannot be done. Without an
// X display the library's timer would crash, so that case fails before the
// library is touched.
int shell_start();
