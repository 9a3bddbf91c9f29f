#pragma once

// The one kind of request the AI client sends: a POST whose whole answer is
// read into memory. Tests hand in their own poster; the program's goes
// through the general HTTP request of net/.

#include <chrono>
#include <expected>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quillamo::ai {

// One POST.
struct post_request {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers; // "Authorization" is sensitive
    std::string content_type;
    std::string body;
};

// What came back once a status arrived: the status, and the whole body or the
// client's description of why it could not be read.
struct post_reply {
    long status = 0;
    std::expected<std::string, std::string> body;
};

// Sends one POST. The error is the client's description when no status
// arrived (connection, TLS, name, time-out before the status, refused address).
using post_fn = std::function<std::expected<post_reply, std::string>(const post_request&)>;

// The poster over net's general request: no redirects, http and https only
// (plain http only to loopback), certificate checks on, nothing logged, the
// whole exchange bounded by `timeout`.
post_fn net_poster(std::chrono::milliseconds timeout);

} // namespace quillamo::ai
