#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "base/file_io.hpp"

namespace quillamo {

// Writes `bytes` to a temporary file beside `target`, flushes it and renames
// it over `target` with permissions `mode`, so readers see either the old or
// the new content. The folder must exist. Fails with the system's error text.
std::expected<void, std::string> atomic_write(const std::filesystem::path& target,
                                              std::span<const std::byte> bytes,
                                              unsigned mode = 0644);
std::expected<void, std::string> atomic_write(const std::filesystem::path& target,
                                              std::string_view text, unsigned mode = 0644);

// A fresh temporary file beside a target: ".<target name>.quillamo-tmp-XXXXXX",
// open for writing and locked (flock) for as long as `fd` stays open. Rename it
// into place before closing it; remove it on failure.
struct temp_file {
    std::filesystem::path path;
    unique_fd fd;
};

std::expected<temp_file, std::string> make_temp_beside(const std::filesystem::path& target);

// Gives a filled temporary file `mode`, flushes it and renames it over
// `target`; on failure removes it. Fails with the system's error text.
std::expected<void, std::string>
put_temp_in_place(temp_file& temp, const std::filesystem::path& target, unsigned mode);

// Removes a temporary file that will not be put in place.
void discard_temp(temp_file& temp);

// Whether a file name has the form make_temp_beside gives.
bool is_temp_file_name(std::string_view name);

// Removes the temporary files that runs of this program left in `folder` (not
// below it) when they were killed mid-write: files named as make_temp_beside
// names them whose lock nobody holds. Files still being written, links and
// everything else stay; failures are ignored. Answers how many were removed.
std::size_t remove_stale_temp_files(const std::filesystem::path& folder);

// The same in `folder` and every folder below it (links are not followed).
std::size_t remove_stale_temp_files_below(const std::filesystem::path& folder);

} // namespace quillamo
