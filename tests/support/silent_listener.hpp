#pragma once

// A loopback listener that accepts connections and never answers: the peer
// of every time-out test. Connections stay open until the listener goes.

#include <expected>
#include <string>
#include <vector>

#include "loopback_acceptor.hpp"

namespace quillamo::test_support {

class silent_listener {
public:
    ~silent_listener();

    // Binds 127.0.0.1 on a free port.
    std::expected<void, std::string> start();
    int port() const { return m_acceptor.port(); }
    std::string base_url() const { return m_acceptor.base_url(); }

private:
    // Written by the accepting thread only.
    std::vector<int> m_accepted;
    loopback_acceptor m_acceptor;
};

} // namespace quillamo::test_support
