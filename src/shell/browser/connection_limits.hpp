#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quillamo::shell::browser {

// Bounds the connections that wait for a request head (just opened, or idle
// between requests): at most `per_peer` from one peer address and `total` in
// all. Only such connections can be held without the run's token, so a flood
// of silent connections is bounded while the page's streams and waiting
// commands are not. Past a bound, the oldest waiting connection of that peer
// (or of all) is let go, so a new connection, the page's own included, is
// still served. Used from the server's loop thread alone.
class connection_limits {
public:
    connection_limits(std::size_t per_peer, std::size_t total);

    // Records a new connection, waiting for its head; answers the sockets of
    // older waiting connections to shut down to make room.
    std::vector<int> opened(std::uint64_t id, int fd, const std::string& peer);
    void head_arrived(std::uint64_t id);
    void answered(std::uint64_t id); // waits for its next head
    void closed(std::uint64_t id);

private:
    struct connection {
        int fd;
        std::string peer;
        bool waiting = true;
    };

    // Lets go of the oldest waiting connection (of `peer` alone when given);
    // answers its socket, or -1 when none waits.
    int let_go_oldest(const std::string* peer);

    std::size_t m_per_peer;
    std::size_t m_total;
    std::map<std::uint64_t, connection> m_connections; // by id: oldest first
    std::map<std::string, std::size_t> m_waiting_by_peer;
    std::size_t m_waiting = 0;
};

} // namespace quillamo::shell::browser
