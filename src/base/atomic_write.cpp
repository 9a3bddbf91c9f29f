/*
 * Replaces files whole and clears up what interrupted replacements leave behind. A write creates a
 * locked temporary file in the target's folder, fills it, then sets its mode, flushes it and
 * renames it over the target; a step that fails after creation removes the temporary file again.
 * The sweep walks folders through open descriptors and removes files that carry the temporary name
 * form and whose lock it can take. Writer and sweep share no memory: the name form and the flock
 * are their whole agreement, so a change to either must suit both sides.
 */
#include "base/atomic_write.hpp"

#include "base/error_text.hpp"
#include "base/folder_aside.hpp"

#include "base/open_beneath.hpp"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace quillamo {

namespace {

constexpr std::string_view temp_marker = ".quillamo-tmp-";
constexpr std::size_t random_part = 6; // the XXXXXX of mkstemp

} // namespace

// Tries random names until O_EXCL creates a file that did not exist. The 0600 mode keeps the
// content private to the owner until put_temp_in_place sets the final mode.
std::expected<temp_file, std::string> make_temp_in(int folder, std::string_view target_name)
{
    // The result carries its own descriptor of the folder, so the caller may close `folder` while
    // the temporary file lives on; make_temp_beside does so on return.
    unique_fd own_folder{::fcntl(folder, F_DUPFD_CLOEXEC, 0)};
    if (!own_folder.valid()) {
        return std::unexpected(errno_text(errno));
    }
    constexpr std::string_view letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr int attempts = 100;
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    // Starting at EEXIST lets the loop begin. Only a name collision leads to another attempt: any
    // other error, such as EACCES, ends the loop and is reported, as is EEXIST after 100
    // collisions.
    int err = EEXIST;
    for (int attempt = 0; attempt < attempts && err == EEXIST; ++attempt) {
        std::string name = "." + std::string(target_name) + std::string(temp_marker);
        for (std::size_t i = 0; i < random_part; ++i) {
            name += letters[pick(random)];
        }
        unique_fd fd{::openat(own_folder.get(), name.c_str(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
        if (!fd.valid()) {
            err = errno;
            continue;
        }
        // The lock tells the start-up sweep that this file is still being written.
        if (::flock(fd.get(), LOCK_EX) != 0) {
            // Saved first, since unlinkat may overwrite errno.
            err = errno;
            ::unlinkat(own_folder.get(), name.c_str(), 0);
            return std::unexpected(errno_text(err));
        }
        return temp_file{{}, std::move(fd), std::move(own_folder), std::move(name)};
    }
    return std::unexpected(errno_text(err));
}

std::expected<temp_file, std::string> make_temp_beside(const std::filesystem::path& target)
{
    // A bare name such as "notes.json" has an empty parent, which stands for the current folder.
    const auto parent = target.parent_path();
    const unique_fd folder{
        ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (!folder.valid()) {
        return std::unexpected(errno_text(errno));
    }
    auto temp = make_temp_in(folder.get(), target.filename().string());
    if (temp) {
        temp->path = parent / temp->name;
    }
    return temp;
}

bool is_temp_file_name(std::string_view name)
{
    // The tail is 14 + 6 = 20 characters, so a name needs at least 22: the leading dot, one
    // character of target name and the tail. ".a.quillamo-tmp-AbC123" just fits. The six random
    // characters themselves are not checked.
    const std::size_t tail = temp_marker.size() + random_part;
    return name.size() > tail + 1 && name.front() == '.' &&
           name.substr(name.size() - tail, temp_marker.size()) == temp_marker;
}

namespace {

// Removes `name` from the open folder `folder` when it is a regular file
// whose lock nobody holds.
bool remove_if_stale(int folder, const char* name)
{
    // Without O_NONBLOCK, opening a FIFO of that name would wait for a writer and hang the sweep.
    // LOCK_NB below likewise gives up at once on a file still being written.
    const auto file = open_beneath(folder, name, O_RDONLY | O_NONBLOCK);
    struct stat opened {};
    if (!file || ::fstat(file->get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        ::flock(file->get(), LOCK_EX | LOCK_NB) != 0) {
        return false;
    }
    // Still the same file under that name: its writer may have renamed it
    // into place and closed it since it was opened here.
    struct stat named {};
    return ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           named.st_ino == opened.st_ino && named.st_dev == opened.st_dev &&
           ::unlinkat(folder, name, 0) == 0;
}

std::size_t sweep_open_folder(int folder, bool with_subfolders)
{
    // A descriptor of its own: closedir closes it, and its position is the listing's.
    auto listed = open_beneath(folder, {}, O_RDONLY | O_DIRECTORY);
    DIR* listing = listed ? ::fdopendir(listed->get()) : nullptr;
    if (listing == nullptr) {
        return 0;
    }
    // From here closedir owns the descriptor. Releasing it only after fdopendir has succeeded
    // leaves the failure path above to close it.
    listed->release();
    std::size_t removed = 0;
    std::vector<std::string> subfolders;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        if (is_temp_file_name(name) && remove_if_stale(folder, entry->d_name)) {
            // Some file systems report DT_UNKNOWN, so the O_DIRECTORY open below decides. A folder
            // with a temporary file's name also lands here, because remove_if_stale refuses what
            // is not a regular file.
            ++removed;
        } else if (with_subfolders && (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN)) {
            subfolders.emplace_back(name);
        }
    }
    ::closedir(listing);
    // Descending only after closedir keeps a single directory stream open at a time, however deep
    // the tree.
    for (const auto& name : subfolders) {
        // A link, or what is no folder (any more), is not entered.
        if (const auto below = open_beneath(folder, name, O_RDONLY | O_DIRECTORY)) {
            removed += sweep_open_folder(below->get(), true);
        }
    }
    return removed;
}

std::size_t sweep(const std::filesystem::path& base, const std::filesystem::path& relative,
                  bool with_subfolders)
{
    const auto folder = open_folder_beneath(base, relative);
    return folder ? sweep_open_folder(folder->get(), with_subfolders) : 0;
}

} // namespace

std::size_t remove_stale_temp_files(const std::filesystem::path& base,
                                    const std::filesystem::path& relative)
{
    return sweep(base, relative, false);
}

std::size_t remove_stale_temp_files_below(const std::filesystem::path& base,
                                          const std::filesystem::path& relative)
{
    return sweep(base, relative, true);
}

namespace {

// Takes the result of either make_temp function as it is, so a failed creation passes through as
// the error of the write.
std::expected<void, std::string> fill_and_place(std::expected<temp_file, std::string> temp,
                                                const std::filesystem::path& target,
                                                std::span<const std::byte> bytes, unsigned mode)
{
    if (!temp) {
        return std::unexpected(temp.error());
    }
    if (const int err = write_all(temp->fd.get(), bytes); err != 0) {
        discard_temp(*temp);
        return std::unexpected(errno_text(err));
    }
    return put_temp_in_place(*temp, target, mode);
}

} // namespace

std::expected<void, std::string> atomic_write(const std::filesystem::path& target,
                                              std::span<const std::byte> bytes, unsigned mode)
{
    return fill_and_place(make_temp_beside(target), target, bytes, mode);
}

std::expected<void, std::string> atomic_write_in(int folder, std::string_view name,
                                                 std::string_view text, unsigned mode)
{
    return fill_and_place(make_temp_in(folder, name), name,
                          std::as_bytes(std::span(text.data(), text.size())), mode);
}

std::expected<std::optional<std::string>, std::string>
atomic_write_in_over_folder(int folder, std::string_view name, std::string_view text, unsigned mode)
{
    const std::string target(name);
    std::optional<std::string> aside;
    // Links are not followed: a link to a folder does not count as a folder, and the rename
    // replaces the link itself.
    struct stat info {};
    if (::fstatat(folder, target.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(info.st_mode)) {
        auto moved = move_folder_aside(folder, target);
        if (!moved) {
            return std::unexpected(moved.error());
        }
        aside = std::move(*moved);
    }
    if (auto written = atomic_write_in(folder, name, text, mode); !written) {
        return std::unexpected(written.error());
    }
    return aside;
}

std::expected<void, std::string>
put_temp_in_place(temp_file& temp, const std::filesystem::path& target, unsigned mode)
{
    // fchmod applies `mode` exactly, unaffected by the umask. The flush must come before the
    // rename, or a crash could leave the new name on content that never reached the disk.
    if (::fchmod(temp.fd.get(), mode) != 0 || ::fsync(temp.fd.get()) != 0) {
        const int err = errno;
        discard_temp(temp);
        return std::unexpected(errno_text(err));
    }
    // Renamed while still open (and locked), so the sweep never takes it.
    if (::renameat(temp.folder.get(), temp.name.c_str(), temp.folder.get(),
                   target.filename().c_str()) != 0) {
        const int err = errno;
        discard_temp(temp);
        return std::unexpected(errno_text(err));
    }
    temp.fd.close(); // the content is flushed and in place
    return {};
}

// Unlinks before closing, so the lock is held until the name is gone. Callers that report errno
// must save it before calling this.
void discard_temp(temp_file& temp)
{
    ::unlinkat(temp.folder.get(), temp.name.c_str(), 0);
    temp.fd.close();
}

std::expected<void, std::string> atomic_write(const std::filesystem::path& target,
                                              std::string_view text, unsigned mode)
{
    return atomic_write(target, std::as_bytes(std::span(text.data(), text.size())), mode);
}

} // namespace quillamo
