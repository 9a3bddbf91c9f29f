#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace quillamo::shell {

// Paces the bodies handed to a web view that takes bytes without pushing
// back: it queues whatever it is given for the page, so a flood of long
// bodies grows that queue by gigabytes and an answer given meanwhile waits
// behind it. A fence is a message sent after the bytes handed so far that
// passes once the page has taken them. Long reads are let through while
// fewer than `budget` bytes are unconfirmed; the rest wait for a fence,
// lowest order first, so the bodies begun first end first. A fence goes out
// after every quarter of the budget let through, without waiting for the
// one before, so a body flows at the page's pace while the budget is far
// smaller than what the page takes in a moment. Short reads never wait.
// One thread only (the main loop's).
class body_pacer {
public:
    using fence = std::function<void(std::function<void()> passed)>;

    explicit body_pacer(std::uint64_t budget) : m_budget(budget) {}

    // Until set, and once stopped, every read goes at once.
    void pace_with(fence send_fence);
    // Lets every waiting read go and paces no more (the page has gone).
    void stop();

    // An order for a body: bodies of lower orders go first.
    std::uint64_t next_order() { return m_orders++; }

    // Runs `go`, which reads `bytes` for the page, now or once a fence has
    // passed; `long_read` says whether it may wait.
    void read(std::uint64_t order, std::uint64_t bytes, bool long_read, std::function<void()> go);

private:
    bool has_room() const { return m_sent - m_taken < m_budget; }
    // Sends a fence once a quarter of the budget has been let through since
    // the last one, so fences are on their way before the reads must wait.
    void fence_if_due();
    void on_fence_passed(std::uint64_t taken);
    void release();

    struct waiting_read {
        std::uint64_t bytes;
        std::function<void()> go;
    };

    std::uint64_t m_budget;
    fence m_fence;
    std::uint64_t m_sent = 0;   // bytes let through
    std::uint64_t m_taken = 0;  // of those, the bytes the page has confirmed
    std::uint64_t m_fenced = 0; // of those, the bytes a fence has gone out after
    std::uint64_t m_orders = 0;
    std::multimap<std::uint64_t, waiting_read> m_waiting;
    // A fence that passes after stop() or the pacer's end does nothing.
    std::shared_ptr<body_pacer*> m_alive = std::make_shared<body_pacer*>(this);
};

} // namespace quillamo::shell
