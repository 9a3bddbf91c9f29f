/*
 * Opens the listening socket and reads back the port that the kernel assigned.
 */
#include "loopback_socket.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillamo::test_support {

std::expected<loopback_socket, std::string> listen_on_loopback(std::string_view who)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The zero port makes bind() choose a free one; getsockname() then overwrites `address` with
    // it. The chain stops at the first failure.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // Saved first, because close() may change errno.
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        return std::unexpected(std::string(who) + ": " + std::strerror(error));
    }
    return loopback_socket{fd, ntohs(address.sin_port)};
}

} // namespace quillamo::test_support
