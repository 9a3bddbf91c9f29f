#include "shell/browser/event_stream.hpp"

#include <algorithm>

namespace quillamo::shell::browser {

std::shared_ptr<event_stream::subscriber> event_stream::subscribe()
{
    auto who = std::make_shared<subscriber>();
    std::lock_guard lock(m_mutex);
    m_subscribers.push_back(who);
    return who;
}

void event_stream::unsubscribe(const std::shared_ptr<subscriber>& who)
{
    std::lock_guard lock(m_mutex);
    std::erase(m_subscribers, who);
}

void event_stream::publish(const std::string& message)
{
    {
        std::lock_guard lock(m_mutex);
        for (auto& who : m_subscribers) {
            who->pending.push_back(message);
        }
    }
    m_wake.notify_all();
}

std::optional<std::string> event_stream::next(subscriber& who, std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, wait, [&] { return who.closed || !who.pending.empty(); });
    if (who.closed || who.pending.empty()) {
        return std::nullopt;
    }
    std::string message = std::move(who.pending.front());
    who.pending.pop_front();
    return message;
}

void event_stream::close_all()
{
    {
        std::lock_guard lock(m_mutex);
        for (auto& who : m_subscribers) {
            who->closed = true;
        }
    }
    m_wake.notify_all();
}

} // namespace quillamo::shell::browser
