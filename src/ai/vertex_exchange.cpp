#include "ai/vertex_exchange.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/json_text.hpp"
#include "base/quoted_text.hpp"
#include "net/status_text.hpp"

namespace quillamo::ai {

namespace {

bool is_unreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

struct text_position {
    std::size_t line = 1;
    std::size_t column = 0;
};

// Where `json_text` (known to be valid JSON) first opens a level deeper than
// `limit`, if it does.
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

std::string path_segment(std::string_view text)
{
    const bool dots_only = !text.empty() && text.find_first_not_of('.') == std::string_view::npos;
    std::string out;
    for (const char c : text) {
        if (is_unreserved(c) && !(dots_only && c == '.')) {
            out += c;
        } else {
            out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        }
    }
    return out;
}

std::string compact_json(const nlohmann::json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::expected<nlohmann::json, std::string> parse_json_text(std::string_view text)
{
    // A byte-order mark is not JSON white space.
    if (text.starts_with("\xEF\xBB\xBF")) {
        return std::unexpected(
            std::string("parse error at line 1, column 1: syntax error while parsing value - "
                        "invalid literal; last read: '<U+FEFF>'"));
    }
    // nlohmann takes a zero byte for the end of the text, which would let
    // anything after it through; JSON has no place for one.
    if (const auto zero = text.find('\0'); zero != std::string_view::npos) {
        const auto line_start = text.rfind('\n', zero);
        return std::unexpected(fmt::format(
            "parse error at line {}, column {}: syntax error while parsing value - invalid "
            "literal; last read: '<U+0000>'",
            std::count(text.begin(), text.begin() + zero, '\n') + 1,
            line_start == std::string_view::npos ? zero + 1 : zero - line_start));
    }
    try {
        auto value = nlohmann::json::parse(text);
        if (const auto at = first_opening_beyond(text, max_json_depth)) {
            return std::unexpected(
                fmt::format("parse error at line {}, column {}: nesting deeper than {} levels",
                            at->line, at->column, max_json_depth));
        }
        return value;
    } catch (const nlohmann::json::exception& error) {
        // The parser's "last read" quotes the input, which may be the whole answer.
        return std::unexpected(quoted_text(parser_message(error.what(), false)));
    }
}

vertex_exchange::vertex_exchange(post_fn post, std::string base_url, std::string project_id,
                                 std::string access_token)
    : m_post(std::move(post)), m_base_url(std::move(base_url)), m_project_id(std::move(project_id)),
      m_access_token(std::move(access_token))
{
    while (m_base_url.ends_with('/')) {
        m_base_url.pop_back();
    }
}

std::string vertex_exchange::model_url(std::string_view model) const
{
    return fmt::format("{}/v1beta1/projects/{}/locations/global/publishers/google/models/{}:"
                       "generateContent",
                       m_base_url, path_segment(m_project_id), path_segment(model));
}

std::expected<nlohmann::json, std::string> vertex_exchange::exchange(std::string_view model,
                                                                     const std::string& body) const
{
    post_request request{model_url(model),
                         {{"Authorization", "Bearer " + m_access_token}},
                         "application/json",
                         body};
    auto reply = m_post(request);
    if (!reply) {
        return std::unexpected(fmt::format("Lỗi mạng: {}", reply.error()));
    }
    if (!reply->body) {
        return std::unexpected(fmt::format("Phản hồi không phải JSON: {}", reply->body.error()));
    }
    // A service that echoes the request's header must not carry the token on
    // into messages, the studio log or events.
    const std::string text = without_secrets(std::move(*reply->body), {m_access_token});
    auto answer = parse_json_text(text);
    if (!answer) {
        return std::unexpected(fmt::format("Phản hồi không phải JSON: {}", answer.error()));
    }
    if (reply->status < 200 || reply->status > 299) {
        return std::unexpected(fmt::format("Vertex trả lỗi {}: {}", net::status_text(reply->status),
                                           quoted_text(compact_json(*answer))));
    }
    return std::move(*answer);
}

std::expected<std::string, std::string> vertex_exchange::exchange_and_walk(std::string_view model,
                                                                           const std::string& body,
                                                                           answer_walk walk) const
{
    auto answer = exchange(model, body);
    if (!answer) {
        return std::unexpected(std::move(answer.error()));
    }
    return walk(*answer);
}

} // namespace quillamo::ai
