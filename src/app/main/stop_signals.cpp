#include "app/main/stop_signals.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <thread>

namespace quillamo::app_main {

namespace {

constexpr int stop_signals[] = {SIGINT, SIGTERM, SIGHUP};

// The handler's only way out is a write to this pipe, so it lives at file
// scope; both ends are -1 when it could not be made.
int stop_pipe[2] = {-1, -1};
pid_t pipe_owner = 0;

void note_stop_signal(int sig)
{
    // A child forked and not yet replaced by exec shares the pipe: the signal
    // is its own, and ends it as it would without this handler.
    if (::getpid() != pipe_owner) {
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        return;
    }
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(sig);
    // Non-blocking: a full pipe already holds a stop.
    [[maybe_unused]] const auto written = ::write(stop_pipe[1], &byte, 1);
    errno = saved;
}

void catch_stop_signals(int /*argc*/, char** /*argv*/, char** /*env*/)
{
    // Without the pipe the signals keep their default action: they end the program.
    if (::pipe2(stop_pipe, O_CLOEXEC) != 0) {
        return;
    }
    ::fcntl(stop_pipe[1], F_SETFL, O_NONBLOCK);
    pipe_owner = ::getpid();
    struct sigaction action {};
    action.sa_handler = note_stop_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : stop_signals) {
        ::sigaction(sig, &action, nullptr);
        sigaddset(&set, sig);
    }
    // A mask inherited from whoever started the program would hold them back
    // here and in every process started from here.
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

// The program's pre-initialisers run before those of the shared libraries.
[[gnu::used, gnu::section(".preinit_array")]] void (*catch_first)(int, char**,
                                                                  char**) = catch_stop_signals;

} // namespace

void on_stop_signal(std::function<void()> stop)
{
    std::thread([stop = std::move(stop)] {
        unsigned char sig = 0;
        ssize_t got = 0;
        do {
            got = ::read(stop_pipe[0], &sig, 1);
        } while (got < 0 && errno == EINTR);
        if (got == 1) {
            stop();
        }
    }).detach();
}

} // namespace quillamo::app_main
