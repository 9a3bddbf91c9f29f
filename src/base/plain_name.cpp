/*
 * Judges a name byte by byte; the unsigned cast keeps UTF-8 bytes from 0x80 up from counting as
 * control characters.
 */
#include "base/plain_name.hpp"

#include <algorithm>

namespace quillamo {

bool is_plain_name(std::string_view name)
{
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    return std::ranges::none_of(name, [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7f;
    });
}

} // namespace quillamo
