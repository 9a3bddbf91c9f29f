#pragma once

// The attempt loop and the model fall-back that every generation kind runs:
// per model up to `max_attempts` attempts (exchange, walk, answer check) with
// a fixed wait between them, models tried in order until one succeeds, every
// step a studio-log line. The kinds differ only in what they hand in here.

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/app_handle.hpp"

namespace quillamo::ai {

// Waits between attempts. Tests inject one that records instead of waiting.
using sleeper = std::function<void(std::chrono::milliseconds)>;
sleeper thread_sleeper();

// Where the loops write their lines (studio log) and how they wait.
struct loop_context {
    app_handle& app;
    sleeper sleep;
};

// The generation options as the commands derive them: `maxRetries` absent
// gives 4 attempts and 0 counts as 1; `retryDelayMs` absent gives 4000.
struct attempt_options {
    std::uint32_t max_attempts = 4;
    std::uint64_t retry_delay_ms = 4000;
};
attempt_options derive_attempt_options(std::optional<std::uint32_t> max_retries,
                                       std::optional<std::uint64_t> retry_delay_ms);

// `models` when it has an entry (unchanged: order and duplicates kept), else `defaults`.
std::vector<std::string> models_or_default(std::span<const std::string> models,
                                           std::span<const std::string_view> defaults);

// "{label} [model: {model}]"
std::string model_label(std::string_view label, std::string_view model);

// One failed attempt. `from_check`: the kind's answer check rejected what the
// walk found (not the exchange or the walk itself).
struct attempt_failure {
    std::string message;
    bool from_check = false;
};
template <class T> using attempt_outcome = std::expected<T, attempt_failure>;

// The final failure of a loop. `from_check`: the last attempt of the last
// model failed in the answer check (a post-success failure is not one).
struct generation_failure {
    std::string message;
    bool from_check = false;
};

// What a kind hands to the fall-back.
template <class T> struct generation_kind {
    // Prepares one model (its request body is built once here) and answers
    // the attempt to repeat: exchange, walk and answer check.
    std::function<std::function<attempt_outcome<T>()>(const std::string& model)> for_model;
    // Optional: runs once after a model's attempts succeeded, outside the
    // attempt loop; a failure fails that model at once (no further attempt).
    std::function<std::expected<T, std::string>(T&&)> after_success;
    // Optional: told each model's outcome before the hand-over line.
    std::function<void(const std::string& model, bool success)> on_model_outcome;
    // Whether a successful attempt writes the "{}: thành công" line.
    bool success_line = true;
};

namespace detail {

using erased_attempt = std::function<std::expected<void, attempt_failure>()>;

struct erased_kind {
    std::function<erased_attempt(const std::string& model)> for_model;
    std::function<std::expected<void, std::string>()> after_success;
    std::function<void(const std::string& model, bool success)> on_model_outcome;
    bool success_line = true;
};

std::expected<void, generation_failure>
run_attempts(loop_context& ctx, std::string_view model_label, std::uint32_t max_attempts,
             std::uint64_t retry_delay_ms, const erased_attempt& attempt, bool success_line);

std::expected<void, generation_failure> run_fallback(loop_context& ctx, std::string_view label,
                                                     std::span<const std::string> models,
                                                     const attempt_options& options,
                                                     const erased_kind& kind);

} // namespace detail

// One model's attempts: answers the first result that passed, or
// "{model_label}: thất bại sau {n} lần thử. Lỗi cuối: {last error}" (not logged).
template <class T>
std::expected<T, generation_failure> generate_content_with_retry(
    loop_context& ctx, std::string_view model_label, const attempt_options& options,
    const std::function<attempt_outcome<T>()>& attempt, bool success_line = true)
{
    std::optional<T> result;
    auto ran = detail::run_attempts(
        ctx, model_label, options.max_attempts, options.retry_delay_ms,
        [&]() -> std::expected<void, attempt_failure> {
            auto one = attempt();
            if (!one) {
                return std::unexpected(std::move(one.error()));
            }
            result = std::move(*one);
            return {};
        },
        success_line);
    if (!ran) {
        return std::unexpected(std::move(ran.error()));
    }
    return std::move(*result);
}

// The model fall-back over `models` (already resolved: not empty in practice):
// the first model's result, or "{label}: cả {m} model đều thất bại. Lỗi cuối: {}"
// (not logged).
template <class T>
std::expected<T, generation_failure>
run_model_fallback(loop_context& ctx, std::string_view label, std::span<const std::string> models,
                   const attempt_options& options, const generation_kind<T>& kind)
{
    std::optional<T> result;
    detail::erased_kind erased;
    erased.for_model = [&](const std::string& model) -> detail::erased_attempt {
        auto attempt = kind.for_model(model);
        return [&result, attempt = std::move(attempt)]() -> std::expected<void, attempt_failure> {
            auto one = attempt();
            if (!one) {
                return std::unexpected(std::move(one.error()));
            }
            result = std::move(*one);
            return {};
        };
    };
    if (kind.after_success) {
        erased.after_success = [&]() -> std::expected<void, std::string> {
            auto done = kind.after_success(std::move(*result));
            if (!done) {
                result.reset();
                return std::unexpected(std::move(done.error()));
            }
            result = std::move(*done);
            return {};
        };
    }
    erased.on_model_outcome = kind.on_model_outcome;
    erased.success_line = kind.success_line;
    auto ran = detail::run_fallback(ctx, label, models, options, erased);
    if (!ran) {
        return std::unexpected(std::move(ran.error()));
    }
    return std::move(*result);
}

} // namespace quillamo::ai
