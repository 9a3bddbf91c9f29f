#pragma once

// The JSON parser's complaints in a form fit for messages.

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quillamo {

// nlohmann's error text without its "[json.exception.…] " tag. With `redact`,
// the "; last read: '…'" quote of the input and what follows it are dropped,
// leaving the kind of error with its line and column: the quote can hold a
// secret of the document.
std::string parser_message(std::string_view what, bool redact);

// One JSON document (only white space may follow it); the error is the
// parser's redacted message.
std::expected<nlohmann::json, std::string> parse_json_redacted(std::string_view text);

} // namespace quillamo
