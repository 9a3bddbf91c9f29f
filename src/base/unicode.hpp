#pragma once

// Unicode text helpers over UTF-8 (ICU): white space as the Unicode White_Space property.

#include <string>
#include <string_view>

namespace quillamo {

// True when `c` has the Unicode White_Space property (u_isUWhiteSpace).
bool is_unicode_whitespace(char32_t c);

// `text` without Unicode white space at both ends. Ill-formed UTF-8 counts as non-space.
std::string_view trim_unicode_whitespace(std::string_view text);

// `text` without Unicode white space at its start.
std::string_view trim_leading_unicode_whitespace(std::string_view text);

// Full Unicode lower-casing, independent of any language (ICU root locale).
std::string to_lower_unicode(std::string_view text);

} // namespace quillamo
