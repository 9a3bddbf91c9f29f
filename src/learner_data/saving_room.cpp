#include "learner_data/saving_room.hpp"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <fmt/format.h>

#include "base/error_text.hpp"
#include "base/file_io.hpp"

namespace quillamo::learner_data {

namespace {

room_report failed(const std::filesystem::path& path, const std::filesystem::path& folder, int err)
{
    return {saving_after_error(err), fmt::format("{}: {}", path.string(), errno_text(err)), folder};
}

// The database's folder, or the nearest parent that exists: from the data
// home up following links, below it by each folder's own entry (a link there
// is no folder of the store's). The errno of a lookup that failed otherwise.
std::expected<std::filesystem::path, int> nearest_folder(const store_paths& paths)
{
    for (auto folder = paths.home;; folder = folder.parent_path()) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) {
                return std::unexpected(ENOTDIR);
            }
            if (folder != paths.home) {
                return folder;
            }
            break;
        }
        if (errno != ENOENT || !folder.has_relative_path()) {
            return std::unexpected(errno);
        }
    }
    auto nearest = paths.home;
    for (const auto& folder : store_folders(paths)) {
        struct stat info {};
        if (::lstat(folder.c_str(), &info) != 0) {
            if (errno != ENOENT) {
                return std::unexpected(errno);
            }
            break;
        }
        if (S_ISLNK(info.st_mode)) {
            break;
        }
        if (!S_ISDIR(info.st_mode)) {
            return std::unexpected(ENOTDIR);
        }
        nearest = folder;
    }
    return nearest;
}

// Writes one byte to a file with no name in `folder` (a named one, removed at
// once, where the file system has no such files); 0 or the errno.
int probe_write(const std::filesystem::path& folder)
{
    unique_fd file{::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600)};
    if (!file.valid() && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        std::string name = (folder / ".quillamo-room-probe-XXXXXX").string();
        file = unique_fd{::mkostemp(name.data(), O_CLOEXEC)};
        if (file.valid()) {
            ::unlink(name.c_str());
        }
    }
    if (!file.valid()) {
        return errno;
    }
    const std::array<std::byte, 1> one{};
    return write_all(file.get(), one);
}

// 0 when `path` is missing or opens for writing (nothing is changed), else
// the errno. A link is left for the storage gate to put aside.
// The web view's own process, not this one, holds SQLite's locks on these
// files, so closing the descriptor here releases none of them.
int open_for_writing(const std::filesystem::path& path)
{
    const unique_fd file{
        ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC)};
    return file.valid() || errno == ENOENT || errno == ELOOP ? 0 : errno;
}

} // namespace

std::string_view saving_name(saving state)
{
    switch (state) {
    case saving::disk_full:
        return "disk_full";
    case saving::read_only:
        return "read_only";
    case saving::ok:
        break;
    }
    return "ok";
}

saving saving_after_error(int err)
{
    return err == ENOSPC || err == EDQUOT ? saving::disk_full : saving::read_only;
}

room_report check_room(const store_paths& paths, std::uint64_t min_free, saving injected)
{
    const auto folder = nearest_folder(paths);
    if (!folder) {
        const auto where = paths.database.parent_path();
        return failed(where, where, folder.error());
    }
    struct statvfs space {};
    if (::statvfs(folder->c_str(), &space) != 0) {
        return failed(*folder, *folder, errno);
    }
    if (injected == saving::disk_full) {
        space.f_bavail = 0;
    }
    if ((space.f_flag & ST_RDONLY) != 0) {
        return failed(*folder, *folder, EROFS);
    }
    const std::uint64_t free_bytes = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
    if (free_bytes < min_free) {
        return {saving::disk_full,
                fmt::format("{}: {} bytes free, {} needed", folder->string(), free_bytes, min_free),
                *folder, free_bytes};
    }
    const auto fault = [free_bytes](const std::filesystem::path& path,
                                    const std::filesystem::path& where, int err) {
        auto report = failed(path, where, err);
        report.free_bytes = free_bytes;
        return report;
    };
    if (const int err = injected == saving::read_only ? EROFS : probe_write(*folder); err != 0) {
        return fault(*folder, *folder, err);
    }
    // Files below a folder not made yet, or reached through a link, are not the store's.
    if (*folder == paths.database.parent_path()) {
        for (const auto& file : store_files(paths.database)) {
            if (const int err = open_for_writing(file); err != 0) {
                return fault(file, *folder, err);
            }
        }
    }
    return {saving::ok, "", *folder, free_bytes};
}

} // namespace quillamo::learner_data
