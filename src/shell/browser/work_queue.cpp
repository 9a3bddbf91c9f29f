/*
 * Two lanes of work share one mutex and one condition variable. Threads inside run() take from
 * m_work first and turn to m_later only when it is empty and the limit leaves room. Work runs with
 * the mutex released, so it may post more work itself.
 */
#include "shell/browser/work_queue.hpp"

namespace quillamo::shell::browser {

void work_queue::post(std::function<void()> work)
{
    push(m_work, std::move(work));
}

void work_queue::post_later(std::function<void()> work)
{
    push(m_later, std::move(work));
}

void work_queue::push(std::deque<std::function<void()>>& lane, std::function<void()> work)
{
    {
        std::lock_guard lock(m_mutex);
        lane.push_back(std::move(work));
    }
    m_wake.notify_one();
}

void work_queue::run()
{
    std::unique_lock lock(m_mutex);
    const auto later_may_run = [this] {
        return !m_later.empty() && m_later_running < m_later_threads;
    };
    while (true) {
        m_wake.wait(lock, [&] { return m_stopped || !m_work.empty() || later_may_run(); });
        // Checked before taking work, so whatever is still queued at stop() is not run.
        if (m_stopped) {
            return;
        }
        // The wait has ended without a stop, so an empty m_work means m_later has an item and room
        // to run it.
        const bool later = m_work.empty();
        auto& lane = later ? m_later : m_work;
        auto work = std::move(lane.front());
        lane.pop_front();
        m_later_running += later ? 1 : 0;
        lock.unlock();
        work();
        work = nullptr; // what it captured goes before the lock is taken again
        lock.lock();
        if (later) {
            --m_later_running;
            // A thread that found no room for later work may take it now.
            m_wake.notify_one();
        }
    }
}

void work_queue::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_wake.notify_all();
}

} // namespace quillamo::shell::browser
