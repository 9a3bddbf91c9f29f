/*
 * Checks dien_tich_hinh items against worked areas, circumferences and comparisons, and against
 * the exact refusal texts. Nearly every row starts from one valid triangle item and patches only
 * the members it is about, so the patch shows what is being tested. The expected side is either
 * the patched item after cleaning or a message. The untouched measures are "0", which circles read
 * as not given, so a patch that switches the shape must also supply the measures of the new one.
 * The groups cover single values, rounding with pi, comparisons of two figures, and overflow.
 */
#include "lessons/testing/item_cases.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quillamo::lessons {
namespace {

using testing::check_item_cases;
using testing::item_case;

// A triangle of base 5.2 and height 3 (area 7.8); every other measure "0".
constexpr const char* triangle = R"({"type":"dien_tich_hinh","audio":"Tính diện tích",
  "shape":"tam_giac","mode":"dien_tich","day":"5.2","cao":"3","day_lon":"0","day_be":"0",
  "ban_kinh":"0","duong_kinh":"0","shape_b":"tam_giac","day_b":"0","cao_b":"0",
  "day_lon_b":"0","day_be_b":"0","ban_kinh_b":"0","duong_kinh_b":"0",
  "unit":"cm","options":["7.8","8"],"answer":"7.8"})";

// Calls can be nested, with the inner result as the base of the outer patch. The view of that
// inner string stays valid because the temporary lives until the whole expression has ended.
std::string with(std::string_view patch, std::string_view base = triangle)
{
    return testing::with_members(patch, base);
}

// The answer is compared by value but must be offered as text. For the area 5.2 × 3 ÷ 2 = 7.8 the
// answer "7.80" passes when "7.80" is an option and is kept as written. For the trapezium of area
// 15 the answer "15.0" has the right value, yet it is refused because only "15" is offered.
TEST(AreaByFormula, ValueModes)
{
    // Triangle areas are not rounded: 2.5 × 1.5 ÷ 2 is 1.875, so "1.88" is wrong. Measures may be
    // numbers or padded text and are left as they came, while the unit is trimmed in the item. "0"
    // and "-1" are reported as not positive, but null, "" and "3cm" as missing or wrong. "7,8"
    // shows that a decimal comma is not accepted, and "Dien_tich" that modes are case-sensitive.
    const item_case cases[] = {
        {with(R"({"unit":" cm "})"), with("{}")},
        {with(R"({"options":["7.80","8"],"answer":"7.80"})"),
         with(R"({"options":["7.80","8"],"answer":"7.80"})")},
        {with(R"({"day":5,"cao":" 3 ","options":["7.5","8"],"answer":"7.5"})"),
         with(R"({"day":5,"cao":" 3 ","options":["7.5","8"],"answer":"7.5"})")},
        {with(R"({"day":"2.5","cao":"1.5","options":["1.88","2"],"answer":"1.88"})"),
         R"(item dien_tich_hinh có "answer" ("1.88") sai — PHẢI = "1.875" (shape="tam_giac", mode="dien_tich"))"},
        {with(
             R"({"shape":"hinh_thang","day":"0","day_lon":"6","day_be":"4","options":["15","16"],"answer":"15.0"})"),
         R"(item dien_tich_hinh có "options" (["15", "16"]) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ("15.0"))"},
        {with(
             R"({"shape":"hinh_thang","day":"0","day_lon":"6","day_be":"4","options":["15","16"],"answer":"15"})"),
         with(
             R"({"shape":"hinh_thang","day":"0","day_lon":"6","day_be":"4","options":["15","16"],"answer":"15"})")},
        {with(R"({"shape":"hinh_thang","day_lon":"4","day_be":"6"})"),
         R"(item dien_tich_hinh (hinh_thang) "day_lon" không lớn hơn "day_be" — đáy lớn PHẢI > đáy bé)"},
        {with(R"({"shape":"hinh_thang","day_lon":"6","day_be":"0"})"),
         R"(item dien_tich_hinh (hinh_thang) "day_lon"/"day_be"/"cao" phải > 0)"},
        {with(R"({"shape":"hinh_thang","day_lon":"6","day_be":null})"),
         R"(item dien_tich_hinh (hinh_thang) thiếu hoặc sai "day_be" (chuỗi thập phân))"},
        {with(R"({"day":""})"),
         R"(item dien_tich_hinh (tam_giac) thiếu hoặc sai "day" (chuỗi thập phân, vd "5.2"))"},
        {with(R"({"cao":"3cm"})"),
         R"(item dien_tich_hinh (tam_giac) thiếu hoặc sai "cao" (chuỗi thập phân))"},
        {with(R"({"day":"-1"})"), R"(item dien_tich_hinh (tam_giac) "day"/"cao" phải > 0)"},
        {with(R"({"answer":"7,8"})"),
         R"(item dien_tich_hinh có "answer" ("7,8") không hợp lệ — cần dạng chuỗi thập phân)"},
        {with(R"({"unit":"  "})"),
         R"(item dien_tich_hinh thiếu "unit" (đơn vị đo độ dài, vd "cm"))"},
        {with(R"({"mode":"chu_vi"})"),
         R"(item dien_tich_hinh có shape="tam_giac" nhưng mode="chu_vi" — CHỈ "hinh_tron" mới có chu vi trong type này (tam_giac/hinh_thang LUÔN phải mode="dien_tich"; chu vi tam giác/tứ giác dùng type "da_giac_canh" riêng))"},
        {with(R"({"mode":"the_tich"})"),
         R"(item dien_tich_hinh (tam_giac) có "mode" ("the_tich") không hợp lệ — chỉ nhận "dien_tich")"},
        {with(R"({"shape":"hinh_tron","mode":"Dien_tich"})"),
         R"(item dien_tich_hinh (hinh_tron) có "mode" ("Dien_tich") không hợp lệ — chỉ nhận "dien_tich"/"chu_vi"/"so_sanh")"},
        {with(R"({"shape":"hinh_vuong"})"),
         R"(item dien_tich_hinh có "shape" ("hinh_vuong") không hợp lệ — chỉ nhận tam_giac/hinh_thang/hinh_tron)"},
    };
    check_item_cases(cases);
}

