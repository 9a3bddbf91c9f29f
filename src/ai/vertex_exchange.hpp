#pragma once

// One generateContent exchange: POST the JSON body to one model with the
// command's bearer token, read and parse the whole answer, judge its status.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "ai/http_post.hpp"
#include "base/json_text.hpp"

namespace quillamo::ai {

// The service address and the command's fixed project and token.
class vertex_exchange {
public:
    vertex_exchange(post_fn post, std::string base_url, std::string project_id,
                    std::string access_token);

    // base_url +
    // "/v1beta1/projects/{p}/locations/global/publishers/google/models/{m}:generateContent",
    // project and model percent-encoded as one path segment each.
    std::string model_url(std::string_view model) const;

    // One attempt's exchange: the parsed answer of a 2xx status, or one of the
    // messages "Lỗi mạng: {}", "Phản hồi không phải JSON: {}", "Vertex trả lỗi {}: {}"
    // (answers quoted by quoted_text). The bearer token is removed from the
    // answer before anything reads it.
    std::expected<nlohmann::json, std::string> exchange(std::string_view model,
                                                        const std::string& body) const;

    // The exchange, then `walk` over its answer (answer_walk.hpp): the content
    // found, or the message of whichever failed.
    using answer_walk = std::expected<std::string, std::string> (*)(const nlohmann::json& answer);
    std::expected<std::string, std::string>
    exchange_and_walk(std::string_view model, const std::string& body, answer_walk walk) const;

    const std::string& project_id() const { return m_project_id; }

private:
    post_fn m_post;
    std::string m_base_url;
    std::string m_project_id;
    std::string m_access_token;
};

// `text` as one URL path segment: everything but A-Z a-z 0-9 - . _ ~ as %XX,
// and a segment of dots alone as %2E.
std::string path_segment(std::string_view text);

// The shared reader of outside JSON (base/json_text.hpp): one value, no
// byte-order mark, nested at most max_json_depth levels.
using quillamo::max_json_depth;
using quillamo::parse_json_text;

} // namespace quillamo::ai
