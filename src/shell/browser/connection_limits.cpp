/*
 * Tracks the phase of each connection and picks which one gives way when a new one would exceed a
 * bound. The phase reports all go through move(), which alone lowers or raises the counts, so
 * m_counted and the per-peer counts stay in step with the phases. The ids returned by opened() are
 * already out of the count, but their entries stay until closed() is called for them.
 */
#include "shell/browser/connection_limits.hpp"

#include <utility>

namespace quillamo::shell::browser {

connection_limits::connection_limits(std::size_t per_peer, std::size_t total)
    : m_per_peer(per_peer), m_total(total)
{
}

std::vector<std::uint64_t> connection_limits::opened(std::uint64_t id, const std::string& peer)
{
    // The peer's own bound comes first: a connection let go here also lowers m_counted, so the
    // total may need no second one.
    auto let_go =
        m_counted_by_peer[peer] >= m_per_peer ? let_go_first(&peer) : std::vector<std::uint64_t>{};
    if (m_counted >= m_total) {
        const auto more = let_go_first(nullptr);
        let_go.insert(let_go.end(), more.begin(), more.end());
    }
    // Added only after the choice, so a new connection cannot be picked to make room for itself.
    // It is recorded even when nothing could be let go, which leaves the count above the bound.
    m_connections.emplace(id, connection{peer});
    ++m_counted_by_peer[peer];
    ++m_counted;
    return let_go;
}

void connection_limits::head_arrived(std::uint64_t id)
{
    move(id, phase::body);
}

void connection_limits::from_page(std::uint64_t id)
{
    if (const auto found = m_connections.find(id); found != m_connections.end()) {
        found->second.page = true;
    }
}

void connection_limits::request_arrived(std::uint64_t id)
{
    move(id, phase::waiting);
}

void connection_limits::answer_started(std::uint64_t id)
{
    move(id, phase::answer);
    // Stamps the start as a move, so a fresh answer ranks behind those that have been still for
    // longer.
    answer_moved(id);
}

void connection_limits::answer_moved(std::uint64_t id)
{
    if (const auto found = m_connections.find(id); found != m_connections.end()) {
        found->second.moved = ++m_clock;
    }
}

void connection_limits::events_started(std::uint64_t id)
{
    move(id, phase::events);
}

void connection_limits::answer_sent(std::uint64_t id)
{
    move(id, phase::head);
}

void connection_limits::closed(std::uint64_t id)
{
    const auto found = m_connections.find(id);
    if (found == m_connections.end()) {
        return;
    }
    // Takes the connection out of the count if it is still in it; one already let go is not
    // subtracted twice.
    move(id, phase::let_go);
    // Dropping zero entries keeps the map from growing with every address ever seen.
    if (m_counted_by_peer[found->second.peer] == 0) {
        m_counted_by_peer.erase(found->second.peer);
    }
    m_connections.erase(found);
}

void connection_limits::move(std::uint64_t id, phase to)
{
    const auto found = m_connections.find(id);
    // A connection let go stays out of the count until the loop closes it.
    if (found == m_connections.end() || found->second.at == phase::let_go) {
        return;
    }
    auto& which = found->second;
    // Counts change only when a move crosses the boundary: waiting to answer leaves them alone,
    // answer to events subtracts one.
    if (counts(which.at) && !counts(to)) {
        --m_counted_by_peer[which.peer];
        --m_counted;
    } else if (!counts(which.at) && counts(to)) {
        ++m_counted_by_peer[which.peer];
        ++m_counted;
    }
    which.at = to;
}

std::vector<std::uint64_t> connection_limits::let_go_first(const std::string* peer)
{
    // Lower goes first: the line, then the place in it.
    using place = std::pair<int, std::uint64_t>;
    // Sorts after every real place, whose first number is 0 to 3, so the strict comparison below
    // never picks a kept connection.
    constexpr place kept{4, 0};
    const auto place_of = [kept](std::uint64_t id, const connection& which) -> place {
        if (which.page) {
            return kept;
        }
        switch (which.at) {
        case phase::head:
            return {0, id};
        case phase::answer:
            return {1, which.moved};
        case phase::waiting:
            return {2, id};
        case phase::body:
            return {3, id};
        default:
            return kept;
        }
    };
    place first = kept;
    std::uint64_t chosen = 0;
    for (const auto& [id, which] : m_connections) {
        if (peer != nullptr && which.peer != *peer) {
            continue;
        }
        // Pairs compare by line first: a head with id 5 is {0, 5} and goes before an answer at {1,
        // 2}, though 5 is larger than 2.
        if (const auto at = place_of(id, which); at < first) {
            first = at;
            chosen = id;
        }
    }
    if (first == kept) {
        return {};
    }
    // It leaves the count now; the loop closes it once it sees it go.
    move(chosen, phase::let_go);
    return {chosen};
}

} // namespace quillamo::shell::browser
