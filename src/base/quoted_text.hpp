#pragma once

// Outside text (a service's answer, a model's text, a name from a request)
// as messages, studio-log lines and events quote it: never whole, never with
// a control character that would not show, never with a credential in it.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quillamo {

inline constexpr std::size_t quoted_text_max_chars = 500;

// `text` with ill-formed UTF-8 replaced by U+FFFD and control characters
// (C0, DEL, C1) written as JSON escapes ("\n", "\u0000"); past `max_chars`
// characters it is cut and ends "… (còn 1.048.576 ký tự)", the number of
// characters left out, digits grouped by dots.
std::string quoted_text(std::string_view text, std::size_t max_chars = quoted_text_max_chars);

// `text` with every occurrence of each non-empty secret replaced by "***":
// what a service echoes of a credential is removed before anything quotes it.
std::string without_secrets(std::string text, std::initializer_list<std::string_view> secrets);

} // namespace quillamo
