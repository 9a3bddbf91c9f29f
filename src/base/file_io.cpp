#include "base/file_io.hpp"

#include "base/error_text.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace quillamo {

namespace {

struct fd_closer {
    int fd;
    ~fd_closer() { ::close(fd); }
};

} // namespace

std::expected<void, std::string> read_chunks(int fd, const chunk_consumer& consume)
{
    static constexpr std::size_t chunk = 64 * 1024;
    std::vector<std::byte> buffer(chunk);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), chunk);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(errno_text(errno));
        }
        if (n == 0) {
            return {};
        }
        if (auto consumed = consume(std::span(buffer.data(), static_cast<std::size_t>(n)));
            !consumed) {
            return consumed;
        }
    }
}

std::expected<std::string, std::string> read_file(const std::filesystem::path& path)
{
    const fd_closer file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        return std::unexpected(errno_text(errno));
    }
    std::string text;
    auto read = read_chunks(file.fd, [&text](std::span<const std::byte> bytes) {
        text.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return std::expected<void, std::string>{};
    });
    if (!read) {
        return std::unexpected(std::move(read.error()));
    }
    return text;
}

int write_all(int fd, std::span<const std::byte> bytes)
{
    const auto* data = reinterpret_cast<const char*>(bytes.data());
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

} // namespace quillamo
