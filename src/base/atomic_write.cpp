#include "base/atomic_write.hpp"

#include "base/error_text.hpp"
#include "base/file_io.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace quillamo {

namespace {

struct fd_guard {
    int fd = -1;
    ~fd_guard()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

std::expected<int, std::string> open_temp(const std::filesystem::path& target,
                                          std::filesystem::path& out)
{
    std::string pattern = target.string() + ".tmp-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        return std::unexpected(errno_text(errno));
    }
    out = pattern;
    return fd;
}

} // namespace

std::expected<std::filesystem::path, std::string>
make_temp_beside(const std::filesystem::path& target)
{
    std::filesystem::path temp;
    auto fd = open_temp(target, temp);
    if (!fd) {
        return std::unexpected(fd.error());
    }
    ::close(*fd);
    return temp;
}

std::expected<void, std::string> atomic_write(const std::filesystem::path& target,
                                              std::span<const std::byte> bytes, unsigned mode)
{
    std::filesystem::path temp;
    auto opened = open_temp(target, temp);
    if (!opened) {
        return std::unexpected(opened.error());
    }
    fd_guard guard{*opened};
    auto fail = [&](int err) -> std::expected<void, std::string> {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return std::unexpected(errno_text(err));
    };
    if (const int err = write_all(guard.fd, bytes); err != 0) {
        return fail(err);
    }
    if (::fchmod(guard.fd, mode) != 0 || ::fsync(guard.fd) != 0) {
        return fail(errno);
    }
    ::close(guard.fd);
    guard.fd = -1;
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        return fail(errno);
    }
    return {};
}

std::expected<void, std::string> atomic_write(const std::filesystem::path& target,
                                              std::string_view text, unsigned mode)
{
    return atomic_write(target, std::as_bytes(std::span(text.data(), text.size())), mode);
}

} // namespace quillamo
