/*
 * Makes the data folder private at creation, or narrows one that already exists.
 */
#include "base/data_folder.hpp"

#include <cerrno>
#include <sys/stat.h>

#include <system_error>

#include "base/error_text.hpp"

namespace quillamo {

namespace {

constexpr mode_t private_mode = 0700;

} // namespace

std::expected<void, std::string> create_data_folder(const std::filesystem::path& folder)
{
    const auto target = folder.lexically_normal();
    // A trailing slash leaves an empty file name: "a/b/" becomes "a/b", so that the parent is "a"
    // and not the folder itself.
    const auto path = target.has_filename() ? target : target.parent_path();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        return {};
    }
    // A relative name such as "data" has no parent to create.
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            return std::unexpected(error_text(ec));
        }
    }
    // mkdir with the private mode, so the folder is never visible wider;
    // the umask can only narrow it further.
    if (::mkdir(path.c_str(), private_mode) != 0 && errno != EEXIST) {
        return std::unexpected(errno_text(errno));
    }
    // EEXIST was let through above, as another process may have made the folder meanwhile; a plain
    // file of that name ends here.
    if (!std::filesystem::is_directory(path, ec)) {
        return std::unexpected(errno_text(ENOTDIR));
    }
    return {};
}

bool narrow_data_folder(const std::filesystem::path& folder)
{
    struct stat info {};
    // lstat does not follow a link, so a link to a folder is left alone.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        (info.st_mode & 077) == 0) {
        return false;
    }
    return ::chmod(folder.c_str(), private_mode) == 0;
}

} // namespace quillamo
