#include "bridge/task_runner.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace quillamo::bridge {

// Shared with every task thread, so a thread that finishes after the runner's
// destructor has returned still touches live memory.
struct task_counter {
    std::mutex mutex;
    std::condition_variable idle;
    std::size_t running = 0;
};

struct task_runner::impl {
    std::shared_ptr<task_counter> counter = std::make_shared<task_counter>();
};

task_runner::task_runner() : m_impl(new impl) {}

task_runner::~task_runner()
{
    wait_idle();
    delete m_impl;
}

void task_runner::spawn(std::function<void()> work)
{
    auto counter = m_impl->counter;
    {
        std::lock_guard lock(counter->mutex);
        ++counter->running;
    }
    try {
        std::thread([counter, work = std::move(work)]() mutable {
            try {
                work();
            } catch (...) {
                // A task's failure never ends the process.
            }
            // Release what the task captured (its reply among them) before
            // the runner can count it as finished.
            work = nullptr;
            std::lock_guard lock(counter->mutex);
            --counter->running;
            counter->idle.notify_all();
        }).detach();
    } catch (...) {
        std::lock_guard lock(counter->mutex);
        --counter->running;
        counter->idle.notify_all();
        throw;
    }
}

void task_runner::wait_idle()
{
    auto& counter = *m_impl->counter;
    std::unique_lock lock(counter.mutex);
    counter.idle.wait(lock, [&] { return counter.running == 0; });
}

} // namespace quillamo::bridge
