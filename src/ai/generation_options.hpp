#pragma once

// The options every generation command takes (`models`, `maxRetries`,
// `retryDelayMs`): one type as a command read them, and the command-table
// parameters that read them, in their reading order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ai/attempt_loop.hpp"
#include "bridge/command.hpp"

namespace quillamo::ai {

struct generation_options {
    std::optional<std::vector<std::string>> models; // absent or empty: the kind's defaults
    std::optional<std::uint32_t> max_retries;
    std::optional<std::uint64_t> retry_delay_ms;

    std::vector<std::string> models_or_empty() const
    {
        return models.value_or(std::vector<std::string>{});
    }
    attempt_options attempts() const { return derive_attempt_options(max_retries, retry_delay_ms); }
};

namespace option_params {

inline constexpr bridge::param<std::optional<std::vector<std::string>>> models{"models"};
inline constexpr bridge::param<std::optional<std::uint32_t>> max_retries{"maxRetries"};
inline constexpr bridge::param<std::optional<std::uint64_t>> retry_delay_ms{"retryDelayMs"};

} // namespace option_params

} // namespace quillamo::ai
