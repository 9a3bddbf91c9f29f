/*
 * Accepts loopback TCP connections on a thread of its own and hands each to a callback. start()
 * binds a port picked by the system and launches the polling loop; stop() raises a flag, wakes the
 * loop and joins it.
 */
#include "loopback_acceptor.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillamo::test_support {

loopback_acceptor::~loopback_acceptor()
{
    // The thread must have ended before the descriptor it polls is closed.
    stop();
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

// The callback owns the descriptor and must close it. It runs on the accepting thread, so
// connections are served one at a time.
std::expected<void, std::string> loopback_acceptor::start(std::string_view who,
                                                          std::function<void(int fd)> on_connection)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // Saved first, since close() may overwrite errno.
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        return std::unexpected(std::string(who) + ": " + std::strerror(error));
    }
    m_fd = fd;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this, on_connection = std::move(on_connection)] {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            // The 50 ms limit makes the loop look at the stop flag regularly.
            if (::poll(&p, 1, 50) > 0) {
                if (const int connection = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
                    connection >= 0) {
                    on_connection(connection);
                }
            }
        }
    });
    return {};
}

void loopback_acceptor::stop()
{
    m_stop = true;
    if (m_fd >= 0) {
        ::shutdown(m_fd, SHUT_RDWR);
    }
    if (m_thread.joinable()) {
        // Waits for a running callback too, so long ones must watch the flag.
        m_thread.join();
    }
}

} // namespace quillamo::test_support
