/*
 * Runs the solid item rules over tables of cases, each pairing an input item with either the item
 * expected after normalization or the exact refusal text. Unit cube and net cases are written out
 * in full, while volume and area cases are built by patching a shared valid cube, so a case shows
 * just what differs from it. Since a rule stops at its first failed check, many inputs are left
 * incomplete or wrong in later members, and the expected message then also pins the order of the
 * checks.
 */
#include "lessons/testing/item_cases.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quillamo::lessons {
namespace {

using testing::check_item_cases;
using testing::item_case;

// Covers the integer sides, their range, the answer text and the options, in the order in which
// the rule checks them.
TEST(SolidUnitCubes, Cases)
{
    // Refusals over a side leave out answer and options, which are not reached.
    // 9223372036854775808 is one above the 64-bit maximum and counts as not an integer, whereas
    // 9223372036854775807 can be read and fails on the range. That case also has a = -2, so it
    // shows that all three sides are read before the range is judged and that no product is formed
    // first.
    const item_case cases[] = {
        {R"({"type":"dem_khoi_don_vi","a":2,"b":3,"c":4,"options":["24","20"],"answer":"24"})",
         R"({"type":"dem_khoi_don_vi","a":2,"b":3,"c":4,"options":["24","20"],"answer":"24"})"},
        {R"({"type":"dem_khoi_don_vi","a":2,"b":3,"c":4,"options":["+24","20"],"answer":"+24"})",
         R"({"type":"dem_khoi_don_vi","a":2,"b":3,"c":4,"options":["+24","20"],"answer":"+24"})"},
        {R"({"type":"dem_khoi_don_vi","a":"3","b":3,"c":4})",
         R"(item dem_khoi_don_vi thiếu "a" (số nguyên))"},
        {R"({"type":"dem_khoi_don_vi","a":3.0,"b":3,"c":4})",
         R"(item dem_khoi_don_vi thiếu "a" (số nguyên))"},
        {R"({"type":"dem_khoi_don_vi","a":3,"b":1e0,"c":4})",
         R"(item dem_khoi_don_vi thiếu "b" (số nguyên))"},
        {R"({"type":"dem_khoi_don_vi","a":3,"b":3})",
         R"(item dem_khoi_don_vi thiếu "c" (số nguyên))"},
        {R"({"type":"dem_khoi_don_vi","a":3,"b":3,"c":9223372036854775808})",
         R"(item dem_khoi_don_vi thiếu "c" (số nguyên))"},
        {R"({"type":"dem_khoi_don_vi","a":-2,"b":3,"c":9223372036854775807})",
         R"(item dem_khoi_don_vi có "a"/"b"/"c" (-2/3/9223372036854775807) không hợp lệ — mỗi chiều PHẢI trong khoảng 1..6 (lớn hơn sẽ vẽ lưới quá rối/tràn khung))"},
        {R"({"type":"dem_khoi_don_vi","a":2,"b":7,"c":4})",
         R"(item dem_khoi_don_vi có "a"/"b"/"c" (2/7/4) không hợp lệ — mỗi chiều PHẢI trong khoảng 1..6 (lớn hơn sẽ vẽ lưới quá rối/tràn khung))"},
        {R"({"type":"dem_khoi_don_vi","a":2,"b":3,"c":4,"options":["24","20"],"answer":" 24"})",
         R"(item dem_khoi_don_vi có "answer" (" 24") không hợp lệ — cần chuỗi số nguyên)"},
        {R"({"type":"dem_khoi_don_vi","a":2,"b":3,"c":4,"options":["24","20"],"answer":"24.0"})",
         R"(item dem_khoi_don_vi có "answer" ("24.0") không hợp lệ — cần chuỗi số nguyên)"},
        {R"({"type":"dem_khoi_don_vi","a":2,"b":3,"c":4,"options":["24","20"],"answer":24})",
         R"(item dem_khoi_don_vi có "answer" ("") không hợp lệ — cần chuỗi số nguyên)"},
        {R"({"type":"dem_khoi_don_vi","a":2,"b":3,"c":4,"options":["20","25"],"answer":"20"})",
         R"(item dem_khoi_don_vi có "answer" ("20") sai — 2×3×4 PHẢI = 24)"},
        {R"({"type":"dem_khoi_don_vi","a":2,"b":3,"c":4,"options":["24"],"answer":"24"})",
         R"(item dem_khoi_don_vi có "options" (["24"]) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ("24"))"},
    };
    check_item_cases(cases);
}

// A cube of edge 3 (volume 27, lateral 36, total 54) in cm.
constexpr const char* cube = R"({"type":"the_tich_dien_tich_khoi","audio":"Tính thể tích",
  "shape":"lap_phuong","mode":"the_tich","dai":"3","rong":"3","cao":"3","canh":"3",
  "unit":"cm","options":["27","9"],"answer":"27"})";