// Radius 2 gives 12.56 for both area and circumference, since 2 × 2 and 2 × 2 are the same before
// the product with 3.14. Diameter 5 tells them apart: the area 19.625 rounds up to 19.63, and the
// circumference is 15.70, which "15.7" equals.
TEST(AreaByFormula, CirclesUsePiRoundedToTwoPlaces)
{
    // The unrounded 19.625 is refused, so answers must carry the rounded value. Radius 1.25 gives
    // 2.5 × 3.14 = 7.85 exactly, and there is no tolerance for 7.86. Changing only the shape
    // leaves both circle measures at "0", which counts as giving neither; radius 1 with diameter 2
    // is refused although the two agree.
    const item_case cases[] = {
        {with(R"({"shape":"hinh_tron","ban_kinh":"2","options":["12.56","12"],"answer":"12.56"})"),
         with(R"({"shape":"hinh_tron","ban_kinh":"2","options":["12.56","12"],"answer":"12.56"})")},
        {with(
             R"({"shape":"hinh_tron","mode":"chu_vi","ban_kinh":"2","options":["12.56","12"],"answer":"12.56"})"),
         with(
             R"({"shape":"hinh_tron","mode":"chu_vi","ban_kinh":"2","options":["12.56","12"],"answer":"12.56"})")},
        {with(
             R"({"shape":"hinh_tron","duong_kinh":"5","options":["19.625","20"],"answer":"19.625"})"),
         R"(item dien_tich_hinh có "answer" ("19.625") sai — PHẢI = "19.63" (shape="hinh_tron", mode="dien_tich"))"},
        {with(
             R"({"shape":"hinh_tron","mode":"chu_vi","duong_kinh":"5","options":["15.7","16"],"answer":"15.7"})"),
         with(
             R"({"shape":"hinh_tron","mode":"chu_vi","duong_kinh":"5","options":["15.7","16"],"answer":"15.7"})")},
        {with(R"({"shape":"hinh_tron","mode":"chu_vi","ban_kinh":"1.25","answer":"7.86"})"),
         R"(item dien_tich_hinh có "answer" ("7.86") sai — PHẢI = "7.85" (shape="hinh_tron", mode="chu_vi"))"},
        {with(R"({"shape":"hinh_tron"})"),
         R"(item dien_tich_hinh (hinh_tron) thiếu "ban_kinh"/"duong_kinh" — PHẢI cung cấp ĐÚNG 1 trong 2 là số THẬT (>0), cái còn lại đặt "0")"},
        {with(R"({"shape":"hinh_tron","mode":"chu_vi","ban_kinh":"1","duong_kinh":"2"})"),
         R"(item dien_tich_hinh (hinh_tron) "ban_kinh" VÀ "duong_kinh" đều là số THẬT (>0) — chỉ ĐÚNG 1 trong 2 được là số thật, cái còn lại PHẢI đặt "0")"},
    };
    check_item_cases(cases);
}

