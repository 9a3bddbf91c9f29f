#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quillamo::shell::browser {

// Fans host events out to the page's open event streams (server-sent events).
class event_stream {
public:
    struct subscriber {
        std::deque<std::string> pending;
        bool closed = false;
    };

    std::shared_ptr<subscriber> subscribe();
    void unsubscribe(const std::shared_ptr<subscriber>& who);
    void publish(const std::string& message);
    // Waits up to `wait` for the next message; nullopt on time-out or close.
    std::optional<std::string> next(subscriber& who, std::chrono::milliseconds wait);
    // Wakes and ends every stream (shutdown).
    void close_all();

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::shared_ptr<subscriber>> m_subscribers;
};

} // namespace quillamo::shell::browser
