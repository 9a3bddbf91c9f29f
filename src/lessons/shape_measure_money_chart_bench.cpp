// Validator throughput for the shape and text, number line and diagram,
// measurement and time, money and chart items, and the growth of one item's
// cost with its own size (options, audio and prompt lengths).

#include "lessons/testing/item_bench_support.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using nlohmann::json;
namespace bench = quillamo::lessons::bench;
using bench::item_growth;

// Holds one item of each of sixteen types, and question_lesson repeats them in this order. Every
// one has to pass normalize_lesson, since a single refusal makes measure_lesson_validation end the
// run before timing starts.
json sample_items()
{
    // Numbers appear both as JSON numbers and as text, such as "rows": "3" beside "part_a": 8, so
    // both spellings are part of the measured work. The answers follow from the other members: 2 x
    // 10000 + 5000 = 25000 for the money item, 5 + 3 + 8 = 16 for the chart, 2:45 + 1:30 = 4:15
    // for the times.
    return json::parse(R"j([
      {"type": "tap_shape", "audio": "Hình nào là hình vuông?", "options": ["vuong", "tron", "tam_giac"], "answer": "vuong"},
      {"type": "ghep_hinh", "audio": "Hình tiếp theo?", "pieces": ["tron", "vuong", "tron", "vuong"], "missing_index": "3", "options": ["vuong", "tron"], "answer": "vuong"},
      {"type": "tap_text", "audio": "Trong hình vuông có mấy góc?", "prompt": "25 : 4", "options": ["thương 6 dư 1", "thương 5 dư 5"], "answer": "thương 6 dư 1", "gio": "3"},
      {"type": "tia_so", "audio": "Số nào?", "range_start": "10", "range_end": "22", "missing_value": "15", "options": ["15", "16"], "answer": "15"},
      {"type": "so_do_diem", "audio": "OB?", "points": ["A", "O", "B"], "segment_labels": ["5 cm", ""], "segment_ratios": [7, 5], "options": ["3 cm", "5 cm"], "answer": "3 cm"},
      {"type": "mul_array", "audio": "Bao nhiêu ô?", "rows": "3", "cols": "4", "unknown": "total", "options": ["12", "7"], "answer": "12"},
      {"type": "bar_model", "audio": "Hơn bao nhiêu?", "model": "compare", "part_a": 8, "part_b": 5, "part_a_label": "Lan", "part_b_label": "Mai", "unknown": "difference", "options": ["3", "13"], "answer": "3"},
      {"type": "bai_toan_3_dai_luong", "audio": "Vận tốc?", "hoi": "van_toc", "don_vi": "km/h", "quang_duong": "100", "thoi_gian": "3", "van_toc": "0", "options": ["33.33", "33.3"], "answer": "33.33"},
      {"type": "xem_gio", "audio": "Đồng hồ đang chỉ mấy giờ?", "gio": "3", "options": ["2", "3"], "answer": "3"},
      {"type": "so_sanh_do_dai", "audio": "Bút chì nào dài hơn?", "group_a": 9, "group_b": 5, "options": ["bút chì màu đỏ", "bút chì màu tím"], "answer": "bút chì màu đỏ"},
      {"type": "do_do_dai", "audio": "Bút chì dài bao nhiêu que tính?", "image_hint": "bút chì", "prompt": "que tính", "group_a": 7, "answer": "7"},
      {"type": "doc_can", "audio": "Mấy ki-lô-gam?", "kg": 4, "max_kg": 10, "options": ["4", "5"], "answer": "4"},
      {"type": "nhiet_ke", "audio": "Mấy độ?", "min_c": -10, "max_c": 40, "celsius": 25, "options": ["25", "30"], "answer": "25"},
      {"type": "so_do_thoi_gian", "audio": "Tính", "op": "+", "a": "2:45:00", "b": "1:30:00", "options": ["4:15:00", "3:15:00"], "answer": "4:15:00"},
      {"type": "tien_viet_nam", "audio": "Bao nhiêu tiền?", "question_type": "total", "group_a": {"bills": [{"denomination": "10000", "count": 2}, {"denomination": 5000, "count": 1}]}, "options": ["25000", "30000"], "answer": "25000"},
      {"type": "bieu_do_tranh", "audio": "Tất cả?", "question_type": "total", "categories": [{"label": "Táo", "count": 5, "icon_count": 5}, {"label": "Cam", "count": 3, "icon_count": 3}, {"label": "Lê", "count": 8, "icon_count": 8}], "options": ["16", "15"], "answer": "16"}
    ])j");
}

