/*
 * Answers each connection with a body of a chosen size and framing, and measures how far this
 * process's memory peak rises. start() hands accepted sockets to serve(), which reads the request,
 * sends a head that fits the body kind, then sends the same 64 KiB piece again and again. Sending
 * watches the acceptor's stop flag, so a reader that stalls cannot hold up the end for long.
 * peak_resident_meter works separately, from the process's own /proc figures.
 */
#include "flood_server.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

#include "bench_measure.hpp"
#include "loopback_acceptor.hpp"

namespace quillamo::test_support {

namespace {

constexpr std::size_t piece_size = 64 * 1024;

// Reads the request's head and its announced body (so the client's send
// completes), or gives up when the peer goes.
void read_request(int fd)
{
    std::string head;
    char buffer[4096];
    std::size_t end = std::string::npos;
    // The head may arrive in several reads, so the blank line is searched for in all that has been
    // gathered.
    while ((end = head.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return;
        }
        head.append(buffer, static_cast<std::size_t>(n));
    }
    std::string lower = head.substr(0, end);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::size_t body = 0;
    // The leading line break keeps longer names such as "x-content-length:" from matching. The 17
    // skips the searched text itself: 2 for the break, 14 for the name, 1 for the colon.
    if (const auto at = lower.find("\r\ncontent-length:"); at != std::string::npos) {
        body = std::strtoull(lower.c_str() + at + 17, nullptr, 10);
    }
    // Body bytes that came along with the head count already: 300 bytes read with the blank line
    // at 196 leave 300 - 196 - 4 = 100.
    std::size_t have = head.size() - end - 4;
    while (have < body) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return;
        }
        have += static_cast<std::size_t>(n);
    }
}

// Writes all of `bytes` unless the peer goes or the server stops; a busy
// reader only makes it wait.
bool send_all(int fd, std::string_view bytes, const std::atomic<bool>& stop)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a vanished peer into an error return; otherwise SIGPIPE could end the
        // process.
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // A send that times out reports EAGAIN, so it is retried until the stop flag is set.
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) && !stop) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

flood_server::flood_server(flood_body kind, std::uint64_t bytes, int status)
    : m_kind(kind), m_bytes(bytes), m_status(status)
{
}

std::expected<void, std::string> flood_server::start()
{
    // Closing after serve() returns is also what ends an unannounced body for the client.
    return m_acceptor.start("flood server", [this](int fd) {
        serve(fd);
        ::close(fd);
    });
}

void flood_server::serve(int fd)
{
    const std::atomic<bool>& stop = m_acceptor.stopping();
    // A stalled reader must not hold the server past its end: each wait ends
    // to look at the stop flag.
    const timeval wait{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    read_request(fd);
    std::string head = "HTTP/1.1 " + std::to_string(m_status) + " Flood\r\n";
    head += "Content-Type: application/json\r\n";
    switch (m_kind) {
    case flood_body::announced:
        head += "Content-Length: " + std::to_string(m_bytes) + "\r\n";
        break;
    case flood_body::unannounced:
        head += "Connection: close\r\n";
        break;
    case flood_body::endless_chunked:
        head += "Transfer-Encoding: chunked\r\n";
        break;
    }
    if (!send_all(fd, head + "\r\n", stop)) {
        return;
    }
    const std::string piece(piece_size, 'x');
    // One complete chunk: the size in hex ("10000" for 65536), the piece, and a line break. The
    // zero-size chunk that would end the body is never sent.
    const std::string chunk = [&] {
        char size_line[32];
        std::snprintf(size_line, sizeof size_line, "%zx\r\n", piece.size());
        return std::string(size_line) + piece + "\r\n";
    }();
    for (std::uint64_t left = m_bytes; !stop;) {
        if (m_kind == flood_body::endless_chunked) {
            if (!send_all(fd, chunk, stop)) {
                return;
            }
            // Counts payload only, without chunk framing, and only once the whole piece has been
            // sent.
            m_sent += piece.size();
            continue;
        }
        if (left == 0) {
            return;
        }
        // The last piece is shortened to fit: 100000 bytes go out as 65536 and then 34464.
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size()));
        if (!send_all(fd, std::string_view(piece).substr(0, n), stop)) {
            return;
        }
        left -= n;
        m_sent += n;
    }
}

peak_resident_meter::peak_resident_meter()
{
    // "5" resets the peak resident size to the current one.
    std::ofstream("/proc/self/clear_refs") << "5";
    // status_kib() gives -1 when it finds no figure; the floor of 0 keeps that from becoming a
    // huge unsigned value.
    m_start_kib = static_cast<std::uint64_t>(std::max(status_kib("VmRSS:"), 0L));
}

// The peak belongs to the whole process, so building a second meter also resets it for the first.
// A start of 20480 KiB and a peak of 30720 KiB give 10485760 bytes.
std::uint64_t peak_resident_meter::growth() const
{
    const auto peak = static_cast<std::uint64_t>(std::max(status_kib("VmHWM:"), 0L));
    return peak > m_start_kib ? (peak - m_start_kib) * 1024 : 0;
}

} // namespace quillamo::test_support
