#include "bridge/task_runner.hpp"

#include <pthread.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

namespace quillamo::bridge {

namespace {

// Joins the threads that have already ended, without waiting for any other.
void join_ended_threads(std::vector<pthread_t>& threads)
{
    std::erase_if(threads,
                  [](pthread_t thread) { return ::pthread_tryjoin_np(thread, nullptr) == 0; });
}

} // namespace

struct task_runner::impl {
    std::mutex mutex;
    std::condition_variable idle;
    std::size_t running = 0;
    // Started and not yet joined; a thread ends after its task is counted
    // finished, once its thread-exit cleanup is done.
    std::vector<pthread_t> threads;

    struct started_task {
        impl* runner;
        std::function<void()> work;
    };

    static void* run(void* data)
    {
        std::unique_ptr<started_task> task(static_cast<started_task*>(data));
        try {
            task->work();
        } catch (...) {
            // A task's failure never ends the process.
        }
        // Release what the task captured (its reply among them) before the
        // runner can count it as finished.
        impl& runner = *task->runner;
        task.reset();
        std::lock_guard lock(runner.mutex);
        --runner.running;
        runner.idle.notify_all();
        return nullptr;
    }
};

task_runner::task_runner() : m_impl(new impl) {}

task_runner::~task_runner()
{
    wait_idle();
    delete m_impl;
}

void task_runner::spawn(std::function<void()> work)
{
    auto task = std::make_unique<impl::started_task>(impl::started_task{m_impl, std::move(work)});
    int err = 0;
    {
        std::lock_guard lock(m_impl->mutex);
        join_ended_threads(m_impl->threads);
        pthread_t thread{};
        err = ::pthread_create(&thread, nullptr, impl::run, task.get());
        if (err == 0) {
            task.release(); // the thread owns it now
            ++m_impl->running;
            m_impl->threads.push_back(thread);
            return;
        }
    }
    // The task, and the reply it holds, is dropped outside the lock.
    throw std::system_error(err, std::generic_category(), "task thread");
}

void task_runner::wait_idle()
{
    for (;;) {
        std::vector<pthread_t> finished;
        {
            std::unique_lock lock(m_impl->mutex);
            m_impl->idle.wait(lock, [this] { return m_impl->running == 0; });
            if (m_impl->threads.empty()) {
                return;
            }
            finished.swap(m_impl->threads);
        }
        // Their tasks are done: only their thread-exit cleanup is left to wait for.
        for (const pthread_t thread : finished) {
            ::pthread_join(thread, nullptr);
        }
    }
}

} // namespace quillamo::bridge
