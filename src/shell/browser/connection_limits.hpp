#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quillamo::shell::browser {

// Bounds the connections whose answer has not started yet: waiting for a
// request head (just opened, or idle between requests), reading a request
// body, or waiting for the host's answer. At most `per_peer` from one peer
// address and `total` in all. Past a bound the oldest connection of that
// peer (or of all) still waiting for its head is let go, else the oldest
// still reading its body; a command the host is answering is never let go.
// So slow or silent peers cannot crowd out a new connection, the page's own
// included. An answer being sent (an event stream among them) does not
// count. Used from the server's loop thread alone.
class connection_limits {
public:
    connection_limits(std::size_t per_peer, std::size_t total);

    // Records a new connection, waiting for its head; answers the sockets of
    // older connections to shut down to make room.
    std::vector<int> opened(std::uint64_t id, int fd, const std::string& peer);
    void head_arrived(std::uint64_t id);    // its body, if any, follows
    void request_arrived(std::uint64_t id); // the host has the whole request
    void answer_started(std::uint64_t id);  // no longer counts
    void answer_sent(std::uint64_t id);     // counts again: waits for its next head
    void closed(std::uint64_t id);

private:
    enum class phase { head, body, host, answer };
    struct connection {
        int fd;
        std::string peer;
        phase at = phase::head;
    };

    static bool counts(phase at) { return at != phase::answer; }
    void move(std::uint64_t id, phase to);
    // Lets go of the oldest connection in `at` (of `peer` alone when given);
    // answers its socket, or -1 when there is none.
    int let_go_oldest(phase at, const std::string* peer);

    std::size_t m_per_peer;
    std::size_t m_total;
    std::map<std::uint64_t, connection> m_connections; // by id: oldest first
    std::map<std::string, std::size_t> m_counted_by_peer;
    std::size_t m_counted = 0;
};

} // namespace quillamo::shell::browser
