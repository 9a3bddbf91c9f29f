#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillamo::net {

struct client_options {
    std::optional<std::chrono::milliseconds> connect_timeout;
    std::optional<std::chrono::milliseconds> total_timeout;
};

// A GET request. `range_start` adds "Range: bytes={}-" (and nothing else).
struct request {
    std::string url;
    std::optional<std::uint64_t> range_start;
};

// The status line and headers of the final response (after redirects).
struct response_head {
    long status = 0;
    std::string url; // the address that answered
    std::vector<std::pair<std::string, std::string>> headers;

    // The first header of that name (case-insensitive), if any.
    std::optional<std::string_view> header(std::string_view name) const;
};

struct response {
    response_head head;
    std::string body;
};

// The most a document fetched whole with http_client::get may hold.
inline constexpr std::size_t max_document_bytes = 16 * 1024 * 1024;

// "HTTP status client error (404 Not Found) for url (...)" for 400..599,
// nothing for any other status.
std::optional<std::string> status_error(const response_head& head);

// A shared HTTP client over libcurl, safe to use from many threads at once
// (each request has its own easy handle). Plain http is accepted only for
// loopback hosts (127.0.0.0/8, localhost, [::1]); https for any host; other
// schemes are refused. Up to 10 redirects are followed, each checked the same way.
class http_client {
public:
    static std::expected<std::shared_ptr<http_client>, std::string>
    create(const client_options& options);

    // Called once with the final response's head before any body byte; an
    // error ends the transfer and becomes the request's failure.
    using head_fn = std::function<std::expected<void, std::string>(const response_head&)>;
    // Called for each body chunk in order; an error ends the transfer and
    // becomes the request's failure.
    using chunk_fn = std::function<std::expected<void, std::string>(std::span<const std::byte>)>;

    // Streams the body of a GET. Any final status reaches `on_head`; the caller
    // decides what an error status means. Transport failures, time-outs and a
    // body cut short are failures with the client's description.
    std::expected<response_head, std::string> stream(const request& req, const head_fn& on_head,
                                                     const chunk_fn& on_chunk) const;

    // GET with the whole body in memory (for documents). Any status is
    // returned; see status_error(). A body of more than max_document_bytes
    // (announced or sent) ends the transfer with a message naming the limit.
    std::expected<response, std::string> get(const std::string& url) const;

    // Refuses what this client will not fetch: a malformed address, a scheme
    // other than http/https, plain http to a host that is not loopback.
    static std::expected<void, std::string> check_url(std::string_view url);

    const client_options& options() const { return m_options; }

private:
    explicit http_client(client_options options) : m_options(options) {}
    client_options m_options;
};

} // namespace quillamo::net