// The argument is the number of items per step, and question_lesson makes four steps by default,
// so 16 gives a lesson of 64 items and 48 one of 192. The lesson is built before the timed loop,
// so its construction is not measured.
void validate_shape_to_chart_lessons(benchmark::State& state)
{
    bench::measure_lesson_validation(state, bench::question_lesson(sample_items(), state.range(0)));
}
// Both sizes are multiples of the sixteen samples, so each step holds every sample equally often,
// once at 16 and three times at 48. Another size would give the first samples more weight in the
// time per item.
BENCHMARK(validate_shape_to_chart_lessons)->Arg(16)->Arg(48);

// n distinct options.
json tap_text_with_options(std::int64_t n)
{
    // The answer goes in ahead of the loop, so a size of 8 makes nine options.
    json options = json::array({"thương 6 dư 1"});
    for (std::int64_t i = 0; i < n; ++i) {
        // The number keeps the texts distinct, and the spaces at both ends belong to the option,
        // as in " lựa chọn 0 ".
        options.push_back(" lựa chọn " + std::to_string(i) + " ");
    }
    return {{"type", "tap_text"}, {"options", options}, {"answer", "thương 6 dư 1"}};
}

// An audio of n words and a prompt of n places that break off before "25 : 4".
json tap_text_with_long_texts(std::int64_t n)
{
    std::string audio;
    std::string prompt;
    // Each pass adds three words to the audio and one place to the prompt. For n = 2 the prompt
    // ends up as "0 :: 1 :: 25 : 4": a number and a colon start each place like a division, and
    // the second colon breaks it off.
    for (std::int64_t i = 0; i < n; ++i) {
        audio += "Trong hình vuông ";
        prompt += std::to_string(i) + " :: ";
    }
    return {{"type", "tap_text"},          {"audio", audio},
            {"prompt", prompt + "25 : 4"}, {"options", {"thương 6 dư 1", "thương 5 dư 5"}},
            {"answer", "thương 6 dư 1"},   {"gio", 3}};
}

// The list grows but holds just two different names, so this measures repeated options, unlike the
// distinct ones above. "tron" stands at index 0, so the answer is among the options for any n of
// at least 1.
json tap_shape_of_size(std::int64_t n)
{
    json options = json::array();
    for (std::int64_t i = 0; i < n; ++i) {
        options.push_back(i % 2 == 0 ? "tron" : "vuong");
    }
    return {
        {"type", "tap_shape"}, {"audio", "Hình nào?"}, {"options", options}, {"answer", "tron"}};
}

// The right value comes last, so the whole list is read and searched.
json tia_so_of_size(std::int64_t n)
{
    json options = json::array();
    for (std::int64_t i = 0; i < n; ++i) {
        // Counting from 100 keeps the fillers outside the line's 10 to 22 and different from "15".
        options.push_back(std::to_string(100 + i));
    }
    options.push_back("15");
    return {{"type", "tia_so"},    {"range_start", 10}, {"range_end", 22},
            {"missing_value", 15}, {"answer", "15"},    {"options", options}};
}

// The fillers are whole hours, "0:00:00" to "7:00:00" for n = 8, so none equals the sum 4:15:00,
// which is added last and found after all the others.
json so_do_thoi_gian_of_size(std::int64_t n)
{
    json options = json::array();
    for (std::int64_t i = 0; i < n; ++i) {
        options.push_back(std::to_string(i) + ":00:00");
    }
    options.push_back("4:15:00");
    return {{"type", "so_do_thoi_gian"}, {"op", "+"},         {"a", "2:45:00"}, {"b", "1:30:00"},
            {"answer", "4:15:00"},       {"options", options}};
}

// The builder is a template argument, and item_growth calls it once per size outside the timed
// loop. The sizes are 8, 64, 512, 4096 and 32768, and the cost is fitted to that argument, not to
// the exact number of options or words.
BENCHMARK_TEMPLATE(item_growth, tap_text_with_options)->Apply(bench::growth_sizes<32768>);
BENCHMARK_TEMPLATE(item_growth, tap_text_with_long_texts)->Apply(bench::growth_sizes<32768>);
BENCHMARK_TEMPLATE(item_growth, tap_shape_of_size)->Apply(bench::growth_sizes<32768>);
BENCHMARK_TEMPLATE(item_growth, tia_so_of_size)->Apply(bench::growth_sizes<32768>);
BENCHMARK_TEMPLATE(item_growth, so_do_thoi_gian_of_size)->Apply(bench::growth_sizes<32768>);

} // namespace
