#pragma once

// A folder found where a file of the program's own belongs (no file can be
// renamed over one) is moved aside, kept whole, as "<name>.folder-<n>", n
// one past the largest there; only the newest few of those are kept, so one
// put back before every write fills nothing.

#include <cstddef>
#include <expected>
#include <string>
#include <vector>

namespace quillamo {

// The names in the open folder `folder` (not "." and ".."), or the errno of
// the listing, which reads a descriptor of its own.
std::expected<std::vector<std::string>, int> names_in_folder(int folder);

// The folders moved aside from one name that are kept.
inline constexpr std::size_t most_folders_aside = 3;

// Moves the folder `target` of the open folder `folder` aside, after the
// others moved aside from that name, then removes all but the
// most_folders_aside newest of them with everything they hold, no link
// followed (a link there is removed as a link). Answers where it went, or
// the system's error text.
std::expected<std::string, std::string> move_folder_aside(int folder, const std::string& target);

} // namespace quillamo