// Calls can be nested: the inner patch is applied to the cube first, and the outer one wins where
// both set the same member.
std::string solid_with(std::string_view patch, std::string_view base = cube)
{
    return testing::with_members(patch, base);
}

// Exercises each quantity for both shapes, then the faults in dimensions, shape, mode, answer,
// options and unit.
TEST(SolidVolumeArea, ValueModes)
{
    // A 4 × 3 × 2 box with volume 24, lateral area 28 and total area 52. The edge "0" would be
    // refused if it were read, so the accepted cases prove that a cuboid ignores "canh".
    const auto cuboid =
        solid_with(R"({"shape":"hop_chu_nhat","dai":"4","rong":"3","cao":"2","canh":"0"})");
    // Answers are compared by value but offered by text: 1.5 × 3 × 2 = 9 accepts "9.00" and keeps
    // that spelling, yet the option "27.0" does not stand for the answer "27". The number 4 for
    // "dai" reads as an empty text, hence the ("") in its message. Cuboid cases with a bad
    // dimension still carry the cube's answer "27", which does no harm because the dimensions are
    // checked first.
    const item_case cases[] = {
        {solid_with(R"({"unit":" cm "})"), solid_with("{}")},
        {solid_with(R"({"mode":"dien_tich_xung_quanh","options":["36","27"],"answer":"36"})"),
         solid_with(R"({"mode":"dien_tich_xung_quanh","options":["36","27"],"answer":"36"})")},
        {solid_with(R"({"mode":"dien_tich_toan_phan","answer":"36"})"),
         R"(item the_tich_dien_tich_khoi có "answer" ("36") sai — PHẢI = "54" (shape="lap_phuong", mode="dien_tich_toan_phan"))"},
        {solid_with(R"({"options":["24","20"],"answer":"24"})", cuboid),
         solid_with(R"({"options":["24","20"],"answer":"24"})", cuboid)},
        {solid_with(R"({"mode":"dien_tich_xung_quanh","answer":"24"})", cuboid),
         R"(item the_tich_dien_tich_khoi có "answer" ("24") sai — PHẢI = "28" (shape="hop_chu_nhat", mode="dien_tich_xung_quanh"))"},
        {solid_with(R"({"mode":"dien_tich_toan_phan","answer":"24"})", cuboid),
         R"(item the_tich_dien_tich_khoi có "answer" ("24") sai — PHẢI = "52" (shape="hop_chu_nhat", mode="dien_tich_toan_phan"))"},
        {solid_with(R"({"dai":"1.5","options":["9.00","8"],"answer":"9.00"})", cuboid),
         solid_with(R"({"dai":"1.5","options":["9.00","8"],"answer":"9.00"})", cuboid)},
        {solid_with(R"({"dai":4})", cuboid),
         R"(item the_tich_dien_tich_khoi (shape="hop_chu_nhat", mode="the_tich") thiếu hoặc sai "dai" ("") — cần chuỗi thập phân, vd "4")"},
        {solid_with(R"({"rong":"-3"})", cuboid),
         R"(item the_tich_dien_tich_khoi (shape="hop_chu_nhat", mode="the_tich") "rong" ("-3") phải > 0)"},
        {solid_with(R"({"canh":" 0.0 "})"),
         R"(item the_tich_dien_tich_khoi (shape="lap_phuong", mode="the_tich") "canh" (" 0.0 ") phải > 0)"},
        {solid_with(R"({"shape":"hinh_tru"})"),
         R"(item the_tich_dien_tich_khoi (shape="hinh_tru", mode="the_tich") "shape" ("hinh_tru") không hợp lệ — chỉ nhận "hop_chu_nhat"/"lap_phuong")"},
        {solid_with(R"({"mode":"dien_tich"})"),
         R"(item the_tich_dien_tich_khoi (shape="lap_phuong", mode="dien_tich") "mode" ("dien_tich") không hợp lệ — chỉ nhận "the_tich"/"dien_tich_xung_quanh"/"dien_tich_toan_phan")"},
        {solid_with(R"({"answer":"27 cm3"})"),
         R"(item the_tich_dien_tich_khoi có "answer" ("27 cm3") không hợp lệ — cần chuỗi thập phân)"},
        {solid_with(R"({"options":["27.0","9"]})"),
         R"(item the_tich_dien_tich_khoi có "options" (["27.0", "9"]) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ("27"))"},
        {solid_with(R"({"unit":null})"),
         R"(item the_tich_dien_tich_khoi thiếu "unit" (đơn vị đo độ dài, vd "cm"))"},
    };
    check_item_cases(cases);
}

