/*
 * Opens the listening TCP socket on the loopback address and reads back the port it got. A caller
 * that passes port 0 needs bound_port afterwards to learn which one the kernel picked. Each
 * failing step yields a message naming that step, and a descriptor opened before it is closed
 * first.
 */
#include "shell/browser/listen_socket.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillamo::shell::browser {

int system_listen_backlog()
{
    std::ifstream in("/proc/sys/net/core/somaxconn");
    int most = 0;
    // A file that is absent, or holds no positive number, falls through to SOMAXCONN.
    if (in >> most && most > 0) {
        return most;
    }
    return SOMAXCONN;
}

std::expected<int, std::string> listen_on_loopback(int port)
{
    const auto failure = [port](std::string_view step) {
        return std::unexpected(fmt::format("cannot listen on 127.0.0.1:{} ({}: {})", port, step,
                                           std::strerror(errno)));
    };
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return failure("socket");
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // The message is built before close(), which may overwrite the errno it reads.
        auto error = failure("bind");
        ::close(fd);
        return error;
    }
    if (::listen(fd, system_listen_backlog()) != 0) {
        auto error = failure("listen");
        ::close(fd);
        return error;
    }
    return fd;
}

int bound_port(int fd)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return -1;
    }
    // The kernel stores the port in network byte order, hence ntohs.
    return ntohs(address.sin_port);
}

} // namespace quillamo::shell::browser
