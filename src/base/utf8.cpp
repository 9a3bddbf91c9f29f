/*
 * Steps through text one UTF-8 sequence at a time; validation and lossy conversion are loops over
 * scan_utf8. Every step is at least one byte long, valid or not, so those loops always reach the
 * end.
 */
#include "base/utf8.hpp"

#include <cstdint>

namespace quillamo {

// `i` must be below text.size(), as the lead byte is read unchecked.
utf8_step scan_utf8(std::string_view text, std::size_t i)
{
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
        return {1, true};
    }
    std::size_t extra = 0;
    // These bounds apply to the second byte only; later ones need just the 10xxxxxx pattern.
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (c >= 0xc2 && c <= 0xdf) {
        extra = 1;
    } else if (c >= 0xe0 && c <= 0xef) {
        extra = 2;
        low = c == 0xe0 ? 0xa0 : 0x80;  // no overlong forms
        high = c == 0xed ? 0x9f : 0xbf; // no surrogates
    } else if (c >= 0xf0 && c <= 0xf4) {
        extra = 3;
        low = c == 0xf0 ? 0x90 : 0x80;  // no overlong forms
        high = c == 0xf4 ? 0x8f : 0xbf; // nothing past U+10FFFF
    } else {
        return {1, false};
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        // A broken sequence ends before the byte that does not fit, which is then scanned anew:
        // "\xe1\xbb x" gives an invalid step of 2, then the space.
        if (i + k >= text.size()) {
            return {k, false};
        }
        const auto d = static_cast<unsigned char>(text[i + k]);
        const bool fits = k == 1 ? d >= low && d <= high : (d & 0xc0) == 0x80;
        if (!fits) {
            return {k, false};
        }
    }
    return {extra + 1, true};
}

bool is_valid_utf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const utf8_step s = scan_utf8(text, i);
        if (!s.valid) {
            return false;
        }
        i += s.length;
    }
    return true;
}

std::string to_utf8_lossy(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const utf8_step s = scan_utf8(text, i);
        if (s.valid) {
            out.append(text.substr(i, s.length));
        } else {
            // One U+FFFD per invalid step, not per byte.
            out.append("\xef\xbf\xbd");
        }
        i += s.length;
    }
    return out;
}

} // namespace quillamo
