#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quillamo::shell::browser {

// Fans host events out to the page's open event streams (server-sent events).
// A stream that has nothing to send parks instead of holding a thread: the
// next message or close() calls the wake function it subscribed with.
class event_stream {
public:
    // A stream whose reader lets this much stream text wait unsent ends
    // instead of queueing more: a stalled reader costs bounded memory.
    static constexpr std::size_t max_pending_bytes = 8 * 1024 * 1024;

    class subscriber {
        friend class event_stream;
        std::function<void()> m_wake;
        std::deque<std::string> m_pending;
        std::size_t m_pending_bytes = 0;
        bool m_parked = false;
        bool m_closed = false;
    };

    // `wake` is called from any thread, once per parking.
    std::shared_ptr<subscriber> subscribe(std::function<void()> wake);
    void unsubscribe(const std::shared_ptr<subscriber>& who);
    void publish(const std::string& message);
    // The stream text ready for `who` ("data: ...\n\n" per message); nullopt
    // once it is closed (by its peer, by shutdown, or because more than
    // max_pending_bytes waited for it). Empty when nothing is ready: `park` has then run
    // under the lock, so no message can slip past it.
    std::optional<std::string> take(subscriber& who, const std::function<void()>& park);
    // Ends one stream (its peer left), or every stream now and later
    // (shutdown). close_all() returns once every parked stream has been woken,
    // wakes made on other threads included.
    void close(subscriber& who);
    void close_all();

private:
    // Clears `who`'s parking and answers the wake call to make outside the lock.
    std::function<void()> unpark(subscriber& who);
    // Makes wakes answered by unpark(), outside the lock.
    void wake(const std::vector<std::function<void()>>& wakes);

    std::mutex m_mutex;
    std::vector<std::shared_ptr<subscriber>> m_subscribers;
    bool m_closed = false;
    std::size_t m_waking = 0; // wakes answered by unpark() and not yet made
    std::condition_variable m_all_woken;
};

} // namespace quillamo::shell::browser