// The patched items stay valid cubes with the right answer 27, so the wording of the audio is the
// sole reason for refusal.
TEST(SolidVolumeArea, BoxWithoutLidIsRefused)
{
    // The capitals in the input come back in lower case in the message. "không có đáy" does not
    // contain "không đáy", because "có" stands between the words, so it depends on its own entry
    // in the phrase table.
    const item_case cases[] = {
        {solid_with(R"({"audio":"Một cái thùng KHÔNG NẮP có cạnh 3 cm"})"),
         R"(item the_tich_dien_tich_khoi có "audio" nhắc tới "không nắp" nhưng type này CHỈ tính ĐÚNG 4 mặt bên ("dien_tich_xung_quanh") hoặc ĐỦ 6 mặt ("dien_tich_toan_phan") — hộp thiếu 1 mặt (5 mặt) không khớp công thức nào cả, TUYỆT ĐỐI KHÔNG dùng type này cho tình huống hộp/thùng không nắp/không đáy, đổi đề bài sang hộp ĐẦY ĐỦ 6 mặt (bỏ chữ "không nắp"): "một cái thùng không nắp có cạnh 3 cm")"},
        {solid_with(R"({"audio":"Hộp Không Có Đáy"})"),
         R"(item the_tich_dien_tich_khoi có "audio" nhắc tới "không có đáy" nhưng type này CHỈ tính ĐÚNG 4 mặt bên ("dien_tich_xung_quanh") hoặc ĐỦ 6 mặt ("dien_tich_toan_phan") — hộp thiếu 1 mặt (5 mặt) không khớp công thức nào cả, TUYỆT ĐỐI KHÔNG dùng type này cho tình huống hộp/thùng không nắp/không đáy, đổi đề bài sang hộp ĐẦY ĐỦ 6 mặt (bỏ chữ "không có đáy"): "hộp không có đáy")"},
    };
    check_item_cases(cases);
}

