#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>

namespace quillamo::shell::browser {

// Work run by the threads that call run(): the main thread in --serve mode,
// where no GUI loop exists, and the transport's pool for blocking work.
// Work posted with post_later() waits while work posted with post() does, and
// runs on at most `later_threads` threads at once: the others stay free for
// post()'s, however long the later work takes.
class work_queue {
public:
    work_queue() = default;
    explicit work_queue(std::size_t later_threads) : m_later_threads(later_threads) {}

    void post(std::function<void()> work);
    void post_later(std::function<void()> work);
    // Runs posted work on the calling thread until stop().
    void run();
    void stop();

private:
    void push(std::deque<std::function<void()>>& lane, std::function<void()> work);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_work;
    std::deque<std::function<void()>> m_later;
    std::size_t m_later_threads = std::numeric_limits<std::size_t>::max();
    std::size_t m_later_running = 0;
    bool m_stopped = false;
};

} // namespace quillamo::shell::browser
