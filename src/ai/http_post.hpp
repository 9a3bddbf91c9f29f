#pragma once

// The one kind of request the AI client sends: a POST whose whole answer is
// read into memory, up to a cap. Tests hand in their own poster; the program's goes
// through the general HTTP request of net/.

#include <chrono>
#include <cstddef>
#include <expected>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quillamo::ai {

// The caps on answers: generateContent (text, pictures, speech), the token
// exchange.
inline constexpr std::size_t max_content_answer_bytes = 64 * 1024 * 1024;
inline constexpr std::size_t max_token_answer_bytes = 1024 * 1024;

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
// arrived (connection, TLS, name, time-out before the status, refused address)
// or when the answer passed the cap (a message naming it).
using post_fn = std::function<std::expected<post_reply, std::string>(const post_request&)>;

// The poster over net's general request: no redirects, http and https only
// (plain http only to loopback), certificate checks on, nothing logged, the
// whole exchange bounded by `timeout`, the answer by `max_answer_bytes`.
post_fn net_poster(std::chrono::milliseconds timeout, std::size_t max_answer_bytes);

} // namespace quillamo::ai
