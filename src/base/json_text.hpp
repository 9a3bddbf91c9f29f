#pragma once

// Reading JSON that comes from outside, and the parser's complaints in a form
// fit for messages.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quillamo {

// Deeper values count as text that is not JSON: copying, quoting, writing or
// answering them would recurse once per level and exhaust the stack.
inline constexpr std::size_t max_json_depth = 512;

// Why a text was not read.
struct json_read_failure {
    // The parser's message without its tag, with line and column.
    std::string message;
    // The text nests deeper than max_json_depth (it may be valid JSON).
    bool too_deep = false;
};

// Exactly one JSON value, with JSON white space (and a leading byte-order
// mark) around it allowed, nested at most max_json_depth levels. Reading
// stops at the first level too deep, before anything below it is built.
std::expected<nlohmann::json, json_read_failure> read_json(std::string_view text);

// read_json, a byte-order mark refused, with the failure's message alone.
std::expected<nlohmann::json, std::string> parse_json_text(std::string_view text);

// nlohmann's error text without its "[json.exception.…] " tag. With `redact`,
// the "; last read: '…'" quote of the input and what follows it are dropped,
// leaving the kind of error with its line and column: the quote can hold a
// secret of the document.
std::string parser_message(std::string_view what, bool redact);

// JSON text of `value` (compact, or indented by `indent`) in which ill-formed
// UTF-8 in strings becomes U+FFFD instead of a throw: a path's bytes or a
// model's text must not turn a message or a record into a failure.
template <typename json_type>
std::string tolerant_json_text(const json_type& value, int indent = -1)
{
    return value.dump(indent, ' ', false, json_type::error_handler_t::replace);
}

// read_json, failing with the redacted message.
std::expected<nlohmann::json, std::string> parse_json_redacted(std::string_view text);

} // namespace quillamo
