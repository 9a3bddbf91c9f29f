#pragma once

// The small files of the program's own that the copies folder holds beside
// the copies (the pins, the series record): each read whole within a bound,
// and written whole, a folder found at its name moved aside first. Only the
// newest few folders moved aside from a name are kept, so one put back
// before every start fills nothing.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillamo::learner_data {

// Why such a file could not be read whole.
enum class copies_file_fault_kind {
    failed,  // a system call failed (descriptors used up, an I/O error): it may read next time
    foreign, // it is none of ours: over its bound, not JSON, another form, a link, no file
};
struct copies_file_fault {
    copies_file_fault_kind kind = copies_file_fault_kind::failed;
    std::string reason;
};

// The text of the file `name` in the open copies folder `folder`; nothing
// when there is none. A link (not followed), anything but a regular file, or
// a file over `limit` bytes is foreign.
std::expected<std::optional<std::string>, copies_file_fault>
read_copies_file(int folder, std::string_view name, std::size_t limit);

// The names in the open folder `folder` (not "." and ".."), or the errno of
// the listing, which reads a descriptor of its own.
std::expected<std::vector<std::string>, int> names_in_folder(int folder);

// The folders moved aside from one name that are kept.
inline constexpr std::size_t most_folders_aside = 3;

// Writes `text` as the file `name` of the open copies folder `folder`
// atomically (0600). A folder found at that name is first moved aside, kept
// whole, to "<name>.folder-<n>", n one past the largest there; then only the
// most_folders_aside newest of those names are kept, the others removed
// with everything they hold, no link followed (a link there is removed as a
// link). Answers the name the folder went to, if any.
std::expected<std::optional<std::string>, std::string>
write_copies_file(int folder, std::string_view name, std::string_view text);

} // namespace quillamo::learner_data
