#pragma once

// What the stand-in programs share: reading their options, logging a request
// as a JSON line, and serving until SIGINT or SIGTERM arrives.

#include <pthread.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace quillamo::test_support {

// Walks argv one option at a time.
class standin_options {
public:
    // `usage` prints the usage line and returns the exit status for it.
    standin_options(int argc, char** argv, int (*usage)())
        : m_argc(argc), m_argv(argv), m_usage(usage)
    {
    }

    // Moves to the next option; false after the last.
    bool next() { return ++m_at < m_argc; }
    std::string_view name() const { return m_argv[m_at]; }
    // The option's argument; the program ends with usage() when there is none.
    std::string value()
    {
        if (m_at + 1 >= m_argc) {
            std::exit(m_usage());
        }
        return m_argv[++m_at];
    }

private:
    int m_argc;
    char** m_argv;
    int (*m_usage)();
    int m_at = 0;
};

// One request as one JSON line on stderr, written in one piece so that lines
// from the server's threads do not mix.
inline void log_request_line(const nlohmann::json& request)
{
    const std::string line = request.dump() + "\n";
    std::cerr << line << std::flush;
}

// Starts `server` on `port` (0: any free port), prints "listening on <base
// URL>" once it is ready, serves until SIGINT or SIGTERM arrives and stops
// it. Returns the program's exit status: 1, with the error on stderr after
// `error_prefix`, when the server cannot start.
template <typename server_type>
int serve_until_stopped(server_type& server, int port, std::string_view error_prefix)
{
    // Blocked before the server's threads start, so they inherit the mask and
    // the signal can only end the wait below (a handler run on a server
    // thread would leave this thread paused for ever).
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    if (auto started = server.start(port); !started) {
        std::cerr << error_prefix << started.error() << "\n";
        return 1;
    }
    std::cout << "listening on " << server.base_url() << std::endl;
    int sig = 0;
    sigwait(&stop_signals, &sig);
    server.stop();
    return 0;
}

} // namespace quillamo::test_support
