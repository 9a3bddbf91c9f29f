#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <string>

namespace quillamo::app_main {

inline constexpr std::size_t context_stack_size = 8 * 1024 * 1024;

// Runs `work` on a new thread with an 8 MiB stack and waits for it to end.
// Fails only when the thread cannot be created.
std::expected<void, std::string> run_on_big_stack(std::function<void()> work);

} // namespace quillamo::app_main
