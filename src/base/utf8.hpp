#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillamo {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF): the "valid Unicode" that names and texts must be.
bool is_valid_utf8(std::string_view text);

// `text` with each maximal ill-formed part replaced by U+FFFD.
std::string to_utf8_lossy(std::string_view text);

struct utf8_step {
    std::size_t length; // bytes taken
    bool valid;         // a whole well-formed character
};

// The character at text[i], or the maximal ill-formed part there (at least
// one byte), as Unicode's recommended replacement counts them.
utf8_step scan_utf8(std::string_view text, std::size_t i);

// The read error of a text file that is not UTF-8.
inline constexpr std::string_view invalid_utf8_text = "stream did not contain valid UTF-8";

} // namespace quillamo
