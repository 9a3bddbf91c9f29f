#pragma once

// One program per application-data folder. Two programs on one folder each
// write whole records from the state they loaded, so the later writer wipes
// out what the other recorded; the second program must not start at all.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/file_io.hpp"

namespace quillamo {

// What a program refused because another one holds the folder says, and its
// exit status (EX_TEMPFAIL: it can run once that one has ended).
inline constexpr std::string_view data_home_busy_message =
    "Ứng dụng đang mở trong một cửa sổ khác.";
inline constexpr int data_home_busy_exit_code = 75;

struct data_home_lock_failure {
    bool busy = false; // another running program holds the folder
    std::string text;  // otherwise, why the folder could not be locked
};

// An exclusive flock on the folder's own directory handle, held while the
// object lives. The handle is close-on-exec, so neither the web view's
// processes nor a release toolchain keep it past this program; the kernel
// drops it however the program ends (kill -9 included).
class data_home_lock {
public:
    // Creates `folder` (0700) when missing, then locks it without waiting.
    static std::expected<data_home_lock, data_home_lock_failure>
    take(const std::filesystem::path& folder);

private:
    explicit data_home_lock(unique_fd folder) : m_folder(std::move(folder)) {}

    unique_fd m_folder;
};

} // namespace quillamo