// The sign compares figure A with B, where B is either gia_tri_b or a second figure. Accepted
// items come back with the answer moved to the front of the options and the other two signs in
// their old order, and "A < B" is reduced to "<".
TEST(AreaByFormula, Comparison)
{
    // The circumference is 10 × 3.14 = 31.40, just below 32, so the right sign is "<". The area of
    // the same circle would be 78.50 and turn the sign round, which proves that so_sanh_quantity
    // is obeyed.
    const char* circle_vs_32 =
        R"({"shape":"hinh_tron","mode":"so_sanh","so_sanh_quantity":"chu_vi","duong_kinh":"10","gia_tri_b":"32"})";
    // The trapezium row ties on purpose: (4 + 2) × 2.6 ÷ 2 = 7.8, the area of the base triangle,
    // so "=" is right. A negative gia_tri_b is an ordinary value, and 7.8 is greater than -8. A
    // missing so_sanh_quantity means area, but an empty one is refused. Messages about a measure
    // name the figure at fault, A or B, together with its shape. The last row has a correct
    // comparison and fails only for its unit.
    const item_case cases[] = {
        {with(circle_vs_32, with(R"({"options":[">","<","="],"answer":"A < B"})")),
         with(circle_vs_32, with(R"({"options":["<",">","="],"answer":"<"})"))},
        {with(circle_vs_32, with(R"({"options":[">","<","="],"answer":">"})")),
         R"(item dien_tich_hinh (so_sanh) có "answer" (">") sai — giá trị hình A (31.40) so vế B (32) PHẢI là "<")"},
        {with(circle_vs_32, with(R"({"options":["<",">","=","="],"answer":"<"})")),
         R"(item dien_tich_hinh (so_sanh) có "options" (["<", ">", "=", "="]) không hợp lệ — PHẢI đúng 3 phần tử "<"/"="/">")"},
        // Figure B: the default quantity is the area; gia_tri_b empty or blank is no value.
        {with(
             R"({"mode":"so_sanh","shape_b":"hinh_thang","day_lon_b":"4","day_be_b":"2","cao_b":"2.6","gia_tri_b":"  ","options":["=","<",">"],"answer":"="})"),
         with(
             R"({"mode":"so_sanh","shape_b":"hinh_thang","day_lon_b":"4","day_be_b":"2","cao_b":"2.6","gia_tri_b":"  ","options":["=","<",">"],"answer":"="})")},
        {R"({"type":"dien_tich_hinh","shape":"tam_giac","mode":"so_sanh","day":"2","cao":"2","gia_tri_b":null,"shape_b":"tam_giac","day_b":"1","cao_b":"2","options":["<","=",">"],"answer":">","unit":"m"})",
         R"({"type":"dien_tich_hinh","shape":"tam_giac","mode":"so_sanh","day":"2","cao":"2","gia_tri_b":null,"shape_b":"tam_giac","day_b":"1","cao_b":"2","options":[">","<","="],"answer":">","unit":"m"})"},
        {with(R"({"mode":"so_sanh","gia_tri_b":-8,"options":["<","=",">"],"answer":">"})"),
         with(R"({"mode":"so_sanh","gia_tri_b":-8,"options":[">","<","="],"answer":">"})")},
        {with(R"({"mode":"so_sanh","gia_tri_b":"bảy"})"),
         R"(item dien_tich_hinh (so_sanh) có "gia_tri_b" ("bảy") không hợp lệ — cần chuỗi thập phân)"},
        {with(R"({"mode":"so_sanh","so_sanh_quantity":"chu_vi"})"),
         R"(item dien_tich_hinh (so_sanh, hình A shape="tam_giac") "so_sanh_quantity"="chu_vi" nhưng shape="tam_giac" — CHỈ hinh_tron mới có chu vi trong type này)"},
        {with(R"({"mode":"so_sanh","so_sanh_quantity":""})"),
         R"(item dien_tich_hinh (so_sanh, hình A shape="tam_giac") "so_sanh_quantity" ("") không hợp lệ — chỉ nhận "dien_tich"/"chu_vi")"},
        {with(R"({"mode":"so_sanh","shape_b":"hinh_tron","ban_kinh_b":"0"})"),
         R"(item dien_tich_hinh (so_sanh, hình B shape_b="hinh_tron") thiếu "ban_kinh_b"/"duong_kinh_b" — PHẢI cung cấp ĐÚNG 1 trong 2 là số THẬT (>0), cái còn lại đặt "0")"},
        {with(R"({"mode":"so_sanh","shape_b":"vuong"})"),
         R"(item dien_tich_hinh (so_sanh, hình B shape_b="vuong") "shape_b" ("vuong") không hợp lệ — chỉ nhận tam_giac/hinh_thang/hinh_tron)"},
        {with(R"({"mode":"so_sanh","shape_b":"tam_giac","day_b":"x"})"),
         R"(item dien_tich_hinh (so_sanh, hình B shape_b="tam_giac") thiếu hoặc sai "day_b" (chuỗi thập phân, vd "5.2"))"},
        {with(
             R"({"mode":"so_sanh","gia_tri_b":"7.8","options":["<","=",">"],"answer":"=","unit":null})"),
         R"(item dien_tich_hinh thiếu "unit" (đơn vị đo độ dài, vd "cm"))"},
    };
    check_item_cases(cases);
}

