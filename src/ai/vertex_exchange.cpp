/*
 * Sends one JSON body to a model's address through the post function given at construction, and
 * turns the reply into parsed JSON or a message. The checks run in a fixed order: transport, body,
 * token removal, parsing, then status, and the first failure ends the exchange. The methods are
 * const and keep nothing between calls, and a failed request is not repeated.
 */
#include "ai/vertex_exchange.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/json_text.hpp"
#include "base/quoted_text.hpp"
#include "net/status_text.hpp"

namespace quillamo::ai {

namespace {

// The ranges are spelled out so that the locale has no say, and bytes above 0x7F, which are
// negative where char is signed, fall through to false.
bool is_unreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

std::string path_segment(std::string_view text)
{
    // A segment of "." or ".." would be read as a step within the path, so its dots are encoded
    // too. In "gemini-2.5-flash" the dot stays.
    const bool dots_only = !text.empty() && text.find_first_not_of('.') == std::string_view::npos;
    std::string out;
    for (const char c : text) {
        if (is_unreserved(c) && !(dots_only && c == '.')) {
            out += c;
        } else {
            // Without the cast a negative char would print as a negative number. The three UTF-8
            // bytes of "ả" become %E1%BA%A3.
            out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        }
    }
    return out;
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
    // Only the colon before generateContent is literal: model "m:x" gives "m%3Ax:generateContent".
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
    // Here a status did arrive but the body could not be read, which is reported apart from a
    // network failure.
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
    // Judged after parsing, so a 502 with an HTML page is reported as not JSON, without its
    // status. A 302 counts as a failure.
    if (reply->status < 200 || reply->status > 299) {
        return std::unexpected(fmt::format("Vertex trả lỗi {}: {}", net::status_text(reply->status),
                                           quoted_text(tolerant_json_text(*answer))));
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
    // Reached only with a parsed 2xx answer; the result of walk is returned as it is.
    return walk(*answer);
}

} // namespace quillamo::ai
