#pragma once

// A loopback stand-in for the content server: serves the files of one folder
// ("catalog.json" and the pack files) on 127.0.0.1, honours "Range: bytes=N-"
// with 206, logs every request with its headers, and injects faults.
//
// Control endpoint (same port): GET /__control/faults?drop_after=N&status_416=1
//   &corrupt=1&ignore_range=1&slow_ms=N&status=500&endless=1  replaces the faults;
//   GET /__control/reset clears them; GET /__control/log answers the log as JSON.

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillamo::test_support {

struct fault_config {
    // Close the connection after this many body bytes of a file (not catalog.json).
    std::optional<std::uint64_t> drop_after = std::nullopt;
    // Answer every range request with 416.
    bool status_416 = false;
    // Serve files (not catalog.json) with one byte flipped in the middle.
    bool corrupt = false;
    // Answer range requests with 200 and the whole file.
    bool ignore_range = false;
    // Pause between body chunks of 64 KiB.
    std::chrono::milliseconds slow_chunk{0};
    // Answer every request (catalog included) with this status and an empty body.
    int status = 0;
    // Answer every request (catalog included) with 200 and a body that never
    // ends (chunked, no length), until the client goes away.
    bool endless = false;
};

struct logged_request {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> header(std::string_view name) const;
};

class content_server {
public:
    explicit content_server(std::filesystem::path root);
    ~content_server();
    content_server(const content_server&) = delete;
    content_server& operator=(const content_server&) = delete;

    // Binds 127.0.0.1:`port` (0 = a free port) and serves on a thread of its own.
    std::expected<void, std::string> start(int port = 0);
    void stop();

    int port() const { return m_port; }
    std::string base_url() const;

    void set_faults(const fault_config& faults);
    fault_config faults() const;

    std::vector<logged_request> requests() const;
    void clear_log();
    // Called (from server threads) for every request as it arrives.
    void on_request(std::function<void(const logged_request&)> listener);

private:
    struct impl;
    std::unique_ptr<impl> m_impl;
    int m_port = 0;
};

} // namespace quillamo::test_support
