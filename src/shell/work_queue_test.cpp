#include "shell/work_queue.hpp"

#include <atomic>
#include <condition_variable>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "shell/work_pool.hpp"

namespace quillamo::shell {
namespace {

// Threads running a queue until it stops.
class running_queue {
public:
    running_queue(std::size_t later_threads, std::size_t long_threads, std::size_t threads)
        : queue(std::make_unique<work_queue>(later_threads, long_threads))
    {
        for (std::size_t i = 0; i < threads; ++i) {
            m_threads.emplace_back([this] { queue->run(); });
        }
    }
    ~running_queue()
    {
        if (queue) {
            stop();
        }
    }
    void stop()
    {
        queue->stop();
        for (auto& thread : m_threads) {
            if (thread.joinable()) {
                thread.join();
            }
        }
    }

    std::unique_ptr<work_queue> queue;

private:
    std::vector<std::thread> m_threads;
};

// Long work of one key, posted while the first is held: the rest wait
// without a thread (long work of another key takes the second long thread),
// and run only once the first has ended. Work of the key posted later runs
// too.
TEST(WorkQueue, LongWorkOfOneKeyWaitsForTheFirstWithoutAThread)
{
    running_queue pool(2, 2, 2);
    std::latch first_started{1};
    std::latch let_go{1};
    std::atomic<bool> first_done = false;
    pool.queue->post_long("entry", [&](std::stop_token) {
        first_started.count_down();
        let_go.wait();
        first_done = true;
    });
    first_started.wait();
    constexpr int waiters = 20;
    std::latch waiters_done{waiters};
    std::atomic<int> ran_before_first = 0;
    for (int i = 0; i < waiters; ++i) {
        pool.queue->post_long("entry", [&](std::stop_token) {
            ran_before_first += first_done ? 0 : 1;
            waiters_done.count_down();
        });
    }
    std::promise<void> other_ran;
    pool.queue->post_long("other", [&](std::stop_token) { other_ran.set_value(); });
    other_ran.get_future().wait();
    EXPECT_FALSE(waiters_done.try_wait());
    let_go.count_down();
    waiters_done.wait();
    EXPECT_EQ(ran_before_first, 0);
    std::promise<void> again;
    pool.queue->post_long("entry", [&](std::stop_token) { again.set_value(); });
    again.get_future().wait();
}

// With both long threads of a pool of four held, short work of either lane
// still runs, and a third long work waits for a long thread.
TEST(WorkQueue, ShortWorkRunsWhileTheLongLaneIsFull)
{
    std::latch let_go{1};
    std::latch two_started{2};
    std::atomic<int> started = 0;
    {
        work_pool pool(4);
        for (const char* key : {"a", "b", "c"}) {
            pool.post_long(key, [&](std::stop_token) {
                ++started;
                two_started.count_down();
                let_go.wait();
            });
        }
        two_started.wait();
        std::promise<void> later_ran;
        std::promise<void> short_ran;
        pool.post_later([&] { later_ran.set_value(); });
        pool.post([&] { short_ran.set_value(); });
        later_ran.get_future().wait();
        short_ran.get_future().wait();
        EXPECT_EQ(started, 2);
        let_go.count_down();
    }
}

// Work still queued when the queue stops, waiting behind long work of its key
// or in a lane, never runs: it goes with the queue, on the thread that ends
// it (the desktop shell's main thread, where its requests are released).
TEST(WorkQueue, WorkLeftAtStopIsDroppedByTheThreadThatEndsTheQueue)
{
    std::mutex mutex;
    std::vector<std::thread::id> dropped_on;
    const auto guard = [&] {
        return std::shared_ptr<void>(nullptr, [&](void*) {
            std::lock_guard lock(mutex);
            dropped_on.push_back(std::this_thread::get_id());
        });
    };
    std::atomic<int> ran = 0;
    running_queue pool(1, 1, 1);
    std::latch first_started{1};
    std::latch let_go{1};
    pool.queue->post_long("entry", [&](std::stop_token) {
        first_started.count_down();
        let_go.wait();
    });
    pool.queue->post_long("entry", [&, held = guard()](std::stop_token) { ++ran; });
    pool.queue->post_long("other", [&, held = guard()](std::stop_token) { ++ran; });
    pool.queue->post_later([&, held = guard()] { ++ran; });
    first_started.wait();
    pool.queue->stop();
    let_go.count_down();
    pool.stop();
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(dropped_on.empty());
    pool.queue.reset();
    EXPECT_EQ(dropped_on, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

// A pool that goes while long work runs asks that work to stop, and its
// end waits only until the work has seen it: a first check under way ends
// between pieces instead of reading its entry through.
TEST(WorkPool, LongWorkUnderWayIsAskedToStopWhenThePoolGoes)
{
    std::latch started{2};
    std::atomic<int> stopped = 0;
    {
        work_pool pool(4);
        for (const char* key : {"a", "b"}) {
            pool.post_long(key, [&](std::stop_token stop) {
                started.count_down();
                std::mutex mutex;
                std::condition_variable_any asked;
                std::unique_lock lock(mutex);
                asked.wait(lock, stop, [] { return false; });
                ++stopped;
            });
        }
        started.wait();
    }
    EXPECT_EQ(stopped, 2);
}

} // namespace
} // namespace quillamo::shell
