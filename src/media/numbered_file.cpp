/*
 * Writes the bytes once into a temporary file beside the first candidate, then offers that file
 * one numbered name after another until a rename that refuses to overwrite succeeds. A taken name
 * therefore costs one more rename, not a second write. The temporary file sits beside its targets
 * because neither a rename nor a hard link can cross file systems.
 */
#include "media/numbered_file.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "base/atomic_write.hpp"
#include "base/error_text.hpp"
#include "base/file_io.hpp"

namespace quillamo::media {

namespace {

// Gives `from` the name `to` unless `to` exists: 0, or the errno (EEXIST when taken).
int rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // EINVAL and ENOSYS say the flag or the call is unsupported; other errors, EEXIST among them,
    // go back to the caller as they are.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without the flag: a hard link is just as exclusive.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return errno;
    }
    ::unlink(from.c_str());
    return 0;
}

} // namespace

std::expected<std::filesystem::path, std::string>
write_new_numbered_file(const std::function<std::filesystem::path(std::string_view)>& path_of,
                        std::uint64_t first, std::span<const std::byte> bytes)
{
    const auto first_path = path_of(std::to_string(first));
    std::error_code ec;
    // The folder is created for the first name alone, so `path_of` has to keep later numbers in
    // the same one.
    std::filesystem::create_directories(first_path.parent_path(), ec);
    if (ec) {
        return std::unexpected(error_text(ec));
    }
    auto temp = make_temp_beside(first_path);
    if (!temp) {
        return std::unexpected(temp.error());
    }
    // `err` is taken by value before the removal runs, since removing the file could change errno.
    auto fail = [&](int err) -> std::expected<std::filesystem::path, std::string> {
        std::filesystem::remove(temp->path, ec);
        return std::unexpected(errno_text(err));
    };
    if (const int err = write_all(temp->fd.get(), bytes); err != 0) {
        return fail(err);
    }
    // Mode and contents are settled on the temporary file, so whoever finds the final name finds
    // them complete.
    if (::fchmod(temp->fd.get(), 0644) != 0 || ::fsync(temp->fd.get()) != 0) {
        return fail(errno);
    }
    // With `first` 1700 and files 1700 and 1701 present, two EEXIST answers lead to 1702.
    for (std::uint64_t number = first;; ++number) {
        auto target = path_of(std::to_string(number));
        const int err = rename_without_replacing(temp->path, target);
        if (err == 0) {
            return target;
        }
        // After the largest number the counter would wrap to 0, so there a taken name ends the
        // search as an error.
        if (err != EEXIST || number == UINT64_MAX) {
            return fail(err);
        }
    }
}

} // namespace quillamo::media
