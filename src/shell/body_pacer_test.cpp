#include "shell/body_pacer.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quillamo::shell {
namespace {

// A pacer whose fences are held until the test lets them pass, and the
// reads it has let go, in order.
struct paced {
    explicit paced(std::uint64_t budget) : pacer(budget)
    {
        pacer.pace_with([this](std::function<void()> passed) { fences.push_back(passed); });
    }
    void read(std::uint64_t order, std::uint64_t bytes, bool long_read, std::string name)
    {
        pacer.read(order, bytes, long_read, [this, name] { gone.push_back(name); });
    }
    void pass_fence(std::size_t index) { fences.at(index)(); }

    body_pacer pacer;
    std::vector<std::function<void()>> fences;
    std::vector<std::string> gone;
};

// Long reads go until the budget is unconfirmed, a fence going out at half
// of it; the rest wait, and go once the fence passes, the bodies begun first
// first. A short read never waits.
TEST(BodyPacer, LongReadsWaitForAFenceOnceTheBudgetIsOutShortOnesNever)
{
    paced page(100);
    page.read(0, 40, true, "a1");
    EXPECT_TRUE(page.fences.empty());
    page.read(0, 40, true, "a2");
    ASSERT_EQ(page.fences.size(), 1U);
    page.read(0, 40, true, "a3"); // 80 unconfirmed: still room
    page.read(2, 40, true, "c1");
    page.read(1, 40, true, "b1");
    page.read(9, 40, false, "short");
    EXPECT_EQ(page.gone, (std::vector<std::string>{"a1", "a2", "a3", "short"}));

    // The fence confirms the 80 bytes before it, so 20 are free again: b1
    // (begun before c1) goes, and a fence follows the 120 unconfirmed.
    page.pass_fence(0);
    EXPECT_EQ(page.gone, (std::vector<std::string>{"a1", "a2", "a3", "short", "b1"}));
    ASSERT_EQ(page.fences.size(), 2U);
    // A read of the first body goes before c1, which waited longer.
    page.read(0, 40, true, "a4");
    page.pass_fence(1);
    EXPECT_EQ(page.gone, (std::vector<std::string>{"a1", "a2", "a3", "short", "b1", "a4", "c1"}));
}

// Stopped, the pacer lets every waiting read go at once and paces no more;
// a fence that passes afterwards changes nothing.
TEST(BodyPacer, StopLetsEveryWaitingReadGo)
{
    paced page(10);
    page.read(0, 10, true, "a1");
    page.read(1, 10, true, "b1");
    page.read(2, 10, true, "c1");
    EXPECT_EQ(page.gone, (std::vector<std::string>{"a1"}));
    page.pacer.stop();
    EXPECT_EQ(page.gone, (std::vector<std::string>{"a1", "b1", "c1"}));
    page.pass_fence(0);
    page.read(3, 50, true, "d1");
    EXPECT_EQ(page.gone.back(), "d1");
    EXPECT_EQ(page.fences.size(), 1U);
}

// Without a fence (no page yet) nothing waits.
TEST(BodyPacer, WithoutAFenceNothingWaits)
{
    body_pacer pacer(10);
    int gone = 0;
    for (int i = 0; i < 5; ++i) {
        pacer.read(0, 10, true, [&] { ++gone; });
    }
    EXPECT_EQ(gone, 5);
}

} // namespace
} // namespace quillamo::shell
