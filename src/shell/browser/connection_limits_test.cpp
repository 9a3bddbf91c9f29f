#include "shell/browser/connection_limits.hpp"

#include <gtest/gtest.h>

namespace quillamo::shell::browser {
namespace {

using ids = std::vector<std::uint64_t>;

// Which connection goes to make room: the oldest waiting for its head, then
// the answer that moved least recently, then the oldest request waiting for
// its answer, then the oldest reading its body.
TEST(ConnectionLimits, LetsGoOfHeadsThenStalledAnswersThenWaitingRequestsThenBodies)
{
    connection_limits limits(5, 100);
    for (const std::uint64_t id : {1, 2, 3, 4, 5}) {
        EXPECT_EQ(limits.opened(id, "a"), ids{});
    }
    for (const std::uint64_t id : {1, 2, 3, 4}) {
        limits.head_arrived(id); // 1 reads its body
    }
    for (const std::uint64_t id : {2, 3, 4}) {
        limits.request_arrived(id); // 2 waits for its answer
    }
    limits.answer_started(3);
    limits.answer_started(4);
    limits.answer_moved(3); // 4 has not moved since
    EXPECT_EQ(limits.opened(6, "a"), ids{5});
    // Another peer has room of its own.
    EXPECT_EQ(limits.opened(7, "b"), ids{});
    // Each time the newest of peer "a" has its head and reads a body.
    const struct {
        std::uint64_t reading, opened;
        ids let_go;
    } next[] = {{6, 8, {4}}, {8, 9, {3}}, {9, 10, {2}}, {10, 11, {1}}};
    for (const auto& step : next) {
        limits.head_arrived(step.reading);
        EXPECT_EQ(limits.opened(step.opened, "a"), step.let_go) << step.opened;
    }
}

// A connection that carried the run's token is the page's: whether idle,
// waiting for the host or sending an answer its peer does not take, it stays.
TEST(ConnectionLimits, ThePagesConnectionsAreNeverLetGo)
{
    connection_limits limits(3, 100);
    for (const std::uint64_t id : {1, 2, 3}) {
        limits.opened(id, "a");
        limits.head_arrived(id);
        limits.from_page(id);
    }
    limits.request_arrived(2);
    limits.request_arrived(3);
    limits.answer_started(3);
    limits.answer_sent(1); // idle between requests
    EXPECT_EQ(limits.opened(4, "a"), ids{});
    EXPECT_EQ(limits.opened(5, "a"), ids{4});
}

// Answers count until they are sent; an event stream does not, and a
// connection let go never counts again.
TEST(ConnectionLimits, EventStreamsAndConnectionsLetGoDoNotCount)
{
    connection_limits limits(10, 3);
    limits.opened(1, "a");
    limits.opened(2, "a");
    for (const std::uint64_t id : {1, 2}) {
        limits.head_arrived(id);
        limits.request_arrived(id);
    }
    limits.answer_started(1);
    limits.events_started(2);
    EXPECT_EQ(limits.opened(3, "b"), ids{});
    EXPECT_EQ(limits.opened(4, "c"), ids{}); // 1, 3 and 4 count: the stream does not
    EXPECT_EQ(limits.opened(5, "d"), ids{3});
    limits.answer_sent(1);
    EXPECT_EQ(limits.opened(6, "e"), ids{1});
    limits.answer_sent(1); // let go: stays out of the count
    limits.closed(4);
    EXPECT_EQ(limits.opened(7, "f"), ids{});
}

} // namespace
} // namespace quillamo::shell::browser
