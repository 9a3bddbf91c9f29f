#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace quillamo::shell::browser {

// The main thread's work queue in --serve mode, where no GUI loop exists.
class main_queue {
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
