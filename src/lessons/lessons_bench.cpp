// Validator throughput: whole lessons of counting and comparing items, and
// the growth of one item's cost with its size.

#include "lessons/testing/item_bench_support.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using nlohmann::json;
namespace bench = quillamo::lessons::bench;
using bench::item_growth;

// Answers and numbers appear both as strings and as integers, and the three choose_sign prompts
// each compare equal sides written in a different way: 3 tấn 5 tạ is 3 × 1000 + 5 × 100 = 3500 kg.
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

// One explore step, then four question steps of n items.
void validate_lessons(benchmark::State& state)
{
    // The argument given by Arg, 10 or 25, arrives through state.range(0) as n.
    auto lesson = bench::question_lesson(sample_items(), state.range(0));
    auto& steps = lesson["cac_buoc"];
    // `steps` refers into `lesson`, so the insertion changes the lesson that is measured; a copy
    // would leave the explore step out.
    steps.insert(
        steps.begin(),
        json{{"loai", "kham_pha"},
             {"noi_dung",
              {{"audio", "Cùng đếm"}, {"visual", "Ba quả táo trên bàn"}, {"giai_thich", "Đếm"}}}});
    bench::measure_lesson_validation(state, lesson);
}
BENCHMARK(validate_lessons)->Arg(10)->Arg(25);

// A match_pairs item of n pairs: cost should grow linearly with n.
json match_pairs_of_size(std::int64_t n)
{
    // An explicit array keeps n = 0 an empty list; a default json value would be null.
    json pairs = json::array();
    for (std::int64_t i = 0; i < n; ++i) {
        // The numbers are "0", "1", "2" and so on, so no two pairs share one.
        pairs.push_back({{"image_hint", "táo"}, {"number", std::to_string(i)}});
    }
    return {{"type", "match_pairs"}, {"pairs", pairs}};
}

// A choose_sign item whose sides are compound measures of n terms.
json choose_sign_of_size(std::int64_t n)
{
    std::string side;
    for (std::int64_t i = 0; i < n; ++i) {
        // Each turn adds two pieces, and the trailing space parts them from the next turn: n = 2
        // gives "1 m 5 cm 1 m 5 cm ", which is 210 cm.
        side += "1 m 5 cm ";
    }
    // Both sides are the same text, so "=" holds at whatever size.
    return {{"type", "choose_sign"}, {"prompt", side + "… " + side}, {"answer", "="}};
}

BENCHMARK_TEMPLATE(item_growth, match_pairs_of_size)->Apply(bench::growth_sizes<32768>);
BENCHMARK_TEMPLATE(item_growth, choose_sign_of_size)->Apply(bench::growth_sizes<4096>);

} // namespace

BENCHMARK_MAIN();