// Measures whose exact products leave 64 bits refuse the item instead of wrapping.
TEST(AreaByFormula, OverflowIsRefused)
{
    // The rows overflow at different steps, with a limit of about 9.22 × 10^18. The triangle's
    // product is near 10^20. The radius squares to 10^18, which fits, and overflows only when
    // multiplied by the 314 of pi. The trapezium's long base is the largest 64-bit integer, so
    // adding 1 is already too much. The last row reaches 9 × 10^16 × 314 inside a comparison,
    // showing that this path refuses with the same message as the value modes.
    const item_case cases[] = {
        {with(R"({"day":"9999999999","cao":"9999999999"})"),
         R"(item dien_tich_hinh có giá trị quá lớn)"},
        {with(R"({"shape":"hinh_tron","ban_kinh":"1000000000"})"),
         R"(item dien_tich_hinh có giá trị quá lớn)"},
        {with(R"({"shape":"hinh_thang","day_lon":"9223372036854775807","day_be":"1"})"),
         R"(item dien_tich_hinh có giá trị quá lớn)"},
        {with(
             R"({"mode":"so_sanh","gia_tri_b":"1","shape":"hinh_tron","so_sanh_quantity":"chu_vi","duong_kinh":"90000000000000000"})"),
         R"(item dien_tich_hinh có giá trị quá lớn)"},
    };
    check_item_cases(cases);
}

} // namespace
} // namespace quillamo::lessons
