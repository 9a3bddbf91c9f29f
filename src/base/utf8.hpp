#pragma once

#include <string_view>

namespace quillamo {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF): the "valid Unicode" that names and texts must be.
bool is_valid_utf8(std::string_view text);

} // namespace quillamo
