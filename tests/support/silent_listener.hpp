#pragma once

// A loopback listener that accepts connections and never answers: the peer
// of every time-out test. Connections stay open until the listener goes.

#include <atomic>
#include <expected>
#include <string>
#include <thread>
#include <vector>

namespace quillamo::test_support {

class silent_listener {
public:
    silent_listener() = default;
    ~silent_listener();
    silent_listener(const silent_listener&) = delete;
    silent_listener& operator=(const silent_listener&) = delete;

    // Binds 127.0.0.1 on a free port.
    std::expected<void, std::string> start();
    int port() const { return m_port; }
    std::string base_url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::vector<int> m_accepted;
};

} // namespace quillamo::test_support
