/*
 * Finds other users of the store by walking /proc, where a folder named by digits is a process and
 * the links in its fd folder lead to its open files. The wait repeats that scan until it finds
 * none or the time is up.
 */
#include "learner_data/store_users.hpp"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

namespace quillamo::learner_data {

namespace {

bool is_pid(const std::string& name)
{
    return !name.empty() && std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool store_open_elsewhere(const store_paths& paths)
{
    const auto files = store_files(paths.database);
    const std::string self = std::to_string(::getpid());
    std::error_code ec;
    for (const auto& process : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string pid = process.path().filename().string();
        if (!is_pid(pid) || pid == self) {
            continue;
        }
        std::error_code unreadable; // another user's process, or one that ended meanwhile
        for (const auto& fd :
             std::filesystem::directory_iterator(process.path() / "fd", unreadable)) {
            // A descriptor closed since the listing has no link left to read and is passed over.
            std::error_code gone;
            const auto target = std::filesystem::read_symlink(fd.path(), gone);
            if (!gone && std::ranges::find(files, target) != files.end()) {
                return true;
            }
        }
    }
    return false;
}

bool wait_until_store_released(const store_paths& paths, std::chrono::milliseconds limit)
{
    constexpr std::chrono::milliseconds step{50};
    // The steady clock keeps the limit true when the wall clock is set.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (store_open_elsewhere(paths)) {
        // Checked only after a scan, so a zero limit still scans once; 120 ms gives scans at about
        // 0, 50, 100 and 150 ms, then false.
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(step);
    }
    return true;
}

} // namespace quillamo::learner_data
