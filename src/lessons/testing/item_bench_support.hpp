#pragma once

// What the validator benchmarks share: a lesson built from sample items, the
// measure of its validation, and the measure of one item's cost against its
// size. A sample the validator refuses ends the run with a failure and the
// refusal, so nothing refused is ever timed.

#include "lessons/items/normalize_item.hpp"
#include "lessons/lesson_validator.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quillamo::lessons::bench {

// Ends the run on a refused sample, naming the refusal. (Not SkipWithError:
// this version of the benchmark library crashes when every size of a
// complexity benchmark is skipped.)
[[noreturn]] inline void refused_sample(benchmark::State& state, std::string_view what,
                                        const std::string& refusal)
{
    std::fprintf(stderr, "%.*s for argument %lld is refused: %s\n", static_cast<int>(what.size()),
                 what.data(), static_cast<long long>(state.range(0)), refusal.c_str());
    std::exit(EXIT_FAILURE);
}

// One step of each kind in `kinds`, `per_step` items each, cycling through `items`.
inline nlohmann::json question_lesson(const nlohmann::json& items, std::int64_t per_step,
                                      std::initializer_list<const char*> kinds = {
                                          "khoi_dong", "cung_lam", "luyen_tap", "kiem_tra"})
{
    auto steps = nlohmann::json::array();
    for (const char* kind : kinds) {
        auto step_items = nlohmann::json::array();
        for (std::int64_t i = 0; i < per_step; ++i) {
            step_items.push_back(items[static_cast<std::size_t>(i) % items.size()]);
        }
        steps.push_back({{"loai", kind}, {"items", step_items}});
    }
    return {{"lesson_id", "bench"}, {"chu_de", 1}, {"ten_bai", "Bench"}, {"cac_buoc", steps}};
}

// Validates `lesson` and reports lessons per second and the time per item
// (over the items of all its steps).
inline void measure_lesson_validation(benchmark::State& state, const nlohmann::json& lesson)
{
    if (auto checked = normalize_lesson(lesson); !checked) {
        refused_sample(state, "the sample lesson", checked.error());
    }
    std::size_t items_per_lesson = 0;
    for (const auto& step : lesson.at("cac_buoc")) {
        if (const auto items = step.find("items"); items != step.end()) {
            items_per_lesson += items->size();
        }
    }
    for (auto _ : state) {
        auto result = normalize_lesson(lesson);
        benchmark::DoNotOptimize(result);
    }
    const auto lessons = static_cast<double>(state.iterations());
    const auto items = lessons * static_cast<double>(items_per_lesson);
    state.counters["lessons_per_second"] = benchmark::Counter(lessons, benchmark::Counter::kIsRate);
    state.counters["time_per_item"] =
        benchmark::Counter(items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Validates the item `make_item` builds for size n = state.range(0), for the
// fit of its cost to n. Only a valid item runs every check of its rule.
template <nlohmann::json (*make_item)(std::int64_t)> void item_growth(benchmark::State& state)
{
    const auto item = make_item(state.range(0));
    if (auto checked = normalize_item(item); !checked) {
        refused_sample(state, "the item", checked.error());
    }
    for (auto _ : state) {
        auto result = normalize_item(item);
        benchmark::DoNotOptimize(result);
    }
    state.SetComplexityN(state.range(0));
}

// The sizes an item_growth benchmark runs at: 8, 64, ... up to `largest`, for
// the fit of its cost to n.
template <std::int64_t largest> void growth_sizes(benchmark::internal::Benchmark* sizes)
{
    sizes->RangeMultiplier(8)->Range(8, largest)->Complexity();
}

} // namespace quillamo::lessons::bench
