/*
 * Answers questions about characters from ICU's property tables and builds trimming and
 * lower-casing on UTF-8 text from them. Both trim functions share one scan, which yields byte
 * offsets, and return views into the caller's buffer, valid only as long as that buffer is.
 * Lower-casing goes through a UTF-16 ICU string and returns a new one.
 */
#include "base/unicode.hpp"

#include <cstdint>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace quillamo {

bool is_unicode_whitespace(char32_t c)
{
    return u_isUWhiteSpace(static_cast<UChar32>(c)) != 0;
}

bool is_grapheme_extend(char32_t c)
{
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_GRAPHEME_EXTEND) != 0;
}

bool is_printable(char32_t c)
{
    switch (u_charType(static_cast<UChar32>(c))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
        return false;
    // Of the space separators only U+0020 passes; a no-break space, for example, does not.
    case U_SPACE_SEPARATOR:
        return c == U' ';
    default:
        return true;
    }
}

namespace {

// Byte offsets [begin, end) of `text` once white space at both ends is left out.
struct text_span {
    std::size_t begin;
    std::size_t end;
};

// One forward pass: `begin` is set at the first non-space character and `end` moves behind each
// later one, so inner spaces stay. For "  a b  " `begin` is 2 and `end` goes from 3 to 5.
text_span non_space_span(std::string_view text, bool trim_end)
{
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int64_t>(text.size());
    std::int64_t i = 0;
    std::size_t begin = text.size();
    std::size_t end = text.size();
    bool found = false;
    while (i < length) {
        const std::int64_t start = i;
        UChar32 c = 0;
        // Advances `i` past the character and sets `c` negative for an ill-formed sequence, which
        // then counts as non-space.
        U8_NEXT(s, i, length, c);
        if (c >= 0 && u_isUWhiteSpace(c)) {
            continue;
        }
        if (!found) {
            found = true;
            begin = static_cast<std::size_t>(start);
            // With only the start to trim, the rest need not be scanned.
            if (!trim_end) {
                return {begin, text.size()};
            }
        }
        end = static_cast<std::size_t>(i);
    }
    // Empty or all-space text gives an empty span at its end, an offset substr still accepts.
    if (!found) {
        return {text.size(), text.size()};
    }
    return {begin, end};
}

} // namespace

std::string_view trim_unicode_whitespace(std::string_view text)
{
    const text_span span = non_space_span(text, true);
    return text.substr(span.begin, span.end - span.begin);
}

std::string_view trim_leading_unicode_whitespace(std::string_view text)
{
    const text_span span = non_space_span(text, false);
    return text.substr(span.begin);
}

std::string to_lower_unicode(std::string_view text)
{
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) {
        return std::string(text); // beyond what ICU strings hold; no item text comes near
    }
    // ICU puts U+FFFD in place of ill-formed UTF-8, so such bytes do not come back unchanged.
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    // The root locale keeps the result the same on every machine: "I" becomes "i" even where the
    // system language is Turkish.
    u.toLower(icu::Locale::getRoot());
    std::string out;
    u.toUTF8String(out);
    return out;
}

} // namespace quillamo
