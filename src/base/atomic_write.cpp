#include "base/atomic_write.hpp"

#include "base/error_text.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace quillamo {

namespace {

constexpr std::string_view temp_marker = ".quillamo-tmp-";
constexpr std::size_t random_part = 6; // the XXXXXX of mkstemp

} // namespace

std::expected<temp_file, std::string> make_temp_beside(const std::filesystem::path& target)
{
    std::string pattern =
        (target.parent_path() / ("." + target.filename().string() + std::string(temp_marker) +
                                 std::string(random_part, 'X')))
            .string();
    unique_fd fd{::mkostemp(pattern.data(), O_CLOEXEC)};
    if (!fd.valid()) {
        return std::unexpected(errno_text(errno));
    }
    // The lock tells the start-up sweep that this file is still being written.
    if (::flock(fd.get(), LOCK_EX) != 0) {
        const int err = errno;
        ::unlink(pattern.c_str());
        return std::unexpected(errno_text(err));
    }
    return temp_file{std::filesystem::path(std::move(pattern)), std::move(fd)};
}

bool is_temp_file_name(std::string_view name)
{
    const std::size_t tail = temp_marker.size() + random_part;
    return name.size() > tail + 1 && name.front() == '.' &&
           name.substr(name.size() - tail, temp_marker.size()) == temp_marker;
}

std::size_t remove_stale_temp_files(const std::filesystem::path& folder)
{
    std::size_t removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path path = it->path();
        if (!is_temp_file_name(path.filename().string())) {
            continue;
        }
        const unique_fd file{
            ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC)};
        struct stat opened {};
        if (!file.valid() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        // Still the same file under that name: its writer may have renamed it
        // into place and closed it since it was opened here.
        struct stat named {};
        if (::lstat(path.c_str(), &named) == 0 && named.st_ino == opened.st_ino &&
            named.st_dev == opened.st_dev && ::unlink(path.c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

std::size_t remove_stale_temp_files_below(const std::filesystem::path& folder)
{
    std::size_t removed = remove_stale_temp_files(folder);
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(
        folder, std::filesystem::directory_options::skip_permission_denied, ec);
    for (const std::filesystem::recursive_directory_iterator end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            removed += remove_stale_temp_files(it->path());
        }
    }
    return removed;
}

std::expected<void, std::string> atomic_write(const std::filesystem::path& target,
                                              std::span<const std::byte> bytes, unsigned mode)
{
    auto temp = make_temp_beside(target);
    if (!temp) {
        return std::unexpected(temp.error());
    }
    if (const int err = write_all(temp->fd.get(), bytes); err != 0) {
        discard_temp(*temp);
        return std::unexpected(errno_text(err));
    }
    return put_temp_in_place(*temp, target, mode);
}

std::expected<void, std::string>
put_temp_in_place(temp_file& temp, const std::filesystem::path& target, unsigned mode)
{
    if (::fchmod(temp.fd.get(), mode) != 0 || ::fsync(temp.fd.get()) != 0) {
        const int err = errno;
        discard_temp(temp);
        return std::unexpected(errno_text(err));
    }
    // Renamed while still open (and locked), so the sweep never takes it.
    if (::rename(temp.path.c_str(), target.c_str()) != 0) {
        const int err = errno;
        discard_temp(temp);
        return std::unexpected(errno_text(err));
    }
    temp.fd.close(); // the content is flushed and in place
    return {};
}

void discard_temp(temp_file& temp)
{
    std::error_code ignored;
    std::filesystem::remove(temp.path, ignored);
    temp.fd.close();
}

std::expected<void, std::string> atomic_write(const std::filesystem::path& target,
                                              std::string_view text, unsigned mode)
{
    return atomic_write(target, std::as_bytes(std::span(text.data(), text.size())), mode);
}

} // namespace quillamo
