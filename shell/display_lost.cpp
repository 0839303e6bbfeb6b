#include "shell/display_lost.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstring>

#include "shell/program.h"

namespace {

enum { MAX_REMOVED = 8 };

struct DisplayLost {
    const char *program = "";
    const char *removed[MAX_REMOVED] = {};
    int removed_count = 0;
};
DisplayLost lost;

void say(const char *text)
{
    if (text && write(2, text, std::strlen(text)) < 0)
        return;  // nowhere left to say it
}

// Xlib calls this from whichever thread found the connection gone: the
// main thread in the middle of a present, or the library's input thread.
// Either may hold the library's display lock, and the input thread holds
// the lock of its background loop, so the library's own exit path (which
// Xlib's default handler reaches through exit()) waits on one of them for
// good, or frees the pages under the thread still drawing. This handler
// takes no lock and allocates nothing: it says so and ends the process,
// every thread at once, without running exit handlers.
int on_display_lost(Display *display)
{
    for (int i = 0; i < lost.removed_count; i++)
        unlink(lost.removed[i]);
    say(lost.program);
    say(": the display ");
    say(DisplayString(display));
    say(" was lost\n");
    _exit(EXIT_DISPLAY_LOST);
}

}  // namespace

void display_lost_install(const char *program)
{
    lost.program = program;
    XSetIOErrorHandler(on_display_lost);
}

void display_lost_remove(const char *path)
{
    for (int i = 0; i < lost.removed_count; i++)
        if (std::strcmp(lost.removed[i], path) == 0)
            return;
    if (lost.removed_count < MAX_REMOVED)
        lost.removed[lost.removed_count++] = path;
}
