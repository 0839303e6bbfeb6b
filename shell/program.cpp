#include "shell/program.h"

#include <allegro.h>
#include <cstdlib>

#include "shell/input.h"
#include "shell/quit.h"

int shell_start()
{
    if (!std::getenv("DISPLAY"))
        return -1;
    // Before the library starts its threads, so that they inherit the mask.
    quit_signals_install();
    if (allegro_init() != 0)
        return -1;
    install_timer();
    install_keyboard();
    install_mouse();
    input_install();
    quit_close_button_install();
    return 0;
}