// Covers both sources of the right-hand side: a given value in "gia_tri_b", and a second solid
// described by members ending in "_b".
TEST(SolidVolumeArea, Comparison)
{
    // Edge 2 has lateral area 4 × 2 × 2 = 16 but volume 8. Against the given 15 the two lead to
    // opposite signs, so the expected ">" proves that "so_sanh_quantity" is honoured.
    const char* edge_2_lateral =
        R"({"mode":"so_sanh","so_sanh_quantity":"dien_tich_xung_quanh","canh":"2","dai":"2","rong":"2","cao":"2"})";
    // In the accepted cases the answer is reduced to its sign, "16 > 15" becoming ">", and the
    // options are expected with that sign first and the others in their former order. The number
    // 16 in "gia_tri_b" does not count as given: the cube's 27 meets a 3 × 3 × 3 cuboid, also 27,
    // so "=" is right, where a comparison with 16 would need ">".
    const item_case cases[] = {
        {solid_with(edge_2_lateral,
                    solid_with(R"({"gia_tri_b":"15","options":["<","=",">"],"answer":"16 > 15"})")),
         solid_with(edge_2_lateral,
                    solid_with(R"({"gia_tri_b":"15","options":[">","<","="],"answer":">"})"))},
        {solid_with(edge_2_lateral,
                    solid_with(R"({"gia_tri_b":"15","options":["<","=",">"],"answer":"<"})")),
         R"(item the_tich_dien_tich_khoi (so_sanh) có "answer" ("<") sai — giá trị hình A (16) so vế B (15) PHẢI là ">")"},
        {solid_with(edge_2_lateral, solid_with(R"({"gia_tri_b":"   "})")),
         R"(item the_tich_dien_tich_khoi (so_sanh) có "gia_tri_b" ("   ") không hợp lệ — cần chuỗi thập phân)"},
        {solid_with(edge_2_lateral,
                    solid_with(R"({"gia_tri_b":"16","options":["<","="],"answer":"="})")),
         R"(item the_tich_dien_tich_khoi (so_sanh) có "options" (["<", "="]) không hợp lệ — PHẢI đúng 3 phần tử "<"/"="/">")"},
        // Without a given value: solid B; the default quantity is the volume.
        {solid_with(
             R"({"mode":"so_sanh","gia_tri_b":16,"shape_b":"hop_chu_nhat","dai_b":"3","rong_b":"3","cao_b":"3","options":["<","=",">"],"answer":"="})"),
         solid_with(
             R"({"mode":"so_sanh","gia_tri_b":16,"shape_b":"hop_chu_nhat","dai_b":"3","rong_b":"3","cao_b":"3","options":["=","<",">"],"answer":"="})")},
        {solid_with(R"({"mode":"so_sanh","shape_b":"lap_phuong","canh_b":"-1"})"),
         R"(item the_tich_dien_tich_khoi (so_sanh, hình B shape_b="lap_phuong") "canh" ("-1") phải > 0)"},
        {solid_with(R"({"mode":"so_sanh","shape_b":"lap_phuong"})"),
         R"(item the_tich_dien_tich_khoi (so_sanh, hình B shape_b="lap_phuong") thiếu hoặc sai "canh_b" ("") — cần chuỗi thập phân, vd "4")"},
        {solid_with(R"({"mode":"so_sanh","so_sanh_quantity":null,"shape_b":null})"),
         R"(item the_tich_dien_tich_khoi (so_sanh, hình B shape_b="") "shape" ("") không hợp lệ — chỉ nhận "hop_chu_nhat"/"lap_phuong")"},
        {solid_with(R"({"mode":"so_sanh","so_sanh_quantity":"the_tich_b"})"),
         R"(item the_tich_dien_tich_khoi (so_sanh, hình A shape="lap_phuong") "mode" ("the_tich_b") không hợp lệ — chỉ nhận "the_tich"/"dien_tich_xung_quanh"/"dien_tich_toan_phan")"},
    };
    // The last four cases fail while a solid is being measured, and the prefix tells which one.
    // With a null "shape_b" solid A has already passed and B is named; with the unknown quantity
    // "the_tich_b" the fault shows up at solid A, which is measured first.
    check_item_cases(cases);
}

