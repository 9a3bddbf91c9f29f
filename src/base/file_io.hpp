#pragma once

// Whole-file reading and writing on POSIX descriptors, with interrupted calls
// retried.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace quillamo {

// What read_chunks hands each chunk to; a failure stops the reading.
using chunk_consumer = std::function<std::expected<void, std::string>(std::span<const std::byte>)>;

// Reads the open descriptor `fd` to its end in chunks of at most 64 KiB
// through one reusable buffer (memory use does not grow with the file),
// handing each chunk to `consume`. Fails with the system's error text of a
// failed read, or with the first failure of `consume`.
std::expected<void, std::string> read_chunks(int fd, const chunk_consumer& consume);

// The whole content of the file at `path`. Fails with the system's error text.
std::expected<std::string, std::string> read_file(const std::filesystem::path& path);

// Writes all of `bytes` to `fd`; 0, or the errno of the first failed write.
int write_all(int fd, std::span<const std::byte> bytes);

} // namespace quillamo
