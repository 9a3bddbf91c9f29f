#pragma once

// The stand-in programs serve until SIGINT or SIGTERM arrives.

#include <unistd.h>

#include <csignal>

namespace quillamo::test_support {

namespace detail {
inline volatile std::sig_atomic_t stop_requested = 0;
} // namespace detail

// Installs the handlers; call it before announcing the address.
inline void catch_stop_signals()
{
    const auto on_signal = [](int /*sig*/) { detail::stop_requested = 1; };
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
}

// Returns once SIGINT or SIGTERM has arrived.
inline void wait_for_stop_signal()
{
    while (detail::stop_requested == 0) {
        ::pause();
    }
}

} // namespace quillamo::test_support
