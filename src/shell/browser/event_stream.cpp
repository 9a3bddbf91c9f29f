/*
 * Queues messages for each subscriber and hands them out as server-sent event text. A reader calls
 * take(); when nothing is pending it parks, and the next publish() or close() unparks it and calls
 * its wake. All state is guarded by m_mutex, but wakes are made outside it and counted in
 * m_waking, so close_all() can wait for those still under way.
 */
#include "shell/browser/event_stream.hpp"

#include <algorithm>

namespace quillamo::shell::browser {

namespace {

// "data: " and the blank line around each message.
constexpr std::size_t framing_bytes = 8;

} // namespace

std::shared_ptr<event_stream::subscriber> event_stream::subscribe(std::function<void()> wake)
{
    auto who = std::make_shared<subscriber>();
    who->m_wake = std::move(wake);
    std::lock_guard lock(m_mutex);
    // A subscriber that comes after close_all() starts out closed, so its first take() ends the
    // stream.
    who->m_closed = m_closed;
    m_subscribers.push_back(who);
    return who;
}

void event_stream::unsubscribe(const std::shared_ptr<subscriber>& who)
{
    std::lock_guard lock(m_mutex);
    std::erase(m_subscribers, who);
}

// The caller holds m_mutex. Clearing the flag gives each parking at most one wake, and the wake is
// counted here, before the lock is released, so close_all() cannot miss it.
std::function<void()> event_stream::unpark(subscriber& who)
{
    if (!who.m_parked) {
        return {};
    }
    who.m_parked = false;
    if (who.m_wake) {
        ++m_waking;
    }
    return who.m_wake;
}

void event_stream::wake(const std::vector<std::function<void()>>& wakes)
{
    for (const auto& call : wakes) {
        call();
        // Counted down only after the call has returned, so zero means that no claimed wake is
        // still running.
        std::lock_guard lock(m_mutex);
        if (--m_waking == 0) {
            m_all_woken.notify_all();
        }
    }
}

void event_stream::publish(const std::string& message)
{
    std::vector<std::function<void()>> wakes;
    {
        std::lock_guard lock(m_mutex);
        for (auto& who : m_subscribers) {
            if (who->m_closed) {
                continue;
            }
            // The size as take() will write it: "hi" counts 2 + 8 = 10 bytes, the length of "data:
            // hi" and its two line ends.
            const std::size_t framed = message.size() + framing_bytes;
            // Reaching the cap exactly is allowed. Going past it drops everything pending and
            // closes the subscriber, whose next take() gets nullopt rather than a stream with a
            // gap.
            if (who->m_pending_bytes + framed > max_pending_bytes) {
                who->m_closed = true;
                who->m_pending.clear();
                who->m_pending_bytes = 0;
            } else {
                who->m_pending.push_back(message);
                who->m_pending_bytes += framed;
            }
            if (auto wake = unpark(*who)) {
                wakes.push_back(std::move(wake));
            }
        }
    }
    wake(wakes);
}

std::optional<std::string> event_stream::take(subscriber& who, const std::function<void()>& park)
{
    std::lock_guard lock(m_mutex);
    if (who.m_closed) {
        return std::nullopt;
    }
    std::string text;
    text.reserve(who.m_pending_bytes);
    for (const auto& message : who.m_pending) {
        text += "data: " + message + "\n\n";
    }
    who.m_pending.clear();
    who.m_pending_bytes = 0;
    if (text.empty()) {
        // Parking happens under the same lock as the check for messages, so a publish cannot slip
        // in between and leave the reader asleep. For that reason park() must not call back into
        // this stream.
        who.m_parked = true;
        park();
    }
    return text;
}

void event_stream::close(subscriber& who)
{
    std::vector<std::function<void()>> wakes;
    {
        std::lock_guard lock(m_mutex);
        who.m_closed = true;
        if (auto call = unpark(who)) {
            wakes.push_back(std::move(call));
        }
    }
    wake(wakes);
}

void event_stream::close_all()
{
    std::vector<std::shared_ptr<subscriber>> everyone;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        // Copied because close() takes m_mutex itself; the shared pointers keep the subscribers
        // alive meanwhile.
        everyone = m_subscribers;
    }
    for (const auto& who : everyone) {
        close(*who);
    }
    // A wake claimed on another thread (a publish, a peer's hang-up) may not
    // have been made yet: its stream is still parked until it is.
    std::unique_lock lock(m_mutex);
    // Must not be reached from inside a wake, whose own count drops only after it returns.
    m_all_woken.wait(lock, [this] { return m_waking == 0; });
}

} // namespace quillamo::shell::browser
