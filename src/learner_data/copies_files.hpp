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

// Writes `text` as the file `name` of the open copies folder `folder`
// atomically (0600), a folder found at that name moved aside first
// (atomic_write_in_over_folder). Answers the name the folder went to, if any.
std::expected<std::optional<std::string>, std::string>
write_copies_file(int folder, std::string_view name, std::string_view text);

} // namespace quillamo::learner_data
