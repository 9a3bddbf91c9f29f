/*
 * Reads and writes whole files through owned descriptors. Opening goes through one function that
 * refuses anything but a regular file, and the path-based reader and writer build on it. The loops
 * below take a bare descriptor, retry interrupted calls and continue after short transfers.
 */
#include "base/file_io.hpp"

#include "base/error_text.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace quillamo {

int unique_fd::close()
{
    if (m_fd < 0) {
        return 0;
    }
    // The member is cleared before the result is known, so a failed close is not repeated by the
    // destructor, when the number might already belong to another file.
    const int result = ::close(std::exchange(m_fd, -1));
    return result == 0 ? 0 : errno;
}

std::expected<unique_fd, std::string> open_regular_file(const std::filesystem::path& path,
                                                        int flags, int mode)
{
    // O_NONBLOCK keeps the open itself from waiting for a pipe's other end;
    // it is cleared again below, for regular files it changes nothing. The
    // file is emptied only once it is known to be a regular file.
    unique_fd file{
        ::open(path.c_str(), (flags & ~O_TRUNC) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode)};
    if (!file.valid()) {
        return std::unexpected(errno_text(errno));
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return std::unexpected(errno_text(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return std::unexpected(std::string(not_regular_file_text));
    }
    // The current flags are read first so that only O_NONBLOCK is dropped and others, such as
    // O_APPEND, stay.
    const int status = ::fcntl(file.get(), F_GETFL);
    if (status < 0 || ::fcntl(file.get(), F_SETFL, status & ~O_NONBLOCK) != 0) {
        return std::unexpected(errno_text(errno));
    }
    // O_TRUNC was withheld from open, so the emptying is done here, after the type check.
    if ((flags & O_TRUNC) != 0 && ::ftruncate(file.get(), 0) != 0) {
        return std::unexpected(errno_text(errno));
    }
    return file;
}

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
        // Zero means the end of the file; an empty file therefore never reaches `consume`.
        if (n == 0) {
            return {};
        }
        // The span points into the reused buffer and holds only the n bytes just read. A consumer
        // must copy what it wants to keep, as the next read overwrites it.
        if (auto consumed = consume(std::span(buffer.data(), static_cast<std::size_t>(n)));
            !consumed) {
            return consumed;
        }
    }
}

std::expected<std::string, std::string> read_file(const std::filesystem::path& path)
{
    auto file = open_regular_file(path, O_RDONLY);
    if (!file) {
        return std::unexpected(std::move(file.error()));
    }
    std::string text;
    auto read = read_chunks(file->get(), [&text](std::span<const std::byte> bytes) {
        text.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return std::expected<void, std::string>{};
    });
    if (!read) {
        return std::unexpected(std::move(read.error()));
    }
    return text;
}

std::expected<void, std::string> write_file_in_place(const std::filesystem::path& path,
                                                     std::span<const std::byte> bytes)
{
    auto file = open_regular_file(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (!file) {
        return std::unexpected(std::move(file.error()));
    }
    // The file is closed even after a failed write, and the write's error takes precedence. A
    // failed close counts too, because some file systems report a write error only then. What was
    // written before a failure stays in the file.
    int err = write_all(file->get(), bytes);
    const int closed = file->close();
    if (err == 0) {
        err = closed;
    }
    if (err != 0) {
        return std::unexpected(errno_text(err));
    }
    return {};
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
        // write may take fewer bytes than asked, so the loop goes on from where it stopped. With
        // no bytes at all, write is not called and the result is 0.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

} // namespace quillamo
