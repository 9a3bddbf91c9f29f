/*
 * Turns values into the text shown in messages. The optional and list forms are built from the
 * scalar ones: number_form is the base of float_form, and quoted_form writes each string, so a
 * change to either shows up in the optional, list and JSON forms built on it. Nothing here keeps
 * state; each call builds and returns a new string.
 */
#include "lessons/items/message_forms.hpp"

#include "base/unicode.hpp"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>

namespace quillamo::lessons {

namespace {

// Decodes one UTF-8 scalar at `i`; invalid bytes come back as themselves.
char32_t next_scalar(std::string_view text, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence length: below 0x80 one byte, from 0xF0 four, from 0xE0
    // three, otherwise two. The caller must pass i < text.size().
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // A sequence cut off by the end of the text yields its lead byte and moves on by one, so the
    // reads below stay in bounds and the caller's loop still advances.
    if (lead < 0x80 || i + length > text.size()) {
        ++i;
        return lead;
    }
    // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // For 0xC3 0xA1 that gives 3, then (3 << 6) | 0x21 = 0xE1, "á".
    char32_t scalar = lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length; ++k) {
        scalar = (scalar << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i += length;
    return scalar;
}

bool is_control(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool needs_escape(char32_t c, quoted_escapes escapes)
{
    if (is_control(c)) {
        return true;
    }
    return escapes == quoted_escapes::non_printable && (is_grapheme_extend(c) || !is_printable(c));
}

template <typename T, typename Format>
std::string list_form(std::span<const T> values, Format format)
{
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        out += format(values[i]);
    }
    out += "]";
    return out;
}

} // namespace

std::string quoted_form(std::string_view text, quoted_escapes escapes)
{
    std::string out = "\"";
    std::size_t i = 0;
    while (i < text.size()) {
        // Remembered so that an unescaped character is copied as its original bytes, not
        // re-encoded from the scalar.
        const std::size_t start = i;
        const char32_t c = next_scalar(text, i);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\0':
            out += "\\0";
            break;
        default:
            // Tab, newline, carriage return and NUL are control characters too, but the cases
            // above have already given them their short forms.
            if (needs_escape(c, escapes)) {
                out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
            } else {
                out.append(text.substr(start, i - start));
            }
        }
    }
    out += "\"";
    return out;
}

std::string number_form(double value)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    // Fixed notation without a precision is the shortest round-trip text.
    std::array<char, 400> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                std::chars_format::fixed);
    // to_chars writes no terminator, so result.ptr marks the end of the text.
    return std::string(buffer.data(), result.ptr);
}

std::string float_form(double value)
{
    std::string text = number_form(value);
    // The finite check keeps "NaN" and "inf" from gaining a ".0".
    if (std::isfinite(value) && text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::string optional_integer_form(std::optional<std::int64_t> value)
{
    return value ? fmt::format("Some({})", *value) : "None";
}

std::string optional_number_form(std::optional<double> value)
{
    return value ? "Some(" + float_form(*value) + ")" : "None";
}

std::string optional_text_form(std::optional<std::string_view> text, quoted_escapes escapes)
{
    return text ? "Some(" + quoted_form(*text, escapes) + ")" : "None";
}

std::string integer_list_form(std::span<const std::int64_t> values)
{
    return list_form(values, [](std::int64_t v) { return fmt::format("{}", v); });
}

std::string number_list_form(std::span<const double> values)
{
    return list_form(values, float_form);
}

std::string text_list_form(std::span<const std::string> texts, quoted_escapes escapes)
{
    return list_form(texts, [escapes](const std::string& t) { return quoted_form(t, escapes); });
}

// Recurses into arrays and objects, so [1, "x"] gives Array [Number(1), String("x")].
std::string json_value_form(const nlohmann::json& value)
{
    using nlohmann::json;
    switch (value.type()) {
    case json::value_t::null:
        return "Null";
    case json::value_t::boolean:
        return value.get<bool>() ? "Bool(true)" : "Bool(false)";
    case json::value_t::number_integer:
        return fmt::format("Number({})", value.get<std::int64_t>());
    // Read as unsigned so that values above the int64 maximum keep their value.
    case json::value_t::number_unsigned:
        return fmt::format("Number({})", value.get<std::uint64_t>());
    case json::value_t::number_float:
        return "Number(" + float_form(value.get<double>()) + ")";
    case json::value_t::string:
        return "String(" + quoted_form(value.get_ref<const std::string&>()) + ")";
    case json::value_t::array: {
        std::string out = "Array [";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += (i > 0 ? ", " : "") + json_value_form(value[i]);
        }
        return out + "]";
    }
    case json::value_t::object: {
        std::string out = "Object {";
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            out += (first ? "" : ", ") + quoted_form(key) + ": " + json_value_form(member);
            first = false;
        }
        return out + "}";
    }
    // Covers nlohmann's remaining kinds, binary and discarded.
    default:
        return "Null";
    }
}

} // namespace quillamo::lessons
