/*
 * Runs the request's work as one pool task, which either sends the answer itself or queues the
 * long work that the answer carries.
 */
#include "shell/pack_answers.hpp"

#include <utility>

namespace quillamo::shell {

void post_pack_answer(work_pool& pool, std::function<content::response()> work,
                      std::function<bool()> wanted, std::function<void(content::response)> send)
{
    // The task holds the pool by reference, so the pool must outlive it.
    pool.post_later(
        [&pool, work = std::move(work), wanted = std::move(wanted), send = std::move(send)] {
            if (!wanted()) {
                return;
            }
            auto answer = work();
            if (!answer.long_work) {
                return send(std::move(answer));
            }
            // `wanted` and `send` are copied, because this task may be over before the long work
            // starts.
            pool.post_long(
                std::move(answer.long_work_key),
                [wanted, send, long_work = std::move(answer.long_work)](std::stop_token stop) {
                    if (!wanted()) {
                        return;
                    }
                    auto later = long_work(stop);
                    // Once the pool stops, never sent: the check may have been cut short.
                    if (!stop.stop_requested()) {
                        send(std::move(later));
                    }
                });
        });
}

} // namespace quillamo::shell
