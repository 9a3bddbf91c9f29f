#pragma once

#include <expected>
#include <string>

namespace quillamo::shell::browser {

// The longest accept queue the system allows: /proc/sys/net/core/somaxconn,
// else SOMAXCONN. Bursts of connections then wait instead of being reset.
int system_listen_backlog();

// A listening, non-blocking TCP socket on 127.0.0.1:`port` (0: any free
// port) with the system's longest backlog; answers the descriptor, which the
// caller owns.
std::expected<int, std::string> listen_on_loopback(int port);

// The port a bound socket listens on; -1 when it cannot be read.
int bound_port(int fd);

} // namespace quillamo::shell::browser
