#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <stop_token>
#include <string>
#include <unordered_map>

namespace quillamo::shell {

// Work run by the threads that call run(): the main thread in --serve mode,
// where no GUI loop exists, and the transport's pool for blocking work.
// Work posted with post_later() or post_long() waits while work posted with
// post() does, and the two together run on at most `later_threads` threads
// at once: the others stay free for post()'s, however long the later work
// takes. Long work runs on at most `long_threads` of those, so the rest stay
// free for post_later()'s; it goes before post_later()'s when it has room.
// Long work posted under a key while work of that key is queued or running
// waits behind it without taking a thread, then runs on that thread: the
// requests for one pack entry share its first check. Long work is handed the
// queue's stop token, asked once the queue stops, so that work under way can
// end early instead of holding up the threads' end.
class work_queue {
public:
    work_queue() = default;
    work_queue(std::size_t later_threads, std::size_t long_threads)
        : m_later_threads(later_threads), m_long_threads(long_threads)
    {
    }

    using long_task = std::function<void(std::stop_token stop)>;

    void post(std::function<void()> work);
    void post_later(std::function<void()> work);
    void post_long(std::string key, long_task work);
    // Runs posted work on the calling thread until stop().
    void run();
    void stop();

private:
    using lane = std::deque<std::function<void()>>;
    void push(lane& to, std::function<void()> work);
    // The lane whose front runs next on a free thread, or none.
    lane* next_lane();
    using keyed_lane = std::deque<long_task>;
    // Runs `work`, then the work `waiting` under `key` meanwhile, until none
    // is left or the queue stops (what is left then goes with the queue).
    void run_keyed(const std::string& key, keyed_lane& waiting, long_task work);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    lane m_work;
    lane m_later;
    lane m_long;
    // Keys of long work queued or running, with the work waiting behind it.
    std::unordered_map<std::string, keyed_lane> m_keyed;
    std::size_t m_later_threads = std::numeric_limits<std::size_t>::max();
    std::size_t m_long_threads = std::numeric_limits<std::size_t>::max();
    std::size_t m_later_running = 0; // post_later()'s and post_long()'s
    std::size_t m_long_running = 0;
    bool m_stopped = false;
    std::stop_source m_stop;
};

} // namespace quillamo::shell
