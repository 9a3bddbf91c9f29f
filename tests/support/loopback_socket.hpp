#pragma once

// A listening TCP socket on 127.0.0.1 with a port the system chose, for the
// stand-in servers.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace quillamo::test_support {

struct loopback_socket {
    int fd = -1;
    std::uint16_t port = 0;
};

// The socket, or "<who>: <error>"; nothing stays open on failure.
std::expected<loopback_socket, std::string> listen_on_loopback(std::string_view who);

} // namespace quillamo::test_support
