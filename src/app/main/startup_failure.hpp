#pragma once

#include <string_view>

namespace quillamo::app_main {

// The exit code of a start-up that stopped on a failed step.
inline constexpr int startup_failure_exit_code = 101;

// Writes "message: description" to standard error and exits with 101.
[[noreturn]] void fail_startup(std::string_view message, std::string_view description);
// For errors that already carry their description.
[[noreturn]] void fail_startup(std::string_view message_and_description);

// Step messages of the start-up sequence.
inline constexpr std::string_view context_failure = "Tạo application context thất bại";
inline constexpr std::string_view application_failure = "Chạy ứng dụng thất bại";

// Test seam: true when QUILLAMO_FAIL_STARTUP_STEP names `step` ("http-client",
// "download-client", "context-thread", "context", "application"), so tests
// can see each failure path end the process the way a real failure would.
// Release builds never fail on purpose.
#ifdef QUILLAMO_TEST_SEAMS
bool injected_failure(std::string_view step);
#else
constexpr bool injected_failure(std::string_view /*step*/)
{
    return false;
}
#endif

} // namespace quillamo::app_main
