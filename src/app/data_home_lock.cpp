/*
 * Makes sure the folder exists, opens it as a directory and tries an exclusive flock on that
 * descriptor, which then moves into the returned object; a step that fails returns its error text
 * instead.
 */
#include "app/data_home_lock.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

#include "base/data_folder.hpp"
#include "base/error_text.hpp"

namespace quillamo {

std::expected<data_home_lock, data_home_lock_failure>
data_home_lock::take(const std::filesystem::path& folder)
{
    if (auto created = create_data_folder(folder); !created) {
        return std::unexpected(data_home_lock_failure{.text = created.error()});
    }
    // Read-only suffices for flock, so a folder that cannot be written is locked too.
    unique_fd handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!handle.valid()) {
        return std::unexpected(data_home_lock_failure{.text = errno_text(errno)});
    }
    // A signal can interrupt the call, so EINTR tries again; only EWOULDBLOCK, another holder,
    // sets busy.
    while (::flock(handle.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) {
            return std::unexpected(
                data_home_lock_failure{.busy = errno == EWOULDBLOCK, .text = errno_text(errno)});
        }
    }
    return data_home_lock(std::move(handle));
}

} // namespace quillamo
