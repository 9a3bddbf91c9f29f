#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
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
// into place before closing it; remove it on failure. The rename and the
// removal go through the folder it was made in, whatever its path leads to
// meanwhile.
struct temp_file {
    std::filesystem::path path; // beside the target as named; empty when made in an open folder
    unique_fd fd;
    unique_fd folder;
    std::string name;
};

std::expected<temp_file, std::string> make_temp_beside(const std::filesystem::path& target);
// The same in the open folder `folder` (created O_EXCL, following no link),
// beside the target named `target_name` there.
std::expected<temp_file, std::string> make_temp_in(int folder, std::string_view target_name);

// Gives a filled temporary file `mode`, flushes it and renames it over the
// file named as `target` in the temporary file's folder; on failure removes
// it. Fails with the system's error text.
std::expected<void, std::string>
put_temp_in_place(temp_file& temp, const std::filesystem::path& target, unsigned mode);

// Removes a temporary file that will not be put in place.
void discard_temp(temp_file& temp);

// atomic_write into the file `name` of the open folder `folder`.
std::expected<void, std::string> atomic_write_in(int folder, std::string_view name,
                                                 std::string_view text, unsigned mode);

// atomic_write_in, where a folder found at `name` (no file can be renamed
// over one) is first moved aside, kept whole (move_folder_aside: the newest
// few of those kept). Answers the name it was moved to, if any.
std::expected<std::optional<std::string>, std::string>
atomic_write_in_over_folder(int folder, std::string_view name, std::string_view text,
                            unsigned mode);

// Whether a file name has the form make_temp_beside gives.
bool is_temp_file_name(std::string_view name);

// Removes the temporary files that runs of this program left in the folder
// `relative` below `base` (not below it) when they were killed mid-write:
// files named as make_temp_beside names them whose lock nobody holds. `base`
// is opened as named (it may be reached through a link); nothing below it is
// followed: a link at `relative`, on its way or in the folder is left alone,
// and so are files still being written and everything else. Failures are
// ignored. Answers how many were removed.
std::size_t remove_stale_temp_files(const std::filesystem::path& base,
                                    const std::filesystem::path& relative = {});

// The same in that folder and every folder below it.
std::size_t remove_stale_temp_files_below(const std::filesystem::path& base,
                                          const std::filesystem::path& relative = {});

} // namespace quillamo
