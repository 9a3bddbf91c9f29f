/*
 * Keeps one log descriptor open between appends and checks before each write that it still belongs
 * to the file at the wanted path and within the size limit. If not, the file is opened again,
 * after deleting one that has grown too long. A failure to open drops the line, and the next
 * append tries again.
 */
#include "bridge/studio_log_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "base/data_folder.hpp"

namespace quillamo::bridge {

namespace {

// Whether the open file is still the one at `path`, within the limit.
bool still_current(int fd, const std::filesystem::path& path, std::uintmax_t limit)
{
    struct stat open_file {};
    struct stat named {};
    // A deleted file has no links left, and a replaced one differs in device or inode. Without
    // these checks, lines would go on into a file that no path leads to.
    return ::fstat(fd, &open_file) == 0 && open_file.st_nlink > 0 &&
           static_cast<std::uintmax_t>(open_file.st_size) <= limit &&
           ::stat(path.c_str(), &named) == 0 && named.st_dev == open_file.st_dev &&
           named.st_ino == open_file.st_ino;
}

std::shared_ptr<unique_fd> open_log(const std::filesystem::path& data,
                                    const std::filesystem::path& path, std::uintmax_t limit)
{
    if (!create_data_folder(data)) {
        return nullptr;
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        return nullptr;
    }
    struct stat info {};
    // A file of exactly the limit is kept and may grow past it by one append; the next call then
    // finds it too long and starts afresh.
    if (::stat(path.c_str(), &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > limit) {
        ::unlink(path.c_str()); // a failure leaves the file to be appended to
    }
    unique_fd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (!fd.valid()) {
        return nullptr;
    }
    return std::make_shared<unique_fd>(std::move(fd));
}

} // namespace

std::shared_ptr<unique_fd> studio_log_file::current(const std::filesystem::path& data,
                                                    const std::filesystem::path& path,
                                                    std::uintmax_t limit)
{
    std::lock_guard lock(m_mutex);
    if (!m_fd || m_path != path || !still_current(m_fd->get(), path, limit)) {
        m_fd = open_log(data, path, limit);
        m_path = path;
    }
    // The caller shares ownership, so the descriptor stays open during its write even if another
    // thread swaps in a new file meanwhile.
    return m_fd;
}

void studio_log_file::append(const std::filesystem::path& data, const std::filesystem::path& path,
                             std::string_view line, std::uintmax_t limit)
{
    const auto fd = current(data, path, limit);
    if (!fd) {
        return;
    }
    // Unbuffered: each line reaches the file with its own write.
    ssize_t written;
    // A signal can interrupt the call before any byte is written, and then it is repeated. Other
    // errors end the loop.
    do {
        written = ::write(fd->get(), line.data(), line.size());
    } while (written < 0 && errno == EINTR);
}

studio_log_file& studio_log_file::shared()
{
    static studio_log_file file;
    return file;
}

} // namespace quillamo::bridge
