/*
 * Runs a callable to its end on a POSIX thread, whose attributes, unlike std::thread, can set the
 * stack size.
 */
#include "app/main/big_stack_thread.hpp"

#include <pthread.h>

#include "app/main/startup_failure.hpp"

namespace quillamo::app_main {

namespace {

void* run(void* data)
{
    (*static_cast<std::function<void()>*>(data))();
    return nullptr;
}

} // namespace

std::expected<void, std::string> run_on_big_stack(std::function<void()> work)
{
    const std::string failure = "unable to create thread with 8MiB stack";
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) {
        return std::unexpected(failure);
    }
    pthread_t thread;
    // The chain stops at the first failure, so `thread` is set only when `created` is true.
    // Passing `&work` is sound because the join below keeps this frame alive until the thread
    // ends.
    const bool created = !injected_failure("context-thread") &&
                         pthread_attr_setstacksize(&attr, context_stack_size) == 0 &&
                         pthread_create(&thread, &attr, run, &work) == 0;
    pthread_attr_destroy(&attr);
    if (!created) {
        return std::unexpected(failure);
    }
    pthread_join(thread, nullptr);
    return {};
}

} // namespace quillamo::app_main
