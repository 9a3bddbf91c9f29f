#pragma once

// Unicode text helpers over UTF-8 (ICU): white space as the Unicode White_Space
// property, character properties and categories, lower-casing.

#include <string>
#include <string_view>

namespace quillamo {

// True when `c` has the Unicode White_Space property (u_isUWhiteSpace).
bool is_unicode_whitespace(char32_t c);

// `text` without Unicode white space at both ends. Ill-formed UTF-8 counts as non-space.
std::string_view trim_unicode_whitespace(std::string_view text);

// `text` without Unicode white space at its start.
std::string_view trim_leading_unicode_whitespace(std::string_view text);

// True for characters with the Grapheme_Extend property (combining marks and
// the like, which attach to the character before them).
bool is_grapheme_extend(char32_t c);

// False for the general categories Cc, Cf, Cs, Co, Cn, Zl, Zp and for Zs other
// than U+0020: characters that show nothing readable on their own.
bool is_printable(char32_t c);

// Full Unicode lower-casing, independent of any language (ICU root locale).
std::string to_lower_unicode(std::string_view text);

} // namespace quillamo
