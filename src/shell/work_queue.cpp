/*
 * Sorts posted work into three lanes and runs it on whichever threads call run(). A thread picks
 * its lane through next_lane() with m_mutex held, counts the work if it is later or long, then
 * runs it unlocked. Long work whose key is already in m_keyed skips the lanes: it is parked there,
 * and run_keyed() takes it up on the thread that ran the first.
 */
#include "shell/work_queue.hpp"

namespace quillamo::shell {

void work_queue::post(std::function<void()> work)
{
    push(m_work, std::move(work));
}

void work_queue::post_later(std::function<void()> work)
{
    push(m_later, std::move(work));
}

void work_queue::post_long(std::string key, long_task work)
{
    {
        std::lock_guard lock(m_mutex);
        const auto [keyed, first] = m_keyed.try_emplace(key);
        if (!first) {
            keyed->second.push_back(std::move(work));
            return;
        }
        // The map's elements stay where they are until erased.
        m_long.push_back(
            [this, key = std::move(key), waiting = &keyed->second,
             work = std::move(work)]() mutable { run_keyed(key, *waiting, std::move(work)); });
    }
    m_wake.notify_one();
}

// The key stays in m_keyed while its work runs, so post_long() parks newcomers. The check for an
// empty lane and the erase share one lock; otherwise work parked between them would be lost.
void work_queue::run_keyed(const std::string& key, keyed_lane& waiting, long_task work)
{
    while (true) {
        work(m_stop.get_token());
        work = nullptr;
        std::lock_guard lock(m_mutex);
        if (m_stopped) {
            return;
        }
        if (waiting.empty()) {
            m_keyed.erase(key);
            return;
        }
        work = std::move(waiting.front());
        waiting.pop_front();
    }
}

void work_queue::push(lane& to, std::function<void()> work)
{
    {
        std::lock_guard lock(m_mutex);
        to.push_back(std::move(work));
    }
    m_wake.notify_one();
}

// Call with m_mutex held. In a pool of four (limits 3 and 2) with two long works running, a third
// waits, while one of post_later()'s may still start.
work_queue::lane* work_queue::next_lane()
{
    if (!m_work.empty()) {
        return &m_work;
    }
    if (m_later_running >= m_later_threads) {
        return nullptr;
    }
    if (!m_long.empty() && m_long_running < m_long_threads) {
        return &m_long;
    }
    return m_later.empty() ? nullptr : &m_later;
}

void work_queue::run()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        lane* from = nullptr;
        m_wake.wait(lock, [&] { return m_stopped || (from = next_lane()) != nullptr; });
        if (m_stopped) {
            return;
        }
        auto work = std::move(from->front());
        from->pop_front();
        const bool later = from != &m_work;
        const bool long_work = from == &m_long;
        m_later_running += later ? 1 : 0;
        m_long_running += long_work ? 1 : 0;
        lock.unlock();
        work();
        work = nullptr; // what it captured goes before the lock is taken again
        lock.lock();
        if (later) {
            --m_later_running;
            m_long_running -= long_work ? 1 : 0;
            // A thread that found no room for later work may take it now.
            m_wake.notify_one();
        }
    }
}

void work_queue::stop()
{
    m_stop.request_stop();
    {
        // Set under the lock, so that a thread between its check and its sleep cannot miss the
        // wake-up.
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_wake.notify_all();
}

} // namespace quillamo::shell
