/*
 * Lets long reads through while the bytes sent but not confirmed stay under the budget, and parks
 * the others by order. Each fence carries the value m_sent had when it went out; its passing
 * raises m_taken to that value and drains parked reads. Short reads skip the wait but still add to
 * m_sent.
 */
#include "shell/body_pacer.hpp"

#include <algorithm>
#include <utility>

namespace quillamo::shell {

void body_pacer::pace_with(fence send_fence)
{
    m_fence = std::move(send_fence);
}

void body_pacer::stop()
{
    m_fence = nullptr;
    // A new token expires the weak pointers held by fences already sent.
    m_alive = std::make_shared<body_pacer*>(this);
    release();
}

void body_pacer::read(std::uint64_t order, std::uint64_t bytes, bool long_read,
                      std::function<void()> go)
{
    if (long_read && m_fence && (!m_waiting.empty() || !has_room())) {
        m_waiting.emplace(order, waiting_read{bytes, std::move(go)});
        fence_if_due();
        return;
    }
    m_sent += bytes;
    fence_if_due();
    go();
}

void body_pacer::fence_if_due()
{
    // With a budget of 100, 20 unfenced bytes give 80 and send nothing; 60 give 240 and send a
    // fence.
    if (!m_fence || (m_sent - m_fenced) * 4 < m_budget) {
        return;
    }
    m_fenced = m_sent;
    m_fence([alive = std::weak_ptr(m_alive), taken = m_sent] {
        if (auto self = alive.lock()) {
            (*self)->on_fence_passed(taken);
        }
    });
}

void body_pacer::on_fence_passed(std::uint64_t taken)
{
    // Fences pass in the order they were sent; an earlier one confirms less.
    m_taken = std::max(m_taken, taken);
    release();
}

void body_pacer::release()
{
    while (!m_waiting.empty() && (!m_fence || has_room())) {
        auto next = std::move(m_waiting.begin()->second);
        m_waiting.erase(m_waiting.begin());
        m_sent += next.bytes;
        next.go();
    }
    fence_if_due();
}

} // namespace quillamo::shell