// Exact products beyond 64 bits refuse the item instead of wrapping.
TEST(SolidVolumeArea, OverflowIsRefused)
{
    // 3000000 cubed is 2.7 × 10^19, above the 64-bit limit of about 9.2 × 10^18. The edge 0.000001
    // gives 10^-18, which still fits, so that item fails on its answer instead. In the cuboid the
    // sum of length and width is already one too large, and 9999999999 overflows when the face is
    // squared, which shows that comparisons refuse it too.
    const item_case cases[] = {
        {solid_with(R"({"canh":"3000000"})"), R"(item the_tich_dien_tich_khoi có giá trị quá lớn)"},
        {solid_with(R"({"canh":"0.000001"})"),
         R"(item the_tich_dien_tich_khoi có "answer" ("27") sai — PHẢI = "0.000000000000000001" (shape="lap_phuong", mode="the_tich"))"},
        {solid_with(
             R"({"shape":"hop_chu_nhat","mode":"dien_tich_toan_phan","dai":"9223372036854775807","rong":"1","cao":"1"})"),
         R"(item the_tich_dien_tich_khoi có giá trị quá lớn)"},
        {solid_with(R"({"mode":"so_sanh","gia_tri_b":"1","canh":"9999999999"})"),
         R"(item the_tich_dien_tich_khoi có giá trị quá lớn)"},
    };
    check_item_cases(cases);
}

// Covers one accepted net and a refusal from each check of the rule.
TEST(SolidNet, Cases)
{
    // Several inputs break more than one rule to fix the order: "hinh_cau" is reported as a bad
    // net although "khoi_cau" is no valid option either, and the wrong answer "khoi_hop_chu_nhat"
    // is reported before its absence from the options. The pair of equal "khoi_tru" entries
    // contains the answer and has two elements, so only the count of distinct values catches it.
    const item_case cases[] = {
        {R"({"type":"hinh_khai_trien","net_shape":"hinh_tru","options":["khoi_tru","khoi_lap_phuong"],"answer":"khoi_tru"})",
         R"({"type":"hinh_khai_trien","net_shape":"hinh_tru","options":["khoi_tru","khoi_lap_phuong"],"answer":"khoi_tru"})"},
        {R"({"type":"hinh_khai_trien","net_shape":"hinh_tru","options":["khoi_tru","khoi_tru"],"answer":"khoi_tru"})",
         R"(item hinh_khai_trien có "options" (["khoi_tru", "khoi_tru"]) toàn giá trị GIỐNG HỆT NHAU — bé không có lựa chọn thật nào để phân biệt)"},
        {R"({"type":"hinh_khai_trien","net_shape":"hinh_tru","options":["khoi_tru","khoi_cau"],"answer":"khoi_tru"})",
         R"(item hinh_khai_trien có "options" chứa giá trị không hợp lệ ("khoi_cau") — chỉ nhận khoi_lap_phuong/khoi_hop_chu_nhat/khoi_tru)"},
        {R"({"type":"hinh_khai_trien","net_shape":"hinh_cau","options":["khoi_tru","khoi_cau"],"answer":"khoi_cau"})",
         R"(item hinh_khai_trien có "net_shape" ("hinh_cau") không hợp lệ — chỉ nhận "lap_phuong"/"hop_chu_nhat"/"hinh_tru")"},
        {R"({"type":"hinh_khai_trien","net_shape":"lap_phuong","options":["khoi_tru","khoi_lap_phuong"],"answer":"khoi_hop_chu_nhat"})",
         R"(item hinh_khai_trien có "answer" ("khoi_hop_chu_nhat") sai — hình khai triển net_shape="lap_phuong" gấp lại PHẢI ra "khoi_lap_phuong")"},
        {R"({"type":"hinh_khai_trien","net_shape":"lap_phuong","options":["khoi_tru","khoi_hop_chu_nhat"],"answer":"khoi_lap_phuong"})",
         R"(item hinh_khai_trien có "options" (["khoi_tru", "khoi_hop_chu_nhat"]) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ("khoi_lap_phuong"))"},
    };
    check_item_cases(cases);
}

} // namespace
} // namespace quillamo::lessons
