#include "shell/quit.h"

#include "shell/input.h"

#include <allegro.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>

namespace {

std::atomic<bool> requested{false};

sigset_t quit_set()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

// The signals stay blocked in every thread (threads started later inherit
// the mask), so they wait here instead of interrupting anyone: no handler
// runs in a signal context, and the library's own never runs at all.
void *signal_waiter(void *)
{
    const sigset_t set = quit_set();
    for (;;) {
        int sig = 0;
        if (sigwait(&set, &sig) == 0)
            requested = true;
    }
    return nullptr;
}

void close_button()
{
    requested = true;
}

}  // namespace

void quit_signals_install()
{
    static bool installed = false;
    if (installed)
        return;
    const sigset_t set = quit_set();
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0)
        return;
    pthread_t thread;
    if (pthread_create(&thread, nullptr, signal_waiter, nullptr) == 0) {
        pthread_detach(thread);
        installed = true;
    }
}

void quit_close_button_install()
{
    set_close_button_callback(close_button);
}

bool quit_requested()
{
    return sampled.quit;
}

bool quit_raised()
{
    return requested;
}

void quit_request()
{
    requested = true;
}

void quit_dismiss()
{
    requested = false;
    sampled.quit = false;
}
