#pragma once

// A listening TCP socket on 127.0.0.1 with a port the system chose, and the
// thread that accepts its connections one at a time: the common part of the
// stand-in servers.

#include <atomic>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace quillamo::test_support {

class loopback_acceptor {
public:
    loopback_acceptor() = default;
    ~loopback_acceptor();
    loopback_acceptor(const loopback_acceptor&) = delete;
    loopback_acceptor& operator=(const loopback_acceptor&) = delete;

    // Binds and starts accepting; each connection goes to `on_connection` on
    // the accepting thread, which owns it from then on. Fails with
    // "<who>: <error>", and nothing stays open.
    std::expected<void, std::string> start(std::string_view who,
                                           std::function<void(int fd)> on_connection);
    // Ends accepting and waits for the thread, so `on_connection` runs no
    // more (also done by the destructor).
    void stop();
    // Set once stop() begins: what a long `on_connection` looks at to end.
    const std::atomic<bool>& stopping() const { return m_stop; }

    int port() const { return m_port; }
    std::string base_url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace quillamo::test_support
