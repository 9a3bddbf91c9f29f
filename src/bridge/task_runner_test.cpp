// The task runner: a program that waits for it ends no sooner than every
// task's thread, thread-exit cleanup included; ended threads are reclaimed.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "bridge/task_runner.hpp"

namespace quillamo::bridge {
namespace {

using namespace std::chrono_literals;

// Per-thread state whose cleanup at thread exit takes a while, as a crypto
// library's does; counts the threads whose cleanup has finished.
struct slow_thread_exit {
    // Shared, so that a cleanup running late still counts into live memory.
    std::shared_ptr<std::atomic<int>> ended;
    ~slow_thread_exit()
    {
        // Widens the window in which a runner that waits only for the task
        // bodies would already have returned.
        std::this_thread::sleep_for(50ms);
        if (ended) {
            ended->fetch_add(1);
        }
    }
};

void mark_thread_exit(std::shared_ptr<std::atomic<int>> ended)
{
    thread_local slow_thread_exit state;
    state.ended = std::move(ended);
}

TEST(task_runner_test, WaitingEndsOnlyAfterEveryTaskThreadsCleanup)
{
    constexpr int tasks = 4;
    enum class wait_by { wait_idle, destructor };
    for (const wait_by how : {wait_by::wait_idle, wait_by::destructor}) {
        SCOPED_TRACE(how == wait_by::wait_idle ? "wait_idle" : "destructor");
        auto ended = std::make_shared<std::atomic<int>>(0);
        std::optional<task_runner> runner(std::in_place);
        for (int i = 0; i < tasks; ++i) {
            runner->spawn([ended] { mark_thread_exit(ended); });
        }
        if (how == wait_by::wait_idle) {
            runner->wait_idle();
        } else {
            runner.reset();
        }
        EXPECT_EQ(ended->load(), tasks);
    }
}

TEST(task_runner_test, ATaskStartedByATaskIsWaitedForToo)
{
    auto ended = std::make_shared<std::atomic<int>>(0);
    task_runner runner;
    runner.spawn([&runner, ended] {
        mark_thread_exit(ended);
        runner.spawn([ended] { mark_thread_exit(ended); });
    });
    runner.wait_idle();
    EXPECT_EQ(ended->load(), 2);
}

// Lines of /proc/self/maps: each thread that ended unjoined keeps its stack
// and guard page mapped.
std::size_t mapping_count()
{
    std::ifstream maps("/proc/self/maps");
    std::size_t lines = 0;
    for (std::string line; std::getline(maps, line);) {
        ++lines;
    }
    return lines;
}

TEST(task_runner_test, EndedThreadsAreReclaimedWhileTheRunnerLives)
{
    constexpr int tasks = 200;
    task_runner runner;
    const std::size_t before = mapping_count();
    for (int i = 0; i < tasks; ++i) {
        auto done = std::make_shared<std::promise<void>>();
        auto finished = done->get_future();
        runner.spawn([done] { done->set_value(); });
        finished.wait();
    }
    const std::size_t after = mapping_count();
    std::printf("mappings before %zu, after %d tasks one after another %zu\n", before, tasks,
                after);
    // Unreclaimed, the stacks alone would add two mappings a task.
    EXPECT_LT(after, before + tasks / 4);
}

} // namespace
} // namespace quillamo::bridge
