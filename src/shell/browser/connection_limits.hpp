#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quillamo::shell::browser {

// Bounds the connections open to the transport: at most `per_peer` from one
// peer address and `total` in all. Every connection counts but an event
// stream (its reader holds the run's token, and what waits unsent for it is
// capped). Past a bound one connection is let go to make room, the first of:
// - the oldest waiting for a request head (just opened, or idle between
//   requests);
// - the answer being sent that moved least recently, so a peer that stopped
//   reading goes before one that reads;
// - the oldest request waiting for its answer (asked again, it costs nothing
//   but the asking);
// - the oldest still sending its request body.
// A connection that carried the run's token is the page's own and is never
// let go, nor is a command it sent: every peer shares the loopback address,
// so the page is known by its token alone. So silent peers, peers that never
// read and floods of requests can neither crowd out the page's connections
// nor bring the server to its own limit, past which it would take none. Used
// from the server's loop thread alone.
class connection_limits {
public:
    connection_limits(std::size_t per_peer, std::size_t total);

    // Records a new connection, waiting for its head; answers the ids of
    // older connections to let go to make room.
    std::vector<std::uint64_t> opened(std::uint64_t id, const std::string& peer);
    void head_arrived(std::uint64_t id); // its body, if any, follows
    void from_page(std::uint64_t id);    // it carried the run's token
    void request_arrived(std::uint64_t id);
    void answer_started(std::uint64_t id);
    void answer_moved(std::uint64_t id);   // more of the answer went out
    void events_started(std::uint64_t id); // an event stream: no longer counts
    void answer_sent(std::uint64_t id);    // waits for its next head
    void closed(std::uint64_t id);

private:
    enum class phase { head, body, waiting, answer, events, let_go };
    struct connection {
        std::string peer;
        phase at = phase::head;
        bool page = false;
        std::uint64_t moved = 0; // when its answer last moved, on m_clock
    };

    static bool counts(phase at) { return at != phase::events && at != phase::let_go; }
    void move(std::uint64_t id, phase to);
    // Lets go of the connection first in line (of `peer` alone when given);
    // answers its id, or nothing when none may go.
    std::vector<std::uint64_t> let_go_first(const std::string* peer);

    std::size_t m_per_peer;
    std::size_t m_total;
    std::map<std::uint64_t, connection> m_connections; // by id: oldest first
    std::map<std::string, std::size_t> m_counted_by_peer;
    std::size_t m_counted = 0;
    std::uint64_t m_clock = 0; // ticks at every move of an answer
};

} // namespace quillamo::shell::browser
