#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace quillamo::shell::browser {

// Watches connections from outside the HTTP loop, on a thread of its own:
// - a request head must arrive whole within `head_deadline` of the moment the
//   connection became ready for it (opened, or its previous answer sent), and
//   its body within `body_deadline` of the head, however slowly they trickle;
//   past that the socket is shut down, which the loop sees as the peer
//   leaving. An idle keep-alive connection ends the same way.
// - a parked connection (one the loop is not polling) whose peer hangs up is
//   reported at once.
// Connections are known by an id; `fd` is their socket, which stays open until
// forget() (the loop calls it before it closes the socket).
class connection_watch {
public:
    connection_watch(std::chrono::milliseconds head_deadline,
                     std::chrono::milliseconds body_deadline);
    ~connection_watch();
    connection_watch(const connection_watch&) = delete;
    connection_watch& operator=(const connection_watch&) = delete;

    void expect_head(std::uint64_t id, int fd);
    // The head is in: the rest of the request gets its own deadline.
    void expect_body(std::uint64_t id);
    void request_arrived(std::uint64_t id);
    void forget(std::uint64_t id);

    // Calls `on_hangup` once, from the watch's thread, if the peer hangs up
    // before unwatch_hangup().
    void watch_hangup(std::uint64_t id, int fd, std::function<void()> on_hangup);
    void unwatch_hangup(std::uint64_t id);

private:
    using clock = std::chrono::steady_clock;
    struct pending_request {
        int fd;
        clock::time_point deadline;
    };
    struct hangup_watch {
        int fd;
        std::function<void()> on_hangup;
    };

    void run();
    void wake();
    // Wakes the thread when `deadline` comes before its next look; a later
    // one waits for that look (every deadline is the same span from its
    // start, so under a flood the thread is not woken for each connection).
    void wake_for(clock::time_point deadline);
    // Shuts down the sockets past their deadline; answers the next deadline.
    std::optional<clock::time_point> end_late_requests();

    const std::chrono::milliseconds m_head_deadline;
    const std::chrono::milliseconds m_body_deadline;
    int m_epoll = -1;
    int m_wake = -1;
    std::mutex m_mutex;
    bool m_stopping = false;
    std::optional<clock::time_point> m_next_look; // none: it waits for a wake
    std::map<std::uint64_t, pending_request> m_requests;
    std::map<std::uint64_t, hangup_watch> m_hangups;
    std::thread m_thread;
};

} // namespace quillamo::shell::browser
