#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "shell/work_queue.hpp"

namespace quillamo::shell {

// A fixed set of threads for short blocking work (file reads, decompression),
// so a transport's loop never blocks on it and a burst cannot spawn threads
// without bound. The destructor stops (long work under way is asked to end
// early), joins, then drops the work not yet started on its own thread.
class work_pool {
public:
    explicit work_pool(std::size_t threads);
    ~work_pool();
    work_pool(const work_pool&) = delete;
    work_pool& operator=(const work_pool&) = delete;

    void post(std::function<void()> work) { m_queue.post(std::move(work)); }
    // Taken after post()'s work, and with post_long()'s on every thread but
    // one at most, so one stays for post()'s whatever this costs (a pool of
    // one thread excepted).
    void post_later(std::function<void()> work) { m_queue.post_later(std::move(work)); }
    // Like post_later(), on one thread fewer still, so one of those stays for
    // post_later()'s however long this takes (a pool of two threads or fewer
    // excepted). Work of one key runs one at a time, waiting without a thread
    // (work_queue::post_long); its stop token is asked once the pool stops.
    void post_long(std::string key, work_queue::long_task work)
    {
        m_queue.post_long(std::move(key), std::move(work));
    }

private:
    work_queue m_queue;
    std::vector<std::thread> m_threads;
};

} // namespace quillamo::shell
