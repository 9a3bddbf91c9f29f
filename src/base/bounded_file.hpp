#pragma once

// Reading a small file of the program's own whole, with a bound on what is
// read: a file far larger than it should be costs no more than a small one.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace quillamo {

enum class bounded_fault {
    failed,   // a system call failed (descriptors used up, an I/O error): it may read next time
    not_file, // what is there is no regular file within the bound: a link, another kind, too large
};

struct bounded_read_error {
    bounded_fault kind = bounded_fault::failed;
    std::string reason; // the system's error text, "a symbolic link", "not a regular file",
                        // "larger than N bytes"
};

// The text of the file `name` in the open folder `folder`, opened as
// open_beneath does (no link followed); nothing when there is none. A file
// over `limit` bytes is refused by its size, and one that grows past it
// while it is read stops the reading there: at most `limit` bytes and one
// chunk are held.
std::expected<std::optional<std::string>, bounded_read_error>
read_bounded_file(int folder, const std::filesystem::path& name, std::size_t limit);

} // namespace quillamo
