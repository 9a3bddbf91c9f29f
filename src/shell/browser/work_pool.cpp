/*
 * Starts the pool's threads on one shared queue, and stops that queue before joining them.
 */
#include "shell/browser/work_pool.hpp"

namespace quillamo::shell::browser {

// With 4 threads, later work may hold 3; a pool of one still allows 1, since a limit of 0 would
// never run it.
work_pool::work_pool(std::size_t threads) : m_queue(threads > 1 ? threads - 1 : 1)
{
    for (std::size_t i = 0; i < threads; ++i) {
        m_threads.emplace_back([this] { m_queue.run(); });
    }
}

work_pool::~work_pool()
{
    m_queue.stop();
    for (auto& thread : m_threads) {
        thread.join();
    }
}

} // namespace quillamo::shell::browser
