/*
 * Works on the text of a path alone, never on the file system, to find its extension or a NUL byte
 * in it.
 */
#include "base/file_name.hpp"

#include "base/utf8.hpp"

namespace quillamo {

std::optional<std::string> file_extension(std::string_view path)
{
    // The size check keeps "/" itself, whose name then comes out empty and is refused below.
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        return std::nullopt;
    }
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return std::nullopt;
    }
    const std::string_view ext = name.substr(dot + 1);
    if (!is_valid_utf8(ext)) {
        return std::nullopt;
    }
    return std::string(ext);
}

bool holds_nul(std::string_view path)
{
    return path.find('\0') != std::string_view::npos;
}

} // namespace quillamo
