#pragma once

// What the validator benchmarks share: a lesson built from sample items, and
// the measure of one item's cost against its size.

#include "lessons/items/normalize_item.hpp"
#include "lessons/lesson_validator.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdint>

namespace quillamo::lessons::bench {

// Four question steps of `per_step` items each, cycling through `items`.
inline nlohmann::json question_lesson(const nlohmann::json& items, std::int64_t per_step)
{
    auto steps = nlohmann::json::array();
    for (const char* kind : {"khoi_dong", "cung_lam", "luyen_tap", "kiem_tra"}) {
        auto step_items = nlohmann::json::array();
        for (std::int64_t i = 0; i < per_step; ++i) {
            step_items.push_back(items[static_cast<std::size_t>(i) % items.size()]);
        }
        steps.push_back({{"loai", kind}, {"items", step_items}});
    }
    return {{"lesson_id", "bench"}, {"chu_de", 1}, {"ten_bai", "Bench"}, {"cac_buoc", steps}};
}

// Validates `lesson` (a question_lesson of `per_step` items a step) and
// reports lessons per second and the time per item.
inline void measure_lesson_validation(benchmark::State& state, const nlohmann::json& lesson,
                                      std::int64_t per_step)
{
    if (!normalize_lesson(lesson)) {
        state.SkipWithError("the sample lesson is refused");
        return;
    }
    for (auto _ : state) {
        auto result = normalize_lesson(lesson);
        benchmark::DoNotOptimize(result);
    }
    const auto lessons = static_cast<double>(state.iterations());
    const auto items = lessons * 4.0 * static_cast<double>(per_step);
    state.counters["lessons_per_second"] = benchmark::Counter(lessons, benchmark::Counter::kIsRate);
    state.counters["time_per_item"] =
        benchmark::Counter(items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Validates `item` (built for size state.range(0)) for the complexity fit.
// Only a valid item runs every check of its rule, so a refused one is skipped.
inline void measure_item_growth(benchmark::State& state, const nlohmann::json& item)
{
    if (!normalize_item(item)) {
        state.SkipWithError("the item is refused; only valid items measure the whole rule");
        return;
    }
    for (auto _ : state) {
        auto result = normalize_item(item);
        benchmark::DoNotOptimize(result);
    }
    state.SetComplexityN(state.range(0));
}

} // namespace quillamo::lessons::bench
