#pragma once

// What a path given as text says about its file name.

#include <optional>
#include <string>
#include <string_view>

namespace quillamo {

// The text after the last "." of the path's last component (trailing "/"
// ignored), unchanged; nothing when the name has no "." apart from a leading
// one, or that text is not valid UTF-8.
std::optional<std::string> file_extension(std::string_view path);

// A path holding a NUL byte names no file: the system would read it only up
// to that byte, and so reach another file.
bool holds_nul(std::string_view path);

} // namespace quillamo
