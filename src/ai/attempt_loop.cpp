#include "ai/attempt_loop.hpp"

#include <thread>

#include <fmt/format.h>

#include "bridge/studio_log.hpp"

namespace quillamo::ai {

sleeper thread_sleeper()
{
    return [](std::chrono::milliseconds delay) { std::this_thread::sleep_for(delay); };
}

attempt_options derive_attempt_options(std::optional<std::uint32_t> max_retries,
                                       std::optional<std::uint64_t> retry_delay_ms)
{
    attempt_options out;
    if (max_retries) {
        out.max_attempts = std::max<std::uint32_t>(*max_retries, 1);
    }
    if (retry_delay_ms) {
        out.retry_delay_ms = *retry_delay_ms;
    }
    return out;
}

std::vector<std::string> models_or_default(std::span<const std::string> models,
                                           std::span<const std::string_view> defaults)
{
    if (!models.empty()) {
        return {models.begin(), models.end()};
    }
    return {defaults.begin(), defaults.end()};
}

std::string model_label(std::string_view label, std::string_view model)
{
    return fmt::format("{} [model: {}]", label, model);
}

namespace detail {

std::expected<void, generation_failure>
run_attempts(loop_context& ctx, std::string_view model_label, std::uint32_t max_attempts,
             std::uint64_t retry_delay_ms, const erased_attempt& attempt, bool success_line)
{
    attempt_failure last;
    for (std::uint32_t i = 1; i <= max_attempts; ++i) {
        bridge::studio_log(
            ctx.app, "info",
            fmt::format("{}: gọi Vertex (lần {}/{})...", model_label, i, max_attempts));
        auto outcome = attempt();
        if (outcome) {
            if (success_line) {
                bridge::studio_log(ctx.app, "info", fmt::format("{}: thành công", model_label));
            }
            return {};
        }
        last = std::move(outcome.error());
        bridge::studio_log(ctx.app, "error",
                           fmt::format("{}: lỗi lần {}: {}", model_label, i, last.message));
        if (i < max_attempts) {
            bridge::studio_log(
                ctx.app, "warn",
                fmt::format("{}: chờ {}ms rồi thử lại...", model_label, retry_delay_ms));
            ctx.sleep(std::chrono::milliseconds(retry_delay_ms));
        }
    }
    return std::unexpected(
        generation_failure{fmt::format("{}: thất bại sau {} lần thử. Lỗi cuối: {}", model_label,
                                       max_attempts, last.message),
                           last.from_check});
}

std::expected<void, generation_failure> run_fallback(loop_context& ctx, std::string_view label,
                                                     std::span<const std::string> models,
                                                     const attempt_options& options,
                                                     const erased_kind& kind)
{
    generation_failure last;
    for (std::size_t k = 0; k < models.size(); ++k) {
        const std::string& model = models[k];
        const std::string this_label = model_label(label, model);
        auto ran = run_attempts(ctx, this_label, options.max_attempts, options.retry_delay_ms,
                                kind.for_model(model), kind.success_line);
        if (ran && kind.after_success) {
            if (auto done = kind.after_success(); !done) {
                ran = std::unexpected(generation_failure{std::move(done.error()), false});
            }
        }
        if (kind.on_model_outcome) {
            kind.on_model_outcome(model, ran.has_value());
        }
        if (ran) {
            return {};
        }
        last = std::move(ran.error());
        if (k + 1 < models.size()) {
            bridge::studio_log(
                ctx.app, "warn",
                fmt::format("{}: model {} thất bại hoàn toàn ({}) -> chuyển sang model kế tiếp {}",
                            label, model, last.message, models[k + 1]));
        }
    }
    return std::unexpected(
        generation_failure{fmt::format("{}: cả {} model đều thất bại. Lỗi cuối: {}", label,
                                       models.size(), last.message),
                           last.from_check});
}

} // namespace detail

} // namespace quillamo::ai
