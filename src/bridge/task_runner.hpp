#pragma once

#include <functional>

namespace quillamo::bridge {

// Runs every task command as a task of its own, with no limit and no queue.
// The destructor waits for running tasks so nothing outlives the state it uses.
class task_runner {
public:
    task_runner();
    ~task_runner();
    task_runner(const task_runner&) = delete;
    task_runner& operator=(const task_runner&) = delete;

    void spawn(std::function<void()> work);
    // Blocks until no task is running (tests and the headless runner).
    void wait_idle();

private:
    struct impl;
    impl* m_impl;
};

} // namespace quillamo::bridge
