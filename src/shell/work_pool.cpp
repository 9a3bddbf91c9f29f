#include "shell/work_pool.hpp"

namespace quillamo::shell {

namespace {

// `threads` less one, and never fewer than one.
std::size_t all_but_one(std::size_t threads)
{
    return threads > 1 ? threads - 1 : 1;
}

} // namespace

work_pool::work_pool(std::size_t threads)
    : m_queue(all_but_one(threads), all_but_one(all_but_one(threads)))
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

} // namespace quillamo::shell
