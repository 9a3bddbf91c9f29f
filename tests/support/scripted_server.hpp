#pragma once

// A loopback HTTP stand-in that answers scripted replies and records every
// request (method, target as sent, headers, body). Serves any method on any
// path; the Supabase stand-in and the general-request tests use it.
//
// Replies are queued per method ("*" for any); with none queued the default
// reply (200, "[]") answers. A reply may wait before its status (`delay`) or
// announce its whole body and close after half of it (`cut_body`).

#include <chrono>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace quillamo::test_support {

struct scripted_reply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers{};
    std::string body{};
    std::chrono::milliseconds delay{0};
    bool cut_body = false;
};

struct recorded_request {
    std::string method;
    std::string target; // path and query, undecoded
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::optional<std::string> header(std::string_view name) const;
    nlohmann::json to_json() const;
};

class scripted_server {
public:
    scripted_server();
    ~scripted_server();
    scripted_server(const scripted_server&) = delete;
    scripted_server& operator=(const scripted_server&) = delete;

    // Binds 127.0.0.1:`port` (0 = a free port) and serves on a thread of its own.
    // With `control`, /__control/replies (POST {"METHOD"|"*": [reply…]}),
    // /__control/requests (GET) and /__control/reset (POST) script it over HTTP.
    std::expected<void, std::string> start(int port = 0, bool control = false);
    void stop();

    int port() const { return m_port; }
    std::string base_url() const;

    void queue(const std::string& method, scripted_reply reply);
    std::vector<recorded_request> requests() const;
    void reset();

private:
    struct impl;
    std::unique_ptr<impl> m_impl;
    int m_port = 0;
};

// A reply from its JSON form {"status", "body", "headers": {name: value},
// "delayMs", "cutBody"}; every member optional.
scripted_reply reply_from_json(const nlohmann::json& value);

} // namespace quillamo::test_support
