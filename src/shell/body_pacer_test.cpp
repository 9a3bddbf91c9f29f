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

// Long reads go until the budget is unconfirmed, a fence going out after
// every quarter of it; the rest wait, and go as the fences pass, the bodies
// begun first first. A short read never waits.
TEST(BodyPacer, LongReadsWaitForAFenceOnceTheBudgetIsOutShortOnesNever)
{
    paced page(100);
    page.read(0, 20, true, "a1");
    EXPECT_TRUE(page.fences.empty());
    page.read(0, 40, true, "a2"); // 60 let through: a fence confirms them
    ASSERT_EQ(page.fences.size(), 1U);
    page.read(0, 40, true, "a3"); // 100: another, without waiting for the first
    ASSERT_EQ(page.fences.size(), 2U);
    page.read(2, 40, true, "c1");
    page.read(1, 40, true, "b1");
    page.read(9, 40, false, "short");
    EXPECT_EQ(page.gone, (std::vector<std::string>{"a1", "a2", "a3", "short"}));

    // The first fence confirms the 60 bytes before it: with 80 unconfirmed,
    // b1 (begun before c1) goes, and a fence follows it.
    page.pass_fence(0);
    EXPECT_EQ(page.gone, (std::vector<std::string>{"a1", "a2", "a3", "short", "b1"}));
    ASSERT_EQ(page.fences.size(), 4U);
    // A read of the first body goes before c1, which waited longer.
    page.read(0, 40, true, "a4");
    page.pass_fence(1);
    EXPECT_EQ(page.gone, (std::vector<std::string>{"a1", "a2", "a3", "short", "b1", "a4"}));
    page.pass_fence(2);
    EXPECT_EQ(page.gone.back(), "c1");
}

// Whatever the reads waiting, a fence is out to let them go: a page that
// confirms its oldest fence only once nothing else can go sees every read go.
TEST(BodyPacer, AFenceIsOutWhileReadsWait)
{
    const std::vector<std::vector<std::uint64_t>> cases{{60, 60, 60, 60, 60},
                                                        {1, 99, 1, 99},
                                                        {100, 100, 100},
                                                        {250, 10, 10, 250},
                                                        {30, 30, 30, 30, 30, 30, 30, 30}};
    for (const auto& sizes : cases) {
        paced page(100);
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            page.read(i, sizes[i], true, std::to_string(i));
        }
        for (std::size_t passed = 0; page.gone.size() < sizes.size(); ++passed) {
            ASSERT_LT(passed, page.fences.size())
                << sizes.size() - page.gone.size() << " reads wait with no fence out";
            page.pass_fence(passed);
        }
    }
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
