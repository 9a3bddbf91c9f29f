/*
 * Reads a small file below an open folder into a string and sorts what can go wrong into two kinds
 * of fault. The size is checked twice: once from the file's status before reading, and again as
 * chunks arrive, because the file may grow in between. All checks use the one open descriptor, so
 * they concern the same file that is read.
 */
#include "base/bounded_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <span>

#include <fmt/format.h>

#include "base/error_text.hpp"
#include "base/file_io.hpp"
#include "base/open_beneath.hpp"

namespace quillamo {

std::expected<std::optional<std::string>, bounded_read_error>
read_bounded_file(int folder, const std::filesystem::path& name, std::size_t limit)
{
    const auto failed = [](int err) {
        return std::unexpected(bounded_read_error{bounded_fault::failed, errno_text(err)});
    };
    const auto not_file = [](std::string reason) {
        return std::unexpected(bounded_read_error{bounded_fault::not_file, std::move(reason)});
    };
    // Without O_NONBLOCK, opening a named pipe that has no writer would wait before its type could
    // be checked.
    const auto file = open_beneath(folder, name, O_RDONLY | O_NONBLOCK);
    if (!file) {
        if (file.error() == ENOENT) {
            return std::nullopt;
        }
        return file.error() == ELOOP ? not_file("a symbolic link") : failed(file.error());
    }
    struct stat info {};
    if (::fstat(file->get(), &info) != 0) {
        return failed(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return not_file(std::string(not_regular_file_text));
    }
    const auto too_large = fmt::format("larger than {} bytes", limit);
    // A file of exactly `limit` bytes is accepted.
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        return not_file(too_large);
    }
    std::string text;
    bool grew = false;
    const auto read = read_chunks(
        file->get(), [&](std::span<const std::byte> bytes) -> std::expected<void, std::string> {
            // Tested before appending, so `text` never exceeds the limit.
            if (text.size() + bytes.size() > limit) {
                grew = true;
                return std::unexpected(too_large);
            }
            text.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            return {};
        });
    if (!read) {
        // read_chunks returns only text, so `grew` tells a refusal by size from a failed read.
        return std::unexpected(bounded_read_error{
            grew ? bounded_fault::not_file : bounded_fault::failed, read.error()});
    }
    return text;
}

} // namespace quillamo
