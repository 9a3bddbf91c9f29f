/*
 * Pins down the three plane figure item kinds through tables of text pairs: an input item as JSON,
 * then either the normalized item or the exact refusal message. Each table goes to
 * check_item_cases in one call. Because messages are matched in full, a change to wording, number
 * form or order of checks shows up here. Several refused items leave out later members or give a
 * correct answer, so that the message proves which rule stopped them.
 */
#include "lessons/testing/item_cases.hpp"

#include <gtest/gtest.h>

namespace quillamo::lessons {
namespace {

using testing::check_item_cases;
using testing::item_case;

// The pair vuong and hinh_thoi is asked about three properties: both have equal sides, only vuong
// has a right angle, and both have parallel opposite sides, so the right answers are same,
// different, same. tam_giac and tu_giac both lack parallel opposite sides, which also counts as
// the same, while 3 sides against 4 is different.
TEST(PlaneFigureComparison, Cases)
{
    // The stray 3 among the options is dropped and the order of the two texts is kept. hinh_tron
    // against itself gets the message about comparing a shape with itself, whereas against vuong
    // it is reported as an invalid name. A missing shape_b is read as empty text and fails as an
    // invalid shape.
    const item_case cases[] = {
        {R"({"type":"so_sanh_hinh","shape_a":"vuong","shape_b":"hinh_thoi","property":"canh_bang_nhau","options":["Giống nhau","Khác nhau"],"answer":"Giống nhau"})",
         R"({"type":"so_sanh_hinh","shape_a":"vuong","shape_b":"hinh_thoi","property":"canh_bang_nhau","options":["Giống nhau","Khác nhau"],"answer":"Giống nhau"})"},
        {R"({"type":"so_sanh_hinh","shape_a":"vuong","shape_b":"hinh_thoi","property":"co_goc_vuong","options":["Khác nhau","Giống nhau",3],"answer":"Khác nhau"})",
         R"({"type":"so_sanh_hinh","shape_a":"vuong","shape_b":"hinh_thoi","property":"co_goc_vuong","options":["Khác nhau","Giống nhau"],"answer":"Khác nhau"})"},
        {R"({"type":"so_sanh_hinh","shape_a":"vuong","shape_b":"hinh_thoi","property":"canh_doi_song_song","options":["Giống nhau","Khác nhau"],"answer":"Khác nhau"})",
         R"(item so_sanh_hinh có "answer" ("Khác nhau") sai — so "canh_doi_song_song" giữa "vuong" và "hinh_thoi" thực ra PHẢI là "Giống nhau")"},
        {R"({"type":"so_sanh_hinh","shape_a":"tam_giac","shape_b":"tu_giac","property":"canh_doi_song_song","options":["Giống nhau","Khác nhau"],"answer":"Giống nhau"})",
         R"({"type":"so_sanh_hinh","shape_a":"tam_giac","shape_b":"tu_giac","property":"canh_doi_song_song","options":["Giống nhau","Khác nhau"],"answer":"Giống nhau"})"},
        {R"({"type":"so_sanh_hinh","shape_a":"tam_giac","shape_b":"tu_giac","property":"so_canh","options":["Giống nhau","Khác nhau"],"answer":"Giống nhau"})",
         R"(item so_sanh_hinh có "answer" ("Giống nhau") sai — so "so_canh" giữa "tam_giac" và "tu_giac" thực ra PHẢI là "Khác nhau")"},
        {R"({"type":"so_sanh_hinh","shape_a":"hinh_tron","shape_b":"hinh_tron","property":"so_canh"})",
         R"(item so_sanh_hinh có "shape_a"="shape_b"=("hinh_tron") — so sánh 1 hình với chính nó là vô nghĩa)"},
        {R"({"type":"so_sanh_hinh","shape_a":"hinh_tron","shape_b":"vuong","property":"so_canh"})",
         R"(item so_sanh_hinh có "shape_a" ("hinh_tron") không hợp lệ — chỉ nhận tam_giac/vuong/chu_nhat/tu_giac/hinh_binh_hanh/hinh_thoi (hình có khái niệm cạnh/góc rõ ràng))"},
        {R"({"type":"so_sanh_hinh","shape_a":"vuong","property":"so_canh"})",
         R"(item so_sanh_hinh có "shape_b" ("") không hợp lệ — chỉ nhận tam_giac/vuong/chu_nhat/tu_giac/hinh_binh_hanh/hinh_thoi (hình có khái niệm cạnh/góc rõ ràng))"},
        {R"({"type":"so_sanh_hinh","shape_a":"vuong","shape_b":"tu_giac","property":"so_goc"})",
         R"(item so_sanh_hinh có "property" ("so_goc") không hợp lệ — chỉ nhận so_canh/canh_bang_nhau/co_goc_vuong/canh_doi_song_song)"},
        {R"({"type":"so_sanh_hinh","shape_a":"vuong","shape_b":"tu_giac","property":"so_canh","options":["Giống nhau"],"answer":"Giống nhau"})",
         R"(item so_sanh_hinh có "options" (["Giống nhau"]) không hợp lệ — cần ĐÚNG 2 phần tử ["Giống nhau","Khác nhau"])"},
    };
    check_item_cases(cases);
}

// Lenient reading cuts fractions off: rows "3.9" becomes 3, so the area is 3 * 4 = 12, and the
// options "12", "x", 13.7 become 12 and 13. For the perimeter, 2 * (3 + 4) = 14 and the answer
// 14.9 is accepted as 14.
TEST(PlaneFigureGrid, Cases)
{
    // The answer 12 is right for the area of this grid but refused for its perimeter. Rows 0 and
    // cols 11 lie just outside the limits, and an absent or non-numeric size prints as None. The
    // mode is case-sensitive, so "Area" fails. The last case has a correct answer that its options
    // do not hold, which shows that the options are checked on their own.
    const item_case cases[] = {
        {R"({"type":"hinh_luoi","rows":"3.9","cols":4,"mode":"area","options":["12","x",13.7],"answer":"12"})",
         R"({"type":"hinh_luoi","rows":3,"cols":4,"mode":"area","options":[12,13],"answer":12})"},
        {R"({"type":"hinh_luoi","rows":3,"cols":4,"mode":"perimeter","options":[14],"answer":14.9})",
         R"({"type":"hinh_luoi","rows":3,"cols":4,"mode":"perimeter","options":[14],"answer":14})"},
        {R"({"type":"hinh_luoi","rows":0,"cols":4,"mode":"area"})",
         R"(item hinh_luoi có "rows" (Some(0))/"cols" (Some(4)) không hợp lệ (cần 2 số nguyên trong [1, 10]))"},
        {R"({"type":"hinh_luoi","rows":3,"cols":11,"mode":"area"})",
         R"(item hinh_luoi có "rows" (Some(3))/"cols" (Some(11)) không hợp lệ (cần 2 số nguyên trong [1, 10]))"},
        {R"({"type":"hinh_luoi","cols":"ba","mode":"area"})",
         R"(item hinh_luoi có "rows" (None)/"cols" (None) không hợp lệ (cần 2 số nguyên trong [1, 10]))"},
        {R"({"type":"hinh_luoi","rows":3,"cols":4,"mode":"Area","answer":12})",
         R"(item hinh_luoi có "mode" ("Area") không hợp lệ (chỉ nhận "area" hoặc "perimeter"))"},
        {R"({"type":"hinh_luoi","rows":3,"cols":4,"mode":"perimeter","answer":12})",
         R"(item hinh_luoi có "answer" (Some(12)) không khớp giá trị thật của rows=3, cols=4, mode="perimeter" (cần = 14))"},
        {R"({"type":"hinh_luoi","rows":3,"cols":4,"mode":"area"})",
         R"(item hinh_luoi có "answer" (None) không khớp giá trị thật của rows=3, cols=4, mode="area" (cần = 12))"},
        {R"({"type":"hinh_luoi","rows":3,"cols":4,"mode":"area","options":[11,13],"answer":12})",
         R"(item hinh_luoi có "options" ([11, 13]) không chứa đáp án đúng (12))"},
    };
    check_item_cases(cases);
}

// Sides are cut to integers before they are added: "2", 3 and 4.9 give 2 + 3 + 4 = 9, which is the
// accepted answer. The figure is judged before the answer, so [2, 3, 5] is refused although 10 is
// its correct sum.
TEST(PlaneFigurePolygon, Cases)
{
    // [5, 3, 5, 3] and [5, 5, 3, 3] share the perimeter 16, so only the order of the sides
    // separates the accepted rectangle from the refused one. Likewise 17 is the true sum of [4, 4,
    // 4, 5], and the equal-sides rule alone refuses it. Zero, negative and surplus sides fail
    // before the unit is looked at, and a blank unit is reported ahead of the answer.
    const item_case cases[] = {
        {R"({"type":"da_giac_canh","shape":"tam_giac","side_lengths":["2",3,4.9],"unit":" cm ","options":["9",8],"answer":"9"})",
         R"({"type":"da_giac_canh","shape":"tam_giac","side_lengths":[2,3,4],"unit":"cm","options":[9,8],"answer":9})"},
        {R"({"type":"da_giac_canh","shape":"tam_giac","side_lengths":[2,3,5],"unit":"cm","options":[10],"answer":10})",
         R"(item da_giac_canh (tam_giac) có side_lengths [2, 3, 5] KHÔNG dựng được tam giác thật (vi phạm bất đẳng thức tam giác: 1 cạnh phải nhỏ hơn tổng 2 cạnh còn lại))"},
        {R"({"type":"da_giac_canh","shape":"chu_nhat","side_lengths":[5,3,5,3],"unit":"m","options":[16],"answer":16})",
         R"({"type":"da_giac_canh","shape":"chu_nhat","side_lengths":[5,3,5,3],"unit":"m","options":[16],"answer":16})"},
        {R"({"type":"da_giac_canh","shape":"chu_nhat","side_lengths":[5,5,3,3],"unit":"m","options":[16],"answer":16})",
         R"(item da_giac_canh (chu_nhat) có side_lengths [5, 5, 3, 3] không hợp lệ (cần cạnh đối bằng nhau: [0]=[2] và [1]=[3], thứ tự [trên,phải,dưới,trái]))"},
        {R"({"type":"da_giac_canh","shape":"vuong","side_lengths":[4,4,4,5],"unit":"m","options":[17],"answer":17})",
         R"(item da_giac_canh (vuong) có side_lengths [4, 4, 4, 5] không hợp lệ (hình vuông cần cả 4 cạnh bằng nhau))"},
        {R"({"type":"da_giac_canh","shape":"tu_giac","side_lengths":[1,2,3,9],"unit":"m","options":[15],"answer":15})",
         R"({"type":"da_giac_canh","shape":"tu_giac","side_lengths":[1,2,3,9],"unit":"m","options":[15],"answer":15})"},
        {R"({"type":"da_giac_canh","shape":"ngu_giac","side_lengths":[1,2,3,9,9]})",
         R"(item da_giac_canh có "shape" ("ngu_giac") không hợp lệ (chỉ nhận tam_giac/tu_giac/chu_nhat/vuong))"},
        {R"({"type":"da_giac_canh","shape":"tu_giac","side_lengths":[1,2,0,9]})",
         R"(item da_giac_canh (shape="tu_giac") có "side_lengths" ([1, 2, 0, 9]) không hợp lệ (cần ĐÚNG 4 số nguyên dương))"},
        {R"({"type":"da_giac_canh","shape":"tam_giac","side_lengths":[3,4,-5]})",
         R"(item da_giac_canh (shape="tam_giac") có "side_lengths" ([3, 4, -5]) không hợp lệ (cần ĐÚNG 3 số nguyên dương))"},
        {R"({"type":"da_giac_canh","shape":"tam_giac","side_lengths":[3,4,5,6]})",
         R"(item da_giac_canh (shape="tam_giac") có "side_lengths" ([3, 4, 5, 6]) không hợp lệ (cần ĐÚNG 3 số nguyên dương))"},
        {R"({"type":"da_giac_canh","shape":"tam_giac","side_lengths":[3,4,5],"unit":"   ","answer":12})",
         R"(item da_giac_canh thiếu "unit" (đơn vị đo, vd "cm"))"},
        {R"({"type":"da_giac_canh","shape":"tam_giac","side_lengths":[3,4,5],"unit":"cm","answer":"mười hai"})",
         R"(item da_giac_canh có "answer" (None) sai — chu vi thật (tổng side_lengths) phải = 12)"},
        {R"({"type":"da_giac_canh","shape":"tam_giac","side_lengths":[3,4,5],"unit":"cm","options":[11,13],"answer":12})",
         R"(item da_giac_canh có "options" ([11, 13]) không chứa đáp án đúng (12))"},
    };
    check_item_cases(cases);
}

// Sides near the 64-bit limit (saturated from huge numbers) never wrap around.
TEST(PlaneFigurePolygon, HugeSidesAreRefusedNotWrapped)
{
    // 1e30 saturates to the largest 64-bit value, so adding any two sides overflows and the
    // triangle test fails. Four sides of 4e18 pass the square rule, but the third addition would
    // reach 12e18, above the limit of about 9.22e18, and the item is refused as too large. The
    // last case runs through 2e18, 4e18, 6e18 and 9e18, which still fits, and its answer given as
    // the text "9e18" is stored as an integer.
    const item_case cases[] = {
        {R"({"type":"da_giac_canh","shape":"tam_giac","side_lengths":[1e30,1e30,1e30],"unit":"cm","answer":1})",
         R"(item da_giac_canh (tam_giac) có side_lengths [9223372036854775807, 9223372036854775807, 9223372036854775807] KHÔNG dựng được tam giác thật (vi phạm bất đẳng thức tam giác: 1 cạnh phải nhỏ hơn tổng 2 cạnh còn lại))"},
        {R"({"type":"da_giac_canh","shape":"vuong","side_lengths":[4e18,4e18,4e18,4e18],"unit":"cm","answer":1})",
         R"(item da_giac_canh có giá trị quá lớn)"},
        {R"({"type":"da_giac_canh","shape":"tu_giac","side_lengths":[2e18,2e18,2e18,3e18],"unit":"cm","options":[9000000000000000000],"answer":"9e18"})",
         R"({"type":"da_giac_canh","shape":"tu_giac","side_lengths":[2000000000000000000,2000000000000000000,2000000000000000000,3000000000000000000],"unit":"cm","options":[9000000000000000000],"answer":9000000000000000000})"},
    };
    check_item_cases(cases);
}

} // namespace
} // namespace quillamo::lessons
