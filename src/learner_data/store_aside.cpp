/*
 * Renames a store's files out of the way and looks for symbolic links on the way to the store.
 * put_store_aside runs put_aside over the store's files with one moment for all, so their new
 * names carry the same stamp. Links are found with lstat, which judges the last part of a path
 * itself but follows links in the parts before it, so the folders are tested before the files
 * below them.
 */
#include "learner_data/store_aside.hpp"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

#include <fmt/format.h>

#include "base/error_text.hpp"
#include "learner_data/store_copies.hpp"

namespace quillamo::learner_data {

std::expected<std::filesystem::path, std::string> put_aside(const std::filesystem::path& path,
                                                            std::int64_t now_ms)
{
    const std::filesystem::path aside = path.string() + ".damaged-" + time_stamp(now_ms);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        return std::unexpected(
            fmt::format("{} not kept aside: {}", path.string(), errno_text(errno)));
    }
    return aside;
}

std::expected<std::vector<std::filesystem::path>, std::string>
put_store_aside(const std::filesystem::path& database, std::int64_t now_ms)
{
    std::vector<std::filesystem::path> kept;
    for (const auto& file : store_files(database)) {
        struct stat info {};
        // A link whose target is gone still answers lstat, so it counts as present and is moved
        // too.
        if (::lstat(file.c_str(), &info) != 0) {
            continue;
        }
        auto aside = put_aside(file, now_ms);
        if (!aside) {
            // Files renamed before the failure stay aside, and the caller gets the error without
            // their new paths.
            return std::unexpected(aside.error());
        }
        kept.push_back(std::move(*aside));
    }
    return kept;
}

bool is_link(const std::filesystem::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::optional<std::filesystem::path> first_link_to_store(const store_paths& paths)
{
    for (const auto& folder : store_folders(paths)) {
        struct stat info {};
        if (::lstat(folder.c_str(), &info) != 0) {
            return std::nullopt; // nothing below a folder not made yet
        }
        if (S_ISLNK(info.st_mode)) {
            return folder;
        }
        // Something other than a folder stands here, so no store file can lie below it.
        if (!S_ISDIR(info.st_mode)) {
            return std::nullopt;
        }
    }
    for (const auto& file : store_files(paths.database)) {
        if (is_link(file)) {
            return file;
        }
    }
    return std::nullopt;
}

} // namespace quillamo::learner_data
