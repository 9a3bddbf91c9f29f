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
        if (const int old = let_go_oldest(scope); old >= 0) {
            let_go.push_back(old);
        }
    };
    if (m_waiting_by_peer[peer] >= m_per_peer) {
        make_room(&peer);
    }
    if (m_waiting >= m_total) {
        make_room(nullptr);
    }
    m_connections.emplace(id, connection{fd, peer});
    ++m_waiting_by_peer[peer];
    ++m_waiting;
    return let_go;
}

void connection_limits::head_arrived(std::uint64_t id)
{
    const auto found = m_connections.find(id);
    if (found == m_connections.end() || !found->second.waiting) {
        return;
    }
    found->second.waiting = false;
    --m_waiting_by_peer[found->second.peer];
    --m_waiting;
}

void connection_limits::answered(std::uint64_t id)
{
    const auto found = m_connections.find(id);
    if (found == m_connections.end() || found->second.waiting || found->second.fd < 0) {
        return;
    }
    found->second.waiting = true;
    ++m_waiting_by_peer[found->second.peer];
    ++m_waiting;
}

void connection_limits::closed(std::uint64_t id)
{
    head_arrived(id);
    if (const auto found = m_connections.find(id); found != m_connections.end()) {
        if (m_waiting_by_peer[found->second.peer] == 0) {
            m_waiting_by_peer.erase(found->second.peer);
        }
        m_connections.erase(found);
    }
}

int connection_limits::let_go_oldest(const std::string* peer)
{
    for (auto& [id, which] : m_connections) {
        if (which.waiting && (peer == nullptr || which.peer == *peer)) {
            // It leaves the count now; the loop closes it once it sees the
            // socket shut down.
            head_arrived(id);
            const int fd = which.fd;
            which.fd = -1;
            return fd;
        }
    }
    return -1;
}

} // namespace quillamo::shell::browser
