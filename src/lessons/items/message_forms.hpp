#pragma once

// The forms in which values are shown inside validator messages. Each "{}" of
// a message template is filled with one of these; the forms are fixed because
// the generative model reads them, and tests compare messages byte for byte.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillamo::lessons {

// Which characters besides `"`, `\`, \t, \n, \r and \0 a quoted form writes
// as \u{hex}.
enum class quoted_escapes {
    controls,      // control characters only (validator messages)
    non_printable, // also Grapheme_Extend and non-printable characters (prompts)
};

// "text" with `"` and `\` escaped, \t \n \r, \0, others as \u{1b}.
std::string quoted_form(std::string_view text, quoted_escapes escapes = quoted_escapes::controls);

// Shortest round-trip decimal, never an exponent, no ".0": "1", "2.5", "-0.3".
std::string number_form(double value);

// As number_form, but whole values keep ".0": "1.0", "2.5".
std::string float_form(double value);

// "Some(80)" or "None".
std::string optional_integer_form(std::optional<std::int64_t> value);

// "Some(1.0)", "Some(2.5)" or "None".
std::string optional_number_form(std::optional<double> value);

// Some("Táo") or None.
std::string optional_text_form(std::optional<std::string_view> text,
                               quoted_escapes escapes = quoted_escapes::controls);

// "[79, 81]", "[]".
std::string integer_list_form(std::span<const std::int64_t> values);

// "[7.0, 5.0]".
std::string number_list_form(std::span<const double> values);

// ["vuong", "tron"], "[]".
std::string text_list_form(std::span<const std::string> texts,
                           quoted_escapes escapes = quoted_escapes::controls);

// Diagnostic form: Null, Bool(true), Number(4), String("x"), Array [..], Object {..}.
std::string json_value_form(const nlohmann::json& value);

} // namespace quillamo::lessons
