#include "shell/browser/connection_limits.hpp"

namespace quillamo::shell::browser {

connection_limits::connection_limits(std::size_t per_peer, std::size_t total)
    : m_per_peer(per_peer), m_total(total)
{
}

std::vector<int> connection_limits::opened(std::uint64_t id, int fd, const std::string& peer)
{
    std::vector<int> let_go;
    const auto make_room = [&](const std::string* scope) {
        for (const auto at : {phase::head, phase::body}) {
            if (const int old = let_go_oldest(at, scope); old >= 0) {
                let_go.push_back(old);
                return;
            }
        }
    };
    if (m_counted_by_peer[peer] >= m_per_peer) {
        make_room(&peer);
    }
    if (m_counted >= m_total) {
        make_room(nullptr);
    }
    m_connections.emplace(id, connection{fd, peer});
    ++m_counted_by_peer[peer];
    ++m_counted;
    return let_go;
}

void connection_limits::head_arrived(std::uint64_t id)
{
    move(id, phase::body);
}

void connection_limits::request_arrived(std::uint64_t id)
{
    move(id, phase::host);
}

void connection_limits::answer_started(std::uint64_t id)
{
    move(id, phase::answer);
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
    move(id, phase::answer);
    if (m_counted_by_peer[found->second.peer] == 0) {
        m_counted_by_peer.erase(found->second.peer);
    }
    m_connections.erase(found);
}

void connection_limits::move(std::uint64_t id, phase to)
{
    const auto found = m_connections.find(id);
    // A connection let go stays out of the count until the loop closes it.
    if (found == m_connections.end() || found->second.fd < 0) {
        return;
    }
    auto& which = found->second;
    if (counts(which.at) && !counts(to)) {
        --m_counted_by_peer[which.peer];
        --m_counted;
    } else if (!counts(which.at) && counts(to)) {
        ++m_counted_by_peer[which.peer];
        ++m_counted;
    }
    which.at = to;
}

int connection_limits::let_go_oldest(phase at, const std::string* peer)
{
    for (auto& [id, which] : m_connections) {
        if (which.at == at && which.fd >= 0 && (peer == nullptr || which.peer == *peer)) {
            // It leaves the count now; the loop closes it once it sees the
            // socket shut down.
            move(id, phase::answer);
            const int fd = which.fd;
            which.fd = -1;
            return fd;
        }
    }
    return -1;
}

} // namespace quillamo::shell::browser
