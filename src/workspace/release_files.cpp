/*
 * Reads and replaces text files, and gathers built installers into a folder per version. New
 * content goes to a temporary file first and is then renamed over the destination, so a failure
 * part-way leaves the old file in place. Errors come back as text for the caller to show, except
 * while listing or deleting installers, where they are swallowed. Collecting and deleting share
 * one listing, so both agree on which entries count as installers.
 */
#include "workspace/release_files.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include <system_error>

#include <fmt/format.h>

#include "base/atomic_write.hpp"
#include "base/error_text.hpp"
#include "base/file_io.hpp"
#include "base/utf8.hpp"

namespace quillamo::workspace {

std::expected<std::string, std::string> read_utf8_file(const std::filesystem::path& path)
{
    auto text = read_file(path);
    if (text && !is_valid_utf8(*text)) {
        return std::unexpected(std::string(invalid_utf8_text));
    }
    return text;
}

std::expected<void, std::string> rewrite_file(const std::filesystem::path& path,
                                              std::string_view text)
{
    std::filesystem::path target = path;
    struct stat info {};
    // lstat looks at the link itself. The rename at the end would replace a link with a regular
    // file, so the path behind it becomes the target.
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        std::error_code ec;
        target = std::filesystem::weakly_canonical(path, ec);
        if (ec) {
            return std::unexpected(error_text(ec));
        }
    }
    unsigned mode = 0644;
    // The mask drops the file type bits and keeps the permission bits: 0100640 becomes 0640. If
    // stat fails, the mode stays 0644.
    if (::stat(target.c_str(), &info) == 0) {
        mode = info.st_mode & 07777;
    }
    return atomic_write(target, text, mode);
}

std::vector<std::filesystem::path> collect_installers(const std::filesystem::path& folder,
                                                      std::string_view extension)
{
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder, ec);
    // A folder that cannot be opened sets ec at once and the loop never runs; a failed increment
    // ends it with the entries found so far.
    for (; !ec && entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
        const auto& entry = *entries;
        std::error_code type_ec;
        if (entry.is_directory(type_ec) || type_ec) {
            continue;
        }
        const auto ext = entry.path().extension().string();
        // extension() keeps its dot, so ".deb" has one character more than "deb". The size test
        // comes first because substr(1) throws on an empty string. Case matters: "q.DEB" is no
        // match.
        if (ext.size() == extension.size() + 1 && ext.substr(1) == extension) {
            found.push_back(entry.path());
        }
    }
    return found;
}

void remove_stale_installers(const std::filesystem::path& folder, std::string_view extension)
{
    // The list is complete before the first removal, so the folder is not changed while it is
    // being iterated.
    for (const auto& path : collect_installers(folder, extension)) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

namespace {

// Copies into a temporary file beside `target` renamed over it at the end, so
// an interrupted copy never leaves a truncated installer under its own name.
std::expected<void, std::string> copy_through_temp(const std::filesystem::path& source,
                                                   const std::filesystem::path& target)
{
    // Opened before the temporary file is made, so an unreadable source leaves nothing to tidy up.
    auto from = open_regular_file(source, O_RDONLY);
    if (!from) {
        return std::unexpected(from.error());
    }
    auto temp = make_temp_beside(target);
    if (!temp) {
        return std::unexpected(temp.error());
    }
    auto copied = read_chunks(from->get(), [&temp](std::span<const std::byte> bytes) {
        if (const int err = write_all(temp->fd.get(), bytes); err != 0) {
            return std::expected<void, std::string>(std::unexpected(errno_text(err)));
        }
        return std::expected<void, std::string>();
    });
    // The mode is set before the rename, so the installer never shows under its final name with
    // the temporary file's mode.
    if (copied && ::fchmod(temp->fd.get(), 0644) != 0) {
        copied = std::unexpected(errno_text(errno));
    }
    if (copied && ::rename(temp->path.c_str(), target.c_str()) != 0) {
        copied = std::unexpected(errno_text(errno));
    }
    // Whichever step failed, the temporary file goes, and the first error is the one reported.
    if (!copied) {
        std::error_code ignored;
        std::filesystem::remove(temp->path, ignored);
    }
    return copied;
}

} // namespace

std::expected<std::vector<std::string>, std::string>
copy_release_artifacts(const std::filesystem::path& releases_dir, std::string_view version,
                       const std::vector<std::filesystem::path>& installers)
{
    const auto folder = releases_dir / version;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return std::unexpected(error_text(ec));
    }
    std::vector<std::string> copies;
    for (const auto& source : installers) {
        // Only the file name is kept: "/b/out/q.deb" for version "0.1.9" lands in "0.1.9/q.deb"
        // under the releases folder.
        const auto target = folder / source.filename();
        if (auto copied = copy_through_temp(source, target); !copied) {
            return std::unexpected(
                fmt::format("Không copy được {}: {}", source.string(), copied.error()));
        }
        copies.push_back(target.string());
    }
    return copies;
}

} // namespace quillamo::workspace
