#pragma once

// Opening below a folder of the program's own without following a symbolic
// link: someone who can make a link there must not send a read, a listing
// or a removal to another place.

#include <expected>
#include <filesystem>

#include "base/file_io.hpp"

namespace quillamo {

// Opens `relative` below the open folder `folder` one component at a time,
// following no symbolic link on the way nor at its end: every folder on the
// way is opened O_DIRECTORY | O_NOFOLLOW, the last component with `flags` |
// O_NOFOLLOW (O_CLOEXEC and O_NOCTTY are added). An empty `relative` opens
// `folder` itself anew with `flags`. Fails with the errno of the step that
// failed: ELOOP or ENOTDIR for a link, EINVAL for a path that is absolute or
// climbs with "..".
std::expected<unique_fd, int> open_beneath(int folder, const std::filesystem::path& relative,
                                           int flags);

// Opens the folder `base` as it is named (it may be reached through a link:
// where it lies is the person's choice), then the folder `relative` below it
// as open_beneath does, for reading its entries and for the *at calls.
std::expected<unique_fd, int> open_folder_beneath(const std::filesystem::path& base,
                                                  const std::filesystem::path& relative);

// Opens the folder `name`, one component right below the open folder
// `folder`, as open_beneath does, first creating it with `mode` when it is
// missing. A link there is neither followed nor replaced (ELOOP or ENOTDIR).
std::expected<unique_fd, int> make_folder_beneath(int folder, const std::filesystem::path& name,
                                                  unsigned mode);

} // namespace quillamo
