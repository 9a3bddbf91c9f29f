/*
 * Makes outside text fit for a message in one pass: scan_utf8 cuts it into steps, and each step is
 * copied, escaped, replaced by U+FFFD or, past the limit, merely counted. Removing secrets is a
 * separate function that quoted_text does not call, so a caller needing both has to call both.
 */
#include "base/quoted_text.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"

namespace quillamo {

namespace {

constexpr std::string_view replacement = "\xef\xbf\xbd";
constexpr std::string_view secret_mark = "***";

// The code point of a well-formed character.
char32_t code_point(std::string_view bytes)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1) {
        return lead;
    }
    // The mask strips the length bits of the lead byte: for "\xc2\x85" it is 0x7f >> 2 = 0x1f,
    // leaving 2, and the loop then gives (2 << 6) | 5 = 0x85.
    char32_t value = lead & (0x7f >> bytes.size());
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        value = (value << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3f);
    }
    return value;
}

void append_visible(std::string& out, std::string_view character)
{
    const char32_t c = code_point(character);
    switch (c) {
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        break;
    }
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) {
        out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
    } else {
        out += character;
    }
}

std::string grouped_digits(std::size_t n)
{
    std::string digits = fmt::format("{}", n);
    // Works from the right so that earlier positions stay valid: 1048576 becomes 1048.576, then
    // 1.048.576.
    for (auto at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, 1, '.');
    }
    return digits;
}

} // namespace

std::string quoted_text(std::string_view text, std::size_t max_chars)
{
    std::string out;
    std::size_t shown = 0;
    std::size_t left = 0;
    for (std::size_t i = 0; i < text.size();) {
        const utf8_step s = scan_utf8(text, i);
        if (shown == max_chars) {
            ++left;
        } else if (s.valid) {
            append_visible(out, text.substr(i, s.length));
            ++shown;
        } else {
            out += replacement;
            ++shown;
        }
        i += s.length;
    }
    if (left > 0) {
        out += fmt::format("… (còn {} ký tự)", grouped_digits(left));
    }
    return out;
}

std::string without_secrets(std::string text, std::initializer_list<std::string_view> secrets)
{
    for (const std::string_view secret : secrets) {
        // An empty string is found at every position, so replacing it would never end.
        if (secret.empty()) {
            continue;
        }
        // The search resumes behind the inserted mark, so a secret such as "*" is not found again
        // inside it.
        for (auto at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at + secret_mark.size())) {
            text.replace(at, secret.size(), secret_mark);
        }
    }
    return text;
}

} // namespace quillamo
