#include "base/json_text.hpp"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "base/quoted_text.hpp"

namespace quillamo {

namespace {

// The library's own value builder, giving up at the first level deeper than
// max_json_depth. The parser keeps its levels on a heap stack, so no input
// recurses before the limit stops it.
class depth_limited_builder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
    using builder = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;

public:
    explicit depth_limited_builder(nlohmann::json& out) : builder(out, true) {}

    bool start_object(std::size_t size) { return enter() && builder::start_object(size); }
    bool start_array(std::size_t size) { return enter() && builder::start_array(size); }
    bool end_object()
    {
        --m_depth;
        return builder::end_object();
    }
    bool end_array()
    {
        --m_depth;
        return builder::end_array();
    }
    bool too_deep() const { return m_too_deep; }

private:
    bool enter()
    {
        m_too_deep = ++m_depth > max_json_depth;
        return !m_too_deep;
    }

    std::size_t m_depth = 0;
    bool m_too_deep = false;
};

struct text_position {
    std::size_t line = 1;
    std::size_t column = 0;
};

// Where `json_text` first opens a level deeper than `limit`; everything
// before that opening is known to be valid JSON.
std::optional<text_position> first_opening_beyond(std::string_view json_text, std::size_t limit)
{
    text_position at;
    std::size_t depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : json_text) {
        ++at.column;
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            in_string = true;
            break;
        case '[':
        case '{':
            if (++depth > limit) {
                return at;
            }
            break;
        case ']':
        case '}':
            --depth;
            break;
        case '\n':
            ++at.line;
            at.column = 0;
            break;
        default:
            break;
        }
    }
    return std::nullopt;
}

} // namespace

std::expected<nlohmann::json, json_read_failure> read_json(std::string_view text)
{
    // nlohmann takes a zero byte for the end of the text, which would let
    // anything after it through; JSON has no place for one.
    if (const auto zero = text.find('\0'); zero != std::string_view::npos) {
        const auto line_start = text.rfind('\n', zero);
        return std::unexpected(json_read_failure{
            fmt::format("parse error at line {}, column {}: syntax error while parsing value - "
                        "invalid literal; last read: '<U+0000>'",
                        std::count(text.begin(), text.begin() + zero, '\n') + 1,
                        line_start == std::string_view::npos ? zero + 1 : zero - line_start),
            false});
    }
    nlohmann::json value;
    depth_limited_builder builder(value);
    try {
        nlohmann::json::sax_parse(text, &builder);
    } catch (const nlohmann::json::exception& error) {
        return std::unexpected(json_read_failure{parser_message(error.what(), false), false});
    }
    if (builder.too_deep()) {
        const auto at = first_opening_beyond(text, max_json_depth).value_or(text_position{});
        return std::unexpected(json_read_failure{
            fmt::format("parse error at line {}, column {}: nesting deeper than {} levels", at.line,
                        at.column, max_json_depth),
            true});
    }
    return value;
}

std::expected<nlohmann::json, std::string> parse_json_text(std::string_view text)
{
    // A byte-order mark is not JSON white space.
    if (text.starts_with("\xEF\xBB\xBF")) {
        return std::unexpected(
            std::string("parse error at line 1, column 1: syntax error while parsing value - "
                        "invalid literal; last read: '<U+FEFF>'"));
    }
    auto value = read_json(text);
    if (!value) {
        // The parser's "last read" quotes the input, which may be the whole answer.
        return std::unexpected(quoted_text(value.error().message));
    }
    return std::move(*value);
}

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
    auto value = read_json(text);
    if (!value) {
        return std::unexpected(parser_message(value.error().message, true));
    }
    return std::move(*value);
}

} // namespace quillamo
