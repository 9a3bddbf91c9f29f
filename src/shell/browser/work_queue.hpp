#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace quillamo::shell::browser {

// Work run by the threads that call run(): the main thread in --serve mode,
// where no GUI loop exists, and the transport's pool for blocking work.
class work_queue {
public:
    void post(std::function<void()> work);
    // Runs posted work on the calling thread until stop().
    void run();
    void stop();

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_work;
    bool m_stopped = false;
};

} // namespace quillamo::shell::browser
