// Validator throughput for the geometry items (angles, lines, circle labels,
// plane figures, areas, solids), and the growth of one item's cost with the
// length of its options and of its question text.

#include "lessons/testing/item_bench_support.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using nlohmann::json;
namespace bench = quillamo::lessons::bench;
using bench::item_growth;

// Fourteen samples that mix numbers with numeric strings and pad one label (" O "), so the
// readers' conversions are measured along with the rules. The answers must agree with the givens
// when a value is edited: "120.2" degrees rounds to 120, hence "Góc tù"; the trapezium is (6.2 +
// 4) × 3.5 / 2 = 17.85; the box has the surface 2 × (12 + 10 + 7.5) = 59.
json geometry_items()
{
    return json::parse(R"j([
      {"type": "goc", "audio": "Góc gì?", "vertex_label": " O ", "ray_labels": ["A", "B"], "angle_deg": "120.2", "options": ["Góc nhọn", "Góc tù"], "answer": "Góc tù"},
      {"type": "tap_goc", "audio": "Chạm góc vuông", "options": ["60", 90, "135"], "answer": "90"},
      {"type": "quan_he_duong_thang", "audio": "Thế nào?", "relation": "song_song", "options": ["Vuông góc", "Song song", "Cắt nhau"], "answer": "Song song"},
      {"type": "suy_luan_duong_thang", "audio": "a và c?", "given_a_b": "song_song", "given_b_c": "vuong_goc", "options": ["Vuông góc", "Song song"], "answer": "Vuông góc"},
      {"type": "duong_tron_nhan", "audio": "Bán kính?", "center_label": "O", "diameter_points": ["A", "B"], "radius_point": "M", "options": ["OM", "AB"], "answer": "OM"},
      {"type": "so_sanh_hinh", "audio": "Giống hay khác?", "shape_a": "chu_nhat", "shape_b": "hinh_binh_hanh", "property": "co_goc_vuong", "options": ["Giống nhau", "Khác nhau"], "answer": "Khác nhau"},
      {"type": "hinh_luoi", "audio": "Chu vi?", "rows": 3, "cols": "4", "mode": "perimeter", "options": ["14", "12"], "answer": "14"},
      {"type": "da_giac_canh", "audio": "Chu vi?", "shape": "chu_nhat", "side_lengths": [5, 3, 5, 3], "unit": "cm", "options": [16, 15], "answer": "16"},
      {"type": "dien_tich_hinh", "audio": "Diện tích?", "shape": "hinh_thang", "mode": "dien_tich", "day": "0", "cao": "3.5", "day_lon": "6.2", "day_be": "4", "ban_kinh": "0", "duong_kinh": "0", "shape_b": "hinh_thang", "unit": "cm", "options": ["17.85", "17"], "answer": "17.85"},
      {"type": "dien_tich_hinh", "audio": "So sánh", "shape": "hinh_tron", "mode": "so_sanh", "so_sanh_quantity": "dien_tich", "day": "0", "cao": "0", "day_lon": "0", "day_be": "0", "ban_kinh": "0", "duong_kinh": "5", "shape_b": "tam_giac", "day_b": "6", "cao_b": "6.5", "unit": "cm", "options": [">", "<", "="], "answer": ">"},
      {"type": "dem_khoi_don_vi", "audio": "Mấy khối?", "a": 3, "b": 2, "c": 2, "options": ["12", "10"], "answer": "12"},
      {"type": "the_tich_dien_tich_khoi", "audio": "Diện tích toàn phần của hình hộp", "shape": "hop_chu_nhat", "mode": "dien_tich_toan_phan", "dai": "4", "rong": "3", "cao": "2.5", "canh": "0", "unit": "dm", "options": ["59", "35"], "answer": "59"},
      {"type": "the_tich_dien_tich_khoi", "audio": "So sánh thể tích", "shape": "lap_phuong", "mode": "so_sanh", "dai": "2", "rong": "2", "cao": "2", "canh": "2", "gia_tri_b": "7.5", "unit": "m", "options": ["<", "=", ">"], "answer": ">"},
      {"type": "hinh_khai_trien", "audio": "Gấp thành hình gì?", "net_shape": "hop_chu_nhat", "options": ["khoi_hop_chu_nhat", "khoi_tru", "khoi_lap_phuong"], "answer": "khoi_hop_chu_nhat"}
    ])j");
}

// One practice step of n items.
void validate_geometry_lessons(benchmark::State& state)
{
    // The samples are parsed and the lesson is built while the arguments are evaluated, before the
    // measuring function starts, so that work stays out of its timing.
    bench::measure_lesson_validation(
        state, bench::question_lesson(geometry_items(), state.range(0), {"luyen_tap"}));
}
// 42 and 140 are 3 and 10 times the 14 samples, so cycling through them uses each one equally
// often. Keep the sizes multiples of the sample count when adding items.
BENCHMARK(validate_geometry_lessons)->Arg(42)->Arg(140);

// A net item whose options hold n solid ids (checked, searched, deduplicated).
json net_item(std::int64_t n)
{
    json options = json::array();
    for (std::int64_t i = 0; i < n; ++i) {
        // Index 0 yields "khoi_tru", so the answer is among the options from n = 1 on. With just
        // two ids in turn, duplicates appear from n = 3.
        options.push_back(i % 2 == 0 ? "khoi_tru" : "khoi_lap_phuong");
    }
    return {{"type", "hinh_khai_trien"},
            {"net_shape", "hinh_tru"},
            {"options", options},
            {"answer", "khoi_tru"}};
}

// A volume item whose question text is n words long (lower-cased and searched).
json long_audio_item(std::int64_t n)
{
    std::string audio;
    for (std::int64_t i = 0; i < n; ++i) {
        // Each word brings a capital and a letter outside ASCII, so lower-casing has real work
        // throughout the text, and its length in bytes is more than its length in characters.
        audio += "Hộp ";
    }
    // The edge of 3 gives the volume 27, which matches the answer at any text length. The braces
    // around "27" and "9" become a JSON array, because the library builds an object only when
    // every element is itself a pair starting with a string.
    return {{"type", "the_tich_dien_tich_khoi"},
            {"audio", audio},
            {"shape", "lap_phuong"},
            {"mode", "the_tich"},
            {"canh", "3"},
            {"unit", "cm"},
            {"options", {"27", "9"}},
            {"answer", "27"}};
}

// The item builder is a template argument, so each builder is registered as a benchmark of its
// own. Both use the same size setting, which lets growth by option count be set beside growth by
// text length.
BENCHMARK_TEMPLATE(item_growth, net_item)->Apply(bench::growth_sizes<32768>);
BENCHMARK_TEMPLATE(item_growth, long_audio_item)->Apply(bench::growth_sizes<32768>);

} // namespace
