#include "base/json_text.hpp"

namespace quillamo {

std::string parser_message(std::string_view what, bool redact)
{
    if (what.starts_with("[json.exception.")) {
        if (const auto close = what.find("] "); close != std::string_view::npos) {
            what.remove_prefix(close + 2);
        }
    }
    if (redact) {
        if (const auto quote = what.find("; last read:"); quote != std::string_view::npos) {
            what = what.substr(0, quote);
        }
    }
    return std::string(what);
}

std::expected<nlohmann::json, std::string> parse_json_redacted(std::string_view text)
{
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return std::unexpected(parser_message(e.what(), true));
    }
}

} // namespace quillamo
