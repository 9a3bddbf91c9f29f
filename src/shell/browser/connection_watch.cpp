/*
 * Runs one thread that sleeps in epoll_wait until the nearest request deadline, a peer's hang-up
 * or a wake-up through an eventfd. The public methods edit the two maps under m_mutex and wake the
 * thread only when a deadline comes before its next look. Each round shuts down late sockets,
 * collects the hang-ups under the lock and reports them after releasing it.
 */
#include "shell/browser/connection_watch.hpp"

#include <array>
#include <vector>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillamo::shell::browser {

namespace {

// Marks the wake-up descriptor in epoll events; connection ids start at 1.
constexpr std::uint64_t wake_key = 0;

} // namespace

connection_watch::connection_watch(std::chrono::milliseconds head_deadline,
                                   std::chrono::milliseconds body_deadline)
    : m_head_deadline(head_deadline), m_body_deadline(body_deadline),
      m_epoll(::epoll_create1(EPOLL_CLOEXEC)), m_wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = wake_key;
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &event);
    // Started last, once both descriptors exist and the wake-up one is registered, because run()
    // uses them at once.
    m_thread = std::thread([this] { run(); });
}

connection_watch::~connection_watch()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // The flag is set before the wake, so the round this starts sees it and returns; join() then
    // makes it sound to close the descriptors the thread was using.
    wake();
    m_thread.join();
    ::close(m_wake);
    ::close(m_epoll);
}

void connection_watch::wake()
{
    const std::uint64_t one = 1;
    // Adds to the eventfd's counter, so several wakes before the thread looks merge into one.
    [[maybe_unused]] const auto written = ::write(m_wake, &one, sizeof one);
}

void connection_watch::wake_for(clock::time_point deadline)
{
    // If the next look is in 2 seconds, a deadline in 10 needs no wake: that look computes the
    // following one from the whole map. No next look means the thread sleeps without a time limit
    // and must be woken.
    if (!m_next_look || deadline < *m_next_look) {
        m_next_look = deadline;
        wake();
    }
}

void connection_watch::expect_head(std::uint64_t id, int fd)
{
    std::lock_guard lock(m_mutex);
    const auto deadline = clock::now() + m_head_deadline;
    m_requests.insert_or_assign(id, pending_request{fd, deadline});
    wake_for(deadline);
}

void connection_watch::expect_body(std::uint64_t id)
{
    std::lock_guard lock(m_mutex);
    if (const auto found = m_requests.find(id); found != m_requests.end()) {
        // Replaces the head's deadline. An id whose request was already ended or has arrived is
        // not found and gets no new one.
        found->second.deadline = clock::now() + m_body_deadline;
        wake_for(found->second.deadline);
    }
}

void connection_watch::request_arrived(std::uint64_t id)
{
    std::lock_guard lock(m_mutex);
    m_requests.erase(id);
}

void connection_watch::forget(std::uint64_t id)
{
    std::lock_guard lock(m_mutex);
    m_requests.erase(id);
    // The descriptor must leave epoll while it is still open, since its number may be reused once
    // the socket is closed.
    if (const auto found = m_hangups.find(id); found != m_hangups.end()) {
        ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, found->second.fd, nullptr);
        m_hangups.erase(found);
    }
}

void connection_watch::watch_hangup(std::uint64_t id, int fd, std::function<void()> on_hangup)
{
    std::lock_guard lock(m_mutex);
    epoll_event event{};
    event.events = EPOLLRDHUP;
    // The id rather than a pointer travels with the event, so an event for a removed watch merely
    // finds nothing.
    event.data.u64 = id;
    if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event) == 0) {
        m_hangups.insert_or_assign(id, hangup_watch{fd, std::move(on_hangup)});
    }
}

void connection_watch::unwatch_hangup(std::uint64_t id)
{
    std::lock_guard lock(m_mutex);
    if (const auto found = m_hangups.find(id); found != m_hangups.end()) {
        ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, found->second.fd, nullptr);
        m_hangups.erase(found);
    }
}

std::optional<connection_watch::clock::time_point> connection_watch::end_late_requests()
{
    const auto now = clock::now();
    std::optional<clock::time_point> next;
    std::lock_guard lock(m_mutex);
    for (auto it = m_requests.begin(); it != m_requests.end();) {
        if (it->second.deadline <= now) {
            // The loop still owns the socket (forget() has not run): it reads
            // the end of the stream and closes the connection itself.
            ::shutdown(it->second.fd, SHUT_RDWR);
            it = m_requests.erase(it);
            continue;
        }
        if (!next || it->second.deadline < *next) {
            next = it->second.deadline;
        }
        ++it;
    }
    // Set under the lock before the thread sleeps: an earlier deadline added in between writes to
    // the eventfd, and epoll_wait then returns at once.
    m_next_look = next;
    return next;
}

void connection_watch::run()
{
    std::array<epoll_event, 64> events{};
    while (true) {
        int timeout_ms = -1;
        if (const auto next = end_late_requests()) {
            // Rounded up: with 0.4 ms left, rounding down would give 0 and spin until the
            // deadline.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*next - clock::now()).count();
            // A deadline that has just passed must become 0, because a negative timeout would wait
            // without limit.
            timeout_ms = static_cast<int>(std::max<long long>(left, 0));
        }
        const int ready =
            ::epoll_wait(m_epoll, events.data(), static_cast<int>(events.size()), timeout_ms);
        std::vector<std::function<void()>> hung_up;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) {
                return;
            }
            // A failed or interrupted wait gives -1, which skips this loop and starts another
            // round.
            for (int i = 0; i < ready; ++i) {
                const auto key = events[static_cast<std::size_t>(i)].data.u64;
                if (key == wake_key) {
                    std::uint64_t count = 0;
                    // Resets the counter to zero; otherwise the descriptor would stay readable and
                    // every later wait would return at once.
                    [[maybe_unused]] const auto read = ::read(m_wake, &count, sizeof count);
                    continue;
                }
                // The watch may have been removed between epoll_wait and taking the lock.
                const auto found = m_hangups.find(key);
                if (found == m_hangups.end()) {
                    continue;
                }
                ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, found->second.fd, nullptr);
                hung_up.push_back(std::move(found->second.on_hangup));
                m_hangups.erase(found);
            }
        }
        // Run without the lock, so a report may call back into the watch.
        for (auto& report : hung_up) {
            report();
        }
    }
}

} // namespace quillamo::shell::browser
