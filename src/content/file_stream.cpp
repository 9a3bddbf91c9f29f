/*
 * Serves a file front to back by positioned reads, so m_done alone marks the place and the
 * descriptor's own offset plays no part.
 */
#include "content/file_stream.hpp"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

#include "base/error_text.hpp"

namespace quillamo::content {

std::expected<std::size_t, std::string> file_stream::read(std::span<char> out)
{
    // The cap keeps bytes beyond the promised size out of the body, should the file have grown.
    const auto want =
        static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), m_size - m_done));
    if (want == 0) {
        return 0;
    }
    for (;;) {
        const ssize_t got = ::pread(m_fd.get(), out.data(), want, static_cast<off_t>(m_done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::unexpected(errno_text(errno));
        }
        if (got == 0) {
            return std::unexpected(std::string("the file ended early"));
        }
        m_done += static_cast<std::uint64_t>(got);
        return static_cast<std::size_t>(got);
    }
}

} // namespace quillamo::content
