#pragma once

#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

#include "shell/browser/work_queue.hpp"

namespace quillamo::shell::browser {

// A fixed set of threads for short blocking work (file reads, decompression),
// so the HTTP loop never blocks on it and a burst cannot spawn threads
// without bound. The destructor drops work not yet started and joins.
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
    // excepted).
    void post_long(std::function<void()> work) { m_queue.post_long(std::move(work)); }

private:
    work_queue m_queue;
    std::vector<std::thread> m_threads;
};

} // namespace quillamo::shell::browser
