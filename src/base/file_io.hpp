#pragma once

// Whole-file reading and writing on POSIX descriptors, with interrupted calls
// retried.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace quillamo {

// An owned file descriptor, closed when the object goes.
class unique_fd {
public:
    unique_fd() = default;
    explicit unique_fd(int fd) : m_fd(fd) {}
    unique_fd(unique_fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    unique_fd& operator=(unique_fd&& other) noexcept
    {
        if (this != &other) {
            close();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    unique_fd(const unique_fd&) = delete;
    unique_fd& operator=(const unique_fd&) = delete;
    ~unique_fd() { close(); }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    // 0, or the errno of a failed close; the descriptor is gone either way.
    int close();

private:
    int m_fd = -1;
};

// The text a file that is no regular file fails with.
inline constexpr std::string_view not_regular_file_text = "not a regular file";

// Opens `path` with `flags` (O_CLOEXEC is added) without waiting on it: a
// named pipe or a device gives no wait, and anything that is not a regular
// file (after following links) is refused with not_regular_file_text before
// a byte is read, written or emptied (O_TRUNC applies once the file is known
// regular). Nothing is created unless `flags` holds O_CREAT.
// Fails with the system's error text.
std::expected<unique_fd, std::string> open_regular_file(const std::filesystem::path& path,
                                                        int flags, int mode = 0644);

// What read_chunks hands each chunk to; a failure stops the reading.
using chunk_consumer = std::function<std::expected<void, std::string>(std::span<const std::byte>)>;

// Reads the open descriptor `fd` to its end in chunks of at most 64 KiB
// through one reusable buffer (memory use does not grow with the file),
// handing each chunk to `consume`. Fails with the system's error text of a
// failed read, or with the first failure of `consume`.
std::expected<void, std::string> read_chunks(int fd, const chunk_consumer& consume);

// The whole content of the regular file at `path` (see open_regular_file).
// Fails with the system's error text.
std::expected<std::string, std::string> read_file(const std::filesystem::path& path);

// Writes `bytes` at `path` in place, as at a path a person chose to save to:
// created (0666 less the umask), or emptied when it is a regular file.
// Anything else (a named pipe, a device) is refused as open_regular_file
// does, without waiting on it. Fails with the system's error text.
std::expected<void, std::string> write_file_in_place(const std::filesystem::path& path,
                                                     std::span<const std::byte> bytes);

// Writes all of `bytes` to `fd`; 0, or the errno of the first failed write.
int write_all(int fd, std::span<const std::byte> bytes);

} // namespace quillamo
