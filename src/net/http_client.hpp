#pragma once

#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <string>

namespace quillamo::net {

struct client_options {
    std::optional<std::chrono::milliseconds> connect_timeout;
    std::optional<std::chrono::milliseconds> total_timeout;
};

// A shared HTTP client over libcurl, safe to use from many threads at once.
// Plain http is accepted only for loopback addresses.
class http_client {
public:
    static std::expected<std::shared_ptr<http_client>, std::string>
    create(const client_options& options);

    // Request operations are declared below by the net module.
    // (GET with optional Range, streamed body, status and headers.)

    const client_options& options() const { return m_options; }

private:
    explicit http_client(client_options options) : m_options(options) {}
    client_options m_options;
};

} // namespace quillamo::net
