#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/response.hpp"

namespace quillamo::shell::browser {

using field_list = std::vector<std::pair<std::string, std::string>>;

// One request as it arrived. Nothing in it is percent-decoded.
struct http_request {
    std::string method;
    std::string path; // without the query
    field_list query; // a name without "=" has an empty value
    field_list headers;
    field_list cookies;
    std::string body;

    // The first value by name; header names are compared without case.
    std::optional<std::string_view> header(std::string_view name) const;
    std::optional<std::string_view> query_value(std::string_view name) const;
    std::optional<std::string_view> cookie(std::string_view name) const;
    // A Content-Length other than "0", or any Transfer-Encoding: a body follows the head.
    bool carries_body() const;
};

struct http_answer {
    int status = 200;
    field_list headers; // Content-Type among them; Content-Length is the server's
    std::string body;
    // The body is the host's event stream, open until either side ends it.
    bool events = false;
    // When set, the body is read from this stream as the peer takes it; a
    // stream that fails ends the connection before the body is complete.
    std::shared_ptr<content::body_stream> stream = nullptr;
};

// A plain-text answer (refusals and errors).
http_answer text_answer(int status, std::string_view text);

bool same_field_name(std::string_view a, std::string_view b);

} // namespace quillamo::shell::browser
