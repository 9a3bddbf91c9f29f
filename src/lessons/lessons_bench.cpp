// Validator throughput: whole lessons of counting and comparing items, and
// the growth of one item's cost with its size.

#include "lessons/items/normalize_item.hpp"
#include "lessons/lesson_validator.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using nlohmann::json;

json sample_items()
{
    return json::parse(R"j([
      {"type": "tap_count", "audio": "Có mấy quả táo?", "image_hint": "quả táo", "answer": "5"},
      {"type": "tap_count", "audio": "Mấy cạnh?", "image_hint": "hình", "shape_hint": "tam_giac", "answer": "3"},
      {"type": "tap_bigger", "audio": "Nhóm nào nhiều hơn?", "options": ["79", "81"], "answer": "81"},
      {"type": "tap_smaller", "audio": "Nhóm nào ít hơn?", "options": [12, "15"], "answer": 12},
      {"type": "choose_sign", "audio": "Chọn dấu", "prompt": "1,15 m … 115 cm", "options": ["<", ">", "="], "answer": "="},
      {"type": "choose_sign", "audio": "Chọn dấu", "prompt": "(45 + 82) + 14 … 45 + (82 + 14)", "options": ["<", ">", "="], "answer": "="},
      {"type": "choose_sign", "audio": "Chọn dấu", "prompt": "3 tấn 5 tạ … 3500 kg", "options": ["<", ">", "="], "answer": "="},
      {"type": "drag_number", "audio": "Điền số", "prompt": "12 + 3 = ?", "options": ["15", "14", "16"], "answer": "15"},
      {"type": "drag_group", "audio": "Gộp", "group_a": 3, "group_b": 4, "operation": "gop", "answer": "7"},
      {"type": "match_pairs", "audio": "Nối", "pairs": [
        {"image_hint": "khối", "number": "104", "hundreds": 1, "tens": 0, "units": 4},
        {"image_hint": "tổng", "number": 105, "sum_label": "100 + 0 + 5"},
        {"image_hint": "táo", "number": 7}]}
    ])j");
}

// A lesson of one explore step and four question steps of `per_step` items.
json sample_lesson(int per_step)
{
    const json items = sample_items();
    json steps = json::array();
    steps.push_back(
        {{"loai", "kham_pha"},
         {"noi_dung",
          {{"audio", "Cùng đếm"}, {"visual", "Ba quả táo trên bàn"}, {"giai_thich", "Đếm"}}}});
    for (const char* kind : {"khoi_dong", "cung_lam", "luyen_tap", "kiem_tra"}) {
        json step_items = json::array();
        for (int i = 0; i < per_step; ++i) {
            step_items.push_back(items[static_cast<std::size_t>(i) % items.size()]);
        }
        steps.push_back({{"loai", kind}, {"items", step_items}});
    }
    return {{"lesson_id", "bench"}, {"chu_de", 1}, {"ten_bai", "Bench"}, {"cac_buoc", steps}};
}

void validate_lessons(benchmark::State& state)
{
    const json lesson = sample_lesson(static_cast<int>(state.range(0)));
    const auto items_per_lesson = static_cast<double>(4 * state.range(0));
    for (auto _ : state) {
        auto result = quillamo::lessons::normalize_lesson(lesson);
        benchmark::DoNotOptimize(result);
    }
    const auto lessons = static_cast<double>(state.iterations());
    state.counters["lessons_per_second"] = benchmark::Counter(lessons, benchmark::Counter::kIsRate);
    state.counters["time_per_item"] = benchmark::Counter(
        lessons * items_per_lesson, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(validate_lessons)->Arg(10)->Arg(25);

// One match_pairs item of n pairs: cost should grow linearly with n.
void match_pairs_growth(benchmark::State& state)
{
    json pairs = json::array();
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        pairs.push_back({{"image_hint", "táo"}, {"number", std::to_string(i)}});
    }
    const json item = {{"type", "match_pairs"}, {"pairs", pairs}};
    for (auto _ : state) {
        auto result = quillamo::lessons::normalize_item(item);
        benchmark::DoNotOptimize(result);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(match_pairs_growth)->RangeMultiplier(8)->Range(8, 32768)->Complexity();

// One choose_sign item whose sides are compound measures of n terms.
void choose_sign_growth(benchmark::State& state)
{
    std::string side;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        side += "1 m 5 cm ";
    }
    const json item = {{"type", "choose_sign"}, {"prompt", side + "… " + side}, {"answer", "="}};
    for (auto _ : state) {
        auto result = quillamo::lessons::normalize_item(item);
        benchmark::DoNotOptimize(result);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(choose_sign_growth)->RangeMultiplier(8)->Range(8, 4096)->Complexity();

} // namespace

BENCHMARK_MAIN();
