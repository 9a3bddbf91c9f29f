/*
 * Walks a relative path one openat at a time, so the kernel checks each component for a link
 * instead of resolving the whole path at once. Results are an owned descriptor or the errno of the
 * failing step. The folder variants prepare or create a folder and then leave the walk to
 * open_beneath.
 */
#include "base/open_beneath.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace quillamo {

namespace {

std::expected<unique_fd, int> open_at(int folder, const char* name, int flags)
{
    unique_fd opened{::openat(folder, name, flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY)};
    if (!opened.valid()) {
        return std::unexpected(errno);
    }
    return opened;
}

} // namespace

std::expected<unique_fd, int> open_beneath(int folder, const std::filesystem::path& relative,
                                           int flags)
{
    // openat would ignore `folder` for an absolute path.
    if (relative.has_root_path() || std::ranges::find(relative, "..") != relative.end()) {
        return std::unexpected(EINVAL);
    }
    if (relative.empty()) {
        return open_at(folder, ".", flags);
    }
    // The path is not empty here, so there is a last component. For "a/b/file", "a" and "b" are
    // opened as folders and only "file" gets the caller's `flags`.
    const auto last = std::prev(relative.end());
    unique_fd on_the_way;
    int at = folder;
    for (auto it = relative.begin(); it != last; ++it) {
        // O_PATH asks for no read permission on a folder that is only passed through.
        auto next = open_at(at, it->c_str(), O_PATH | O_DIRECTORY);
        if (!next) {
            return next;
        }
        on_the_way = std::move(*next);
        at = on_the_way.get();
    }
    return open_at(at, last->c_str(), flags);
}

std::expected<unique_fd, int> open_folder_beneath(const std::filesystem::path& base,
                                                  const std::filesystem::path& relative)
{
    const unique_fd top{::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (!top.valid()) {
        return std::unexpected(errno);
    }
    return open_beneath(top.get(), relative, O_RDONLY | O_DIRECTORY);
}

std::expected<unique_fd, int> make_folder_beneath(int folder, const std::filesystem::path& name,
                                                  unsigned mode)
{
    // ".." also counts as one component; mkdirat then reports EEXIST and open_beneath refuses it
    // with EINVAL.
    if (name.empty() || std::distance(name.begin(), name.end()) != 1) {
        return std::unexpected(EINVAL);
    }
    // EEXIST is no failure: the open below decides whether what is there is a folder.
    if (::mkdirat(folder, name.c_str(), mode) != 0 && errno != EEXIST) {
        return std::unexpected(errno);
    }
    return open_beneath(folder, name, O_RDONLY | O_DIRECTORY);
}

} // namespace quillamo
