/*
 * Counts running builds and, on stop_all, refuses new ones, kills the tracked process groups and
 * waits for the count to reach zero. Each enter that answers true needs one leave, or that wait
 * never ends. One mutex guards all the state.
 */
#include "workspace/release_stopper.hpp"

#include <csignal>

namespace quillamo::workspace {

bool release_stopper::enter()
{
    std::lock_guard lock(m_mutex);
    if (m_stopping) {
        return false;
    }
    ++m_builds;
    return true;
}

void release_stopper::leave()
{
    std::lock_guard lock(m_mutex);
    --m_builds;
    m_idle.notify_all();
}

void release_stopper::track(pid_t group)
{
    std::lock_guard lock(m_mutex);
    // A group tracked after stop_all has walked the set would be missed there, so it is killed
    // here.
    if (m_stopping) {
        ::kill(-group, SIGKILL);
        return;
    }
    m_groups.insert(group);
}

void release_stopper::untrack(pid_t group)
{
    std::lock_guard lock(m_mutex);
    m_groups.erase(group);
}

bool release_stopper::stopping() const
{
    std::lock_guard lock(m_mutex);
    return m_stopping;
}

void release_stopper::stop_all()
{
    std::unique_lock lock(m_mutex);
    m_stopping = true;
    for (const pid_t group : m_groups) {
        ::kill(-group, SIGKILL);
    }
    m_idle.wait(lock, [this] { return m_builds == 0; });
}

} // namespace quillamo::workspace
