#include "app/main/stop_signals.hpp"

#include <csignal>
#include <pthread.h>

#include <thread>

namespace quillamo::app_main {

namespace {

sigset_t stop_signal_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&set, sig);
    }
    return set;
}

void block_stop_signals(int /*argc*/, char** /*argv*/, char** /*env*/)
{
    const sigset_t set = stop_signal_set();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// The program's pre-initialisers run before those of the shared libraries.
[[gnu::used, gnu::section(".preinit_array")]] void (*block_first)(int, char**,
                                                                  char**) = block_stop_signals;

} // namespace

void on_stop_signal(std::function<void()> stop)
{
    std::thread([stop = std::move(stop)] {
        const sigset_t set = stop_signal_set();
        int sig = 0;
        sigwait(&set, &sig);
        stop();
    }).detach();
}

} // namespace quillamo::app_main
