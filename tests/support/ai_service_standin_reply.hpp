#pragma once

// The stand-in's scripted replies: their JSON forms (see
// ai_service_standin.hpp) read into what the server sends.

#include <chrono>
#include <expected>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace quillamo::test_support {

struct standin_reply {
    int status = 200;
    std::string body;
    std::string content_type = "application/json; charset=UTF-8";
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds delay{0};
    bool hang = false;
    bool cut_body = false;
    bool drop = false;
};

// Compact JSON, any bytes in its texts replaced rather than refused.
std::string dump_json(const nlohmann::json& value);

// `status` with `body` as JSON.
standin_reply json_reply(int status, const nlohmann::json& body);

// One reply from its JSON form, or what is wrong with it.
std::expected<standin_reply, std::string> parse_reply(const nlohmann::json& spec);

} // namespace quillamo::test_support
