#pragma once

#include <functional>

namespace quillamo::bridge {

// Runs every task command as a task of its own, on a thread of its own, with
// no limit and no queue. The threads are joined, never detached: one that has
// ended is joined without waiting when the next task starts, and wait_idle
// and the destructor wait for the others.
class task_runner {
public:
    task_runner();
    // Waits as wait_idle does, so nothing outlives the state the tasks use.
    ~task_runner();
    task_runner(const task_runner&) = delete;
    task_runner& operator=(const task_runner&) = delete;

    // Starts `work` on a new thread; throws std::system_error when the system
    // has none to give (`work` is then dropped, its captures released).
    void spawn(std::function<void()> work);
    // Blocks until no task is running and every task's thread has ended, its
    // thread-exit cleanup (the libraries' per-thread state) included, so that
    // the program's exit handlers never run beside it. Called by the runner's
    // owner (tests, the headless runner, the destructor).
    void wait_idle();

private:
    struct impl;
    impl* m_impl;
};

} // namespace quillamo::bridge
