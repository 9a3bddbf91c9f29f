#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillamo::generation {

// The generation options as a command read them (`models`, `maxRetries`,
// `retryDelayMs`); ai/attempt_loop.hpp says what absent values become.
struct generation_options {
    std::optional<std::vector<std::string>> models;
    std::optional<std::uint32_t> max_retries;
    std::optional<std::uint64_t> retry_delay_ms;
};

} // namespace quillamo::generation
