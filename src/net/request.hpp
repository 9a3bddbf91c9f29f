#pragma once

// One HTTP exchange of any method with the whole answer in memory: the
// general request of the authoring side (connection tests, the AI service).
// No redirects are followed (a 3xx is an answer like any other status);
// http and https only, plain http only to loopback; certificate checks on.
// Nothing is logged, and failure descriptions hold neither header values
// nor the address's query string.

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillamo::net {

using header_list = std::vector<std::pair<std::string, std::string>>;

struct http_request {
    std::string method = "GET";
    std::string url;
    // Refused, unsent, when a name is not a token or a value holds a
    // control character other than tab.
    header_list headers;
    // Sent as is; without a "Content-Type" among the headers none is sent.
    std::optional<std::string> body;
    // From the start until the whole body has arrived.
    std::chrono::milliseconds timeout{std::chrono::seconds(120)};
    // libcurl resolve-list entries "host:port:address": the host is reached
    // at that address; a loopback address lets plain http reach the host.
    std::vector<std::string> resolve;
};

struct http_answer {
    long status = 0;
    header_list headers;
    std::string body;

    // The first header of that name (case-insensitive), if any.
    std::optional<std::string_view> header(std::string_view name) const;
};

enum class failure_stage {
    not_sent,        // refused, not sent, or no status received (connection, TLS, time-out)
    body_unreadable, // the status arrived but the body could not be read to its end
};

struct request_failure {
    failure_stage stage = failure_stage::not_sent;
    long status = 0; // body_unreadable: the status that arrived
    std::string description;
};

std::expected<http_answer, request_failure> send_request(const http_request& request);

} // namespace quillamo::net
