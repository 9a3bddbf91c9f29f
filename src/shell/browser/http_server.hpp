#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/browser/event_stream.hpp"
#include "shell/browser/http_message.hpp"

namespace quillamo::shell::browser {

struct http_limits {
    // The whole request head, however slowly it trickles; also how long an
    // idle keep-alive connection stays open.
    std::chrono::milliseconds head_deadline{10'000};
    // The whole request body, from the moment its head has arrived.
    std::chrono::milliseconds body_deadline{10'000};
    std::size_t max_head_bytes = 16 * 1024;
    std::size_t max_header_count = 100;
    std::size_t max_body_bytes = 32 * 1024 * 1024;
    // A body or answer that stops moving for this long ends its connection;
    // one that moves, however slowly, is kept.
    unsigned stalled_seconds = 30;
    // Open connections, event streams aside, from one peer address and in
    // all (see connection_limits): room for the page's own bursts of a few
    // hundred requests, within the server's own limit of about a thousand.
    std::size_t max_open_per_peer = 600;
    std::size_t max_open = 800;
    // The system's send buffer of each connection: what the kernel holds
    // for a peer that does not read.
    int send_buffer_bytes = 16 * 1024;
};

// Hands one request's answer to the server, from any thread; the first
// answer counts, later ones (and any after the server stopped) are dropped.
class http_reply {
public:
    struct state;
    explicit http_reply(std::shared_ptr<state> shared) : m_state(std::move(shared)) {}
    void send(http_answer answer) const;
    // False once an answer was given, or the connection let go: work for it
    // can be skipped.
    bool pending() const;

private:
    std::shared_ptr<state> m_state;
};

struct http_handler {
    // On the server's loop once the head has arrived, before any body is
    // read: an answer ends the request there (its body is never read).
    std::function<std::optional<http_answer>(const http_request&)> check;
    // Then, for a request `check` let through: true when it carried the
    // run's token, so its connection is the page's own and never let go.
    std::function<bool(const http_request&)> from_page;
    // On the server's loop with the whole request. Must not block: answer
    // through `reply`, at once or later from any thread. Until then the
    // connection waits aside and holds no thread.
    std::function<void(http_request, http_reply)> serve;
};

// The event-driven HTTP/1.1 server of the browser transport: one loop thread
// polls every connection, so slow or idle peers, open event streams and
// requests awaiting their answer cost a socket and a little memory, never a
// thread. Event-stream answers feed from `events`. Listens on 127.0.0.1 only.
class http_server {
public:
    http_server(http_handler handler, event_stream& events, http_limits limits = {});
    ~http_server();
    http_server(const http_server&) = delete;
    http_server& operator=(const http_server&) = delete;

    // Answers the port (`port` 0: any free port).
    std::expected<int, std::string> start(int port);
    // Ends event streams and requests still waiting for their answer (503
    // when the loop sends it before it stops), then stops.
    void stop();

private:
    struct impl;
    std::unique_ptr<impl> m_impl;
};

// "%XX" sequences decoded (an IPC command name from its path).
std::string percent_decoded(std::string_view text);

} // namespace quillamo::shell::browser
