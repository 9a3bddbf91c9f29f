// Validator throughput for the fraction, decimal, equation and ratio items,
// and the growth of one item's cost with the length of its expression and
// of its options.

#include "lessons/testing/item_bench_support.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using nlohmann::json;
namespace bench = quillamo::lessons::bench;
using bench::item_growth;

// Holds the items the lesson benchmark validates. Their answers can be checked by hand: 48 : x = 8
// gives 6, (5 + 3) x 4 - 12 : 3 is 32 - 4 = 28, and a difference of 12 at ratio 5 to 2 is three
// shares of 4, so the larger number is 20. Numbers appear as strings, as integers and once as 3.0,
// and the rounding item has no options, so an edit should keep that mix of forms.
json arithmetic_items()
{
    // A syntax error in this text shows only at run time, when json::parse throws.
    return json::parse(R"j([
      {"type": "phan_so", "audio": "Tô màu mấy phần?", "shape": "bar", "total_parts": "12", "shaded_parts": 3.0, "options": ["3/12", "1/4"], "answer": "3/12"},
      {"type": "phan_so", "audio": "Tô màu mấy phần?", "shape": "circle", "total_parts": 3, "shaded_parts": 1, "options": ["MỘT PHẦN BA", "1/2"], "answer": "MỘT PHẦN BA"},
      {"type": "bien_doi_phan_so", "audio": "Quy đồng", "mode": "quy_dong", "a": "1/6", "b": "3/4", "options": ["2/12; 9/12", "1/12; 3/12"], "answer": "2/12; 9/12"},
      {"type": "bien_doi_phan_so", "audio": "So sánh", "mode": "bang_nhau", "a": "2/4", "b": "3/6", "options": ["Không bằng nhau", "Bằng nhau"], "answer": "Bằng nhau"},
      {"type": "phep_tinh_phan_so", "audio": "Tính", "op": ":", "a": "2/3", "b": "4/3", "options": ["1/2", "8/9"], "answer": "1/2"},
      {"type": "so_thap_phan", "audio": "Số nào lớn hơn?", "mode": "compare", "a": "3.45", "b": "3.50", "hoi": "lon_hon", "options": ["3.45", "3.50"], "answer": "3.50"},
      {"type": "so_thap_phan", "audio": "Làm tròn", "mode": "round", "a": "7.85", "round_to": "phan_muoi", "answer": "7.9"},
      {"type": "phep_tinh_thap_phan", "audio": "Tính", "op": ":", "a": "1", "b": "7", "options": ["0.14", "0.15"], "answer": "0.14"},
      {"type": "tim_x", "audio": "Tìm x", "op": ":", "a": 48, "b": "6", "c": 8, "unknown_slot": "b", "options": [6, "7"], "answer": 6},
      {"type": "bieu_thuc", "audio": "Tính giá trị", "expression": "(5 + 3) x 4 - 12 : 3", "options": ["28", "20"], "answer": "28"},
      {"type": "bieu_thuc_chu", "audio": "Với a = 15", "expression": "a + 25 x 2", "variable": "a", "value": "15", "options": ["65", "80"], "answer": "65"},
      {"type": "ti_so", "audio": "Tỉ số", "a": 6, "b": 8, "options": ["3:4", "6:8"], "answer": "3:4"},
      {"type": "ti_so_phan_tram", "audio": "Phần trăm", "a": 1, "b": 3, "options": ["33.33%", "30%"], "answer": "33.33%"},
      {"type": "gia_tri_phan_tram", "audio": "25% của 18", "percent": 25, "n": 18, "options": ["4.50", "4"], "answer": "4.50"},
      {"type": "tim_hai_so_tu_ti_so", "audio": "Hiệu là 12", "quan_he": "hieu", "gia_tri": 12, "ti_so_a": 5, "ti_so_b": 2, "hoi": "so_lon", "label_a": "Con", "label_b": "Mẹ", "options": ["20", "8"], "answer": "20"}
    ])j");
}

void validate_arithmetic_lessons(benchmark::State& state)
{
    // The lesson is an argument, so parsing and building it are finished before
    // measure_lesson_validation starts.
    bench::measure_lesson_validation(state,
                                     bench::question_lesson(arithmetic_items(), state.range(0)));
}
BENCHMARK(validate_arithmetic_lessons)->Arg(10)->Arg(40);

// "a + a + ... + a" with n letters: checked, substituted and evaluated whole.
json bieu_thuc_chu_of_length(std::int64_t n)
{
    // The first letter is already in place, so the loop adds n - 1 more and n must be at least 1:
    // n = 3 gives "a + a + a". The length is 4n - 3 characters, 16381 for n = 4096.
    std::string expression = "a";
    for (std::int64_t i = 1; i < n; ++i) {
        expression += " + a";
    }
    // With a = 2 the sum is 2n. The same string is the answer and the only option, so the
    // expression is the part that grows.
    const auto value = std::to_string(2 * n);
    return {{"type", "bieu_thuc_chu"}, {"expression", expression}, {"variable", "a"}, {"value", 2},
            {"answer", value},         {"options", {value}}};
}

// n wrong options before the right one, which is searched for last.
json ti_so_phan_tram_with_options(std::int64_t n)
{
    json options = json::array();
    for (std::int64_t i = 0; i < n; ++i) {
        // Each wrong option ends in ".5%", so none can equal 33.33%, not even "33.5%" at i = 33.
        options.push_back(std::to_string(i) + ".5%");
    }
    options.push_back("33.33%");
    return {{"type", "ti_so_phan_tram"},
            {"a", 1},
            {"b", 3},
            {"answer", "33.33%"},
            {"options", options}};
}

json tim_x_with_options(std::int64_t n)
{
    json options = json::array();
    for (std::int64_t i = 0; i < n; ++i) {
        // Wrong options count up from 100 and so never meet the answer, 42 : 7 = 6. They are
        // strings while the right option is a number, so both forms occur in one list.
        options.push_back(std::to_string(100 + i));
    }
    options.push_back(6);
    return {{"type", "tim_x"}, {"op", "x"},           {"a", 7},      {"b", 6},
            {"c", 42},         {"unknown_slot", "b"}, {"answer", 6}, {"options", options}};
}

// The item maker is a template argument, so each one gets its own item_growth instance and its
// name shows in the results.
BENCHMARK_TEMPLATE(item_growth, bieu_thuc_chu_of_length)->Apply(bench::growth_sizes<4096>);
BENCHMARK_TEMPLATE(item_growth, ti_so_phan_tram_with_options)->Apply(bench::growth_sizes<32768>);
BENCHMARK_TEMPLATE(item_growth, tim_x_with_options)->Apply(bench::growth_sizes<32768>);

} // namespace
