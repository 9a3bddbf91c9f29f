#include "silent_listener.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "loopback_socket.hpp"

namespace quillamo::test_support {

silent_listener::~silent_listener()
{
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    for (int fd : m_accepted) {
        ::close(fd);
    }
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::expected<void, std::string> silent_listener::start()
{
    auto socket = listen_on_loopback("silent listener");
    if (!socket) {
        return std::unexpected(socket.error());
    }
    m_fd = socket->fd;
    m_port = socket->port;
    m_thread = std::thread([this] {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                if (const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC); fd >= 0) {
                    m_accepted.push_back(fd);
                }
            }
        }
    });
    return {};
}

} // namespace quillamo::test_support
