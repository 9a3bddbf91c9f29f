#pragma once

// What the cpp-httplib stand-ins share: listening on 127.0.0.1 from a thread
// of their own, and stopping.

#include <httplib.h>

#include <chrono>
#include <expected>
#include <string>
#include <thread>

namespace quillamo::test_support {

// Binds `server` to 127.0.0.1:`port` (0: a free port) and runs it on
// `listener`; returns the port once the server accepts.
inline std::expected<int, std::string> listen_on_thread(httplib::Server& server, int port,
                                                        std::thread& listener)
{
    const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1")
                                : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
        return std::unexpected("cannot bind 127.0.0.1:" + std::to_string(port));
    }
    listener = std::thread([&server] { server.listen_after_bind(); });
    while (!server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return bound;
}

// Stops a server that listen_on_thread started (nothing when it did not).
inline void stop_listening(httplib::Server& server, std::thread& listener)
{
    if (listener.joinable()) {
        server.stop();
        listener.join();
    }
}

} // namespace quillamo::test_support
