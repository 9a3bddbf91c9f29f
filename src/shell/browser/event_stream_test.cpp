#include "shell/browser/event_stream.hpp"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace quillamo::shell::browser {
namespace {

// Shutdown stops the HTTP library, which must find no stream parked: a wake
// already claimed on another thread (here a peer's hang-up) has to be made
// before close_all() returns, even while close_all() wakes the others.
TEST(EventStream, CloseAllReturnsOnlyOnceAWakeClaimedElsewhereIsMade)
{
    event_stream events;
    std::atomic<bool> hangup_wake_started = false;
    std::atomic<bool> others_woken = false;
    std::atomic<bool> close_all_returned = false;
    std::atomic<bool> returned_during_wake = false;
    const auto hung_up = events.subscribe([&] {
        hangup_wake_started = true;
        while (!others_woken) {
            std::this_thread::yield();
        }
        // close_all() has woken the others; it may not return yet.
        for (int i = 0; i < 10'000 && !close_all_returned; ++i) {
            std::this_thread::yield();
        }
        returned_during_wake = close_all_returned.load();
    });
    const auto other = events.subscribe([&] { others_woken = true; });
    const auto park = [] {};
    ASSERT_EQ(events.take(*hung_up, park), "");
    ASSERT_EQ(events.take(*other, park), "");

    std::thread hangup([&] { events.close(*hung_up); });
    while (!hangup_wake_started) {
        std::this_thread::yield();
    }
    events.close_all();
    close_all_returned = true;
    hangup.join();

    EXPECT_TRUE(others_woken);
    EXPECT_FALSE(returned_during_wake);
    EXPECT_EQ(events.take(*other, park), std::nullopt);
}

} // namespace
} // namespace quillamo::shell::browser
