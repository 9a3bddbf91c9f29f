#include "shell/browser/connection_limits.hpp"

#include <gtest/gtest.h>

namespace quillamo::shell::browser {
namespace {

using fds = std::vector<int>;

// Which connection goes to make room: one waiting for its head before one
// reading its body, the oldest first; never a command the host is answering.
TEST(ConnectionLimits, LetsGoOfWaitingHeadsThenBodiesNeverCommandsBeingAnswered)
{
    connection_limits limits(3, 100);
    EXPECT_EQ(limits.opened(1, 11, "a"), fds{});
    EXPECT_EQ(limits.opened(2, 12, "a"), fds{});
    EXPECT_EQ(limits.opened(3, 13, "a"), fds{});
    limits.head_arrived(1);
    limits.request_arrived(2);
    EXPECT_EQ(limits.opened(4, 14, "a"), fds{13});
    EXPECT_EQ(limits.opened(5, 15, "a"), fds{14});
    limits.head_arrived(5);
    EXPECT_EQ(limits.opened(6, 16, "a"), fds{11});
    // Another peer has room of its own.
    EXPECT_EQ(limits.opened(7, 17, "b"), fds{});
    limits.head_arrived(6);
    limits.head_arrived(7);
    // Only the command being answered is left to peer "a" besides 5 and 6,
    // which read bodies: the older goes.
    EXPECT_EQ(limits.opened(8, 18, "a"), fds{15});
}

// An answer being sent does not count; the connection counts again once it
// waits for its next head. A connection let go never counts again.
TEST(ConnectionLimits, AnswersInProgressDoNotCount)
{
    connection_limits limits(10, 3);
    limits.opened(1, 11, "a");
    limits.opened(2, 12, "a");
    for (const std::uint64_t id : {1, 2}) {
        limits.head_arrived(id);
        limits.request_arrived(id);
        limits.answer_started(id);
    }
    EXPECT_EQ(limits.opened(3, 13, "b"), fds{});
    EXPECT_EQ(limits.opened(4, 14, "c"), fds{});
    limits.answer_sent(1);
    EXPECT_EQ(limits.opened(5, 15, "d"), fds{11}); // 1, 3 and 4 wait for heads
    limits.answer_sent(1);                         // let go: stays out of the count
    limits.closed(3);
    EXPECT_EQ(limits.opened(6, 16, "e"), fds{});
}

} // namespace
} // namespace quillamo::shell::browser
