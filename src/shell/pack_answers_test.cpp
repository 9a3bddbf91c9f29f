#include "shell/pack_answers.hpp"

#include <condition_variable>
#include <latch>
#include <mutex>
#include <stop_token>
#include <vector>

#include <gtest/gtest.h>

namespace quillamo::shell {
namespace {

content::response with_status(int status)
{
    content::response answer;
    answer.status = status;
    return answer;
}

// A first check under way when the pool goes is asked to stop, and the
// request it was for is never answered, not even as failed; an answer ready
// before the stop is sent.
TEST(PackAnswers, AFirstCheckCutByThePoolsStopIsNeverAnswered)
{
    std::mutex mutex;
    std::vector<int> sent;
    const auto send = [&](content::response answer) {
        std::lock_guard lock(mutex);
        sent.push_back(answer.status);
    };
    const auto wanted = [] { return true; };
    std::latch checking{1};
    {
        work_pool pool(content_threads);
        post_pack_answer(
            pool, [] { return with_status(200); }, wanted, send);
        post_pack_answer(
            pool,
            [&] {
                content::response later;
                later.long_work_key = "long.bin";
                later.long_work = [&](std::stop_token stop) {
                    checking.count_down();
                    std::mutex held;
                    std::condition_variable_any asked;
                    std::unique_lock lock(held);
                    asked.wait(lock, stop, [] { return false; });
                    return with_status(503);
                };
                return later;
            },
            wanted, send);
        checking.wait();
    }
    EXPECT_EQ(sent, std::vector<int>{200});
}

} // namespace
} // namespace quillamo::shell
