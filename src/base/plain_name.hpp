#pragma once

#include <string_view>

namespace quillamo {

// True when `name` can stand as one file-name component: not empty, not "."
// or "..", and free of "/", "\", ":", NUL and other control characters.
bool is_plain_name(std::string_view name);

} // namespace quillamo
