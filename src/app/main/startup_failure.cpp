/*
 * Ends a failed start-up with its message on standard error. The process leaves through _Exit,
 * which runs no destructors and no exit handlers.
 */
#include "app/main/startup_failure.hpp"

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

namespace quillamo::app_main {

void fail_startup(std::string_view message, std::string_view description)
{
    fmt::print(stderr, "{}: {}\n", message, description);
    std::fflush(stderr);
    std::_Exit(startup_failure_exit_code);
}

void fail_startup(std::string_view message_and_description)
{
    fmt::print(stderr, "{}\n", message_and_description);
    std::fflush(stderr);
    std::_Exit(startup_failure_exit_code);
}

#ifdef QUILLAMO_TEST_SEAMS
bool injected_failure(std::string_view step)
{
    const char* chosen = std::getenv("QUILLAMO_FAIL_STARTUP_STEP");
    // The null check comes first because a string_view cannot be compared with a null pointer.
    return chosen != nullptr && step == chosen;
}
#endif

} // namespace quillamo::app_main
