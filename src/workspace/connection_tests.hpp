#pragma once

// test_r2_connection and test_supabase_connection: one short live exchange
// each with the values given (no settings file, no studio log). Success is
// an empty answer; a failure is the message that says what to correct.

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "net/request.hpp"

namespace quillamo::workspace {

// The most an answer of a connection test may hold: a longer one fails the test.
inline constexpr std::size_t max_connection_answer_bytes = net::mebibyte;

struct connection_options {
    // Each request, from its start until its answer (and body) has arrived.
    std::chrono::milliseconds timeout{std::chrono::seconds(10)};
    // Test seam: R2 at http://{accountId}.localhost:PORT, pinned to 127.0.0.1.
    std::optional<std::uint16_t> r2_loopback_port;
    std::function<std::chrono::system_clock::time_point()> now = std::chrono::system_clock::now;
    // Test seam: the general request, or one whose handle cannot be made.
    net::request_sender send = [](const net::http_request& request) {
        return net::send_request(request);
    };
};

// PUTs the 9-byte probe object into the bucket with a presigned URL, then
// DELETEs it (that answer is ignored). An account id that is not a host label
// and a bucket "", "." or ".." are refused before any request.
std::expected<void, std::string> test_r2_connection(std::string_view account_id,
                                                    std::string_view access_key_id,
                                                    std::string_view secret_access_key,
                                                    std::string_view bucket,
                                                    const connection_options& options);

// GETs {url without trailing "/"}/rest/v1/ with the service-role key; plain
// http to a host other than this machine is refused before connecting.
std::expected<void, std::string> test_supabase_connection(std::string_view url,
                                                          std::string_view service_key,
                                                          const connection_options& options);

// The text between the first "<name>" and the first "</name>" after it.
std::optional<std::string> xml_tag_text(std::string_view text, std::string_view name);

// "{Code}: {Message}" of an S3 error answer, or the one found, or nothing.
std::optional<std::string> s3_error_detail(std::string_view body);

} // namespace quillamo::workspace
