/*
 * Keeps accepted connections open and unanswered; stop() ends the accepting thread before the
 * destructor walks the list it filled.
 */
#include "silent_listener.hpp"

#include <unistd.h>

namespace quillamo::test_support {

silent_listener::~silent_listener()
{
    m_acceptor.stop();
    for (int fd : m_accepted) {
        ::close(fd);
    }
}

std::expected<void, std::string> silent_listener::start()
{
    return m_acceptor.start("silent listener", [this](int fd) { m_accepted.push_back(fd); });
}

} // namespace quillamo::test_support
