#pragma once

// One HTTP exchange of any method with the whole answer in memory, up to a
// cap: the general request of the authoring side (connection tests, the AI
// service).
// No redirects are followed (a 3xx is an answer like any other status);
// http and https only, plain http only to loopback; certificate checks on.
// Nothing is logged, and failure descriptions hold neither header values
// nor the address's query string.

#include <chrono>
#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillamo::net {

inline constexpr std::size_t mebibyte = 1024 * 1024;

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
    // The most the answer's body may hold: a longer one (announced or sent)
    // ends the transfer as soon as it passes the cap.
    std::size_t max_body_bytes = mebibyte;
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
    too_large,       // the body passed max_body_bytes (the description names the cap)
    no_handle,       // no transfer could be set up (out of memory)
};

struct request_failure {
    failure_stage stage = failure_stage::not_sent;
    long status = 0; // body_unreadable, too_large: the status that arrived
    std::string description;
};

using request_result = std::expected<http_answer, request_failure>;

request_result send_request(const http_request& request);

// The same with the transfer's handle made by `make_handle` (curl_easy_init's
// form); tests hand in one that fails.
using handle_maker = void* (*)();
request_result send_request(const http_request& request, handle_maker make_handle);

// The general request as a value, for callers whose tests take another.
using request_sender = std::function<request_result(const http_request&)>;

} // namespace quillamo::net
