/*
 * Runs the ratio and percentage item rules over tables of cases. A case pairs an item's JSON text
 * with the expected outcome: the same JSON when the item is accepted, or the full refusal message
 * when it is not. Accepted items carry at least two options including the answer, because that
 * check comes last. Many refused items leave out options, labels or even the answer, since an
 * earlier check stops them, so reordering the checks in the rules can change the message a case
 * expects.
 */
#include "lessons/testing/item_cases.hpp"

#include <gtest/gtest.h>

namespace quillamo::lessons {
namespace {

using testing::check_item_cases;
using testing::item_case;

// Covers the lowest-terms ratio: how loosely the answer may be spelled, which JSON numbers count
// as integers, and the upper end of the 64-bit range.
TEST(RatioTiSo, Cases)
{
    // Spaces around the numbers are accepted, but the options must then repeat the same spelling,
    // which separates the second case from the third. 12.0, "8" and 1e1 are reported as missing
    // integers, and so is 9223372036854775808, one more than a signed 64-bit integer can hold. The
    // last case uses two neighbouring integers at the top of the range; neighbours share no
    // divisor above 1, so the ratio is already in lowest terms and is accepted.
    const item_case cases[] = {
        {R"({"type":"ti_so","a":6,"b":8,"answer":"3:4","options":["3:4","6:8"]})",
         R"({"type":"ti_so","a":6,"b":8,"answer":"3:4","options":["3:4","6:8"]})"},
        {R"({"type":"ti_so","a":6,"b":8,"answer":" 3 : 4 ","options":[" 3 : 4 ","4:3"]})",
         R"({"type":"ti_so","a":6,"b":8,"answer":" 3 : 4 ","options":[" 3 : 4 ","4:3"]})"},
        {R"({"type":"ti_so","a":6,"b":8,"answer":" 3 : 4 ","options":["3:4","4:3"]})",
         R"(item ti_so có "options" (["3:4", "4:3"]) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng (" 3 : 4 "))"},
        {R"({"type":"ti_so","a":6,"b":8,"answer":"6:8"})",
         R"(item ti_so có "answer" ("6:8") sai — tỉ số 6:8 rút gọn tối giản PHẢI = "3:4")"},
        {R"({"type":"ti_so","a":6,"b":8,"answer":"3/4"})",
         R"(item ti_so có "answer" ("3/4") không hợp lệ — cần dạng "p:q" (2 số nguyên cách nhau dấu ":", vd "3:4"))"},
        {R"({"type":"ti_so","a":6,"b":8,"answer":"3:4:1"})",
         R"(item ti_so có "answer" ("3:4:1") không hợp lệ — cần dạng "p:q" (2 số nguyên cách nhau dấu ":", vd "3:4"))"},
        {R"({"type":"ti_so","a":12.0,"b":8,"answer":"3:2"})",
         R"(item ti_so thiếu "a" (số nguyên))"},
        {R"({"type":"ti_so","a":12,"b":"8","answer":"3:2"})",
         R"(item ti_so thiếu "b" (số nguyên))"},
        {R"({"type":"ti_so","a":12,"b":1e1,"answer":"6:5"})",
         R"(item ti_so thiếu "b" (số nguyên))"},
        {R"({"type":"ti_so","a":9223372036854775808,"b":2,"answer":"1:1"})",
         R"(item ti_so thiếu "a" (số nguyên))"},
        {R"({"type":"ti_so","a":0,"b":8,"answer":"0:1"})",
         R"(item ti_so có "a"/"b" (0/8) phải > 0 — tỉ số lớp 5 chỉ xét số dương)"},
        {R"({"type":"ti_so","a":9223372036854775807,"b":9223372036854775806,"answer":"9223372036854775807:9223372036854775806","options":["9223372036854775807:9223372036854775806","1:1"]})",
         R"({"type":"ti_so","a":9223372036854775807,"b":9223372036854775806,"answer":"9223372036854775807:9223372036854775806","options":["9223372036854775807:9223372036854775806","1:1"]})"},
    };
    check_item_cases(cases);
}

// Covers the percentage of a to b: the required sign, the rounding to two places and the
// comparison by value.
TEST(RatioTiSoPhanTram, Cases)
{
    // A space before the sign is accepted and one after it is not, because the sign has to be the
    // last character. 200 ÷ 3 rounds to 66.67, so the cut-off "66.66%" is wrong, while "12.50%"
    // equals 12.5. The item without an answer gets the message for a missing sign, as its answer
    // reads as empty text. a = 0 passes the range check and expects "0%". In the overflow case a ×
    // 100 is 9223372036854775900, just past the signed 64-bit maximum of 9223372036854775807; an a
    // smaller by one would still fit.
    const item_case cases[] = {
        {R"({"type":"ti_so_phan_tram","a":1,"b":3,"answer":"33.33%","options":["33.33%","30%"]})",
         R"({"type":"ti_so_phan_tram","a":1,"b":3,"answer":"33.33%","options":["33.33%","30%"]})"},
        {R"({"type":"ti_so_phan_tram","a":1,"b":3,"answer":"33.33 %","options":["33.33 %","30%"]})",
         R"({"type":"ti_so_phan_tram","a":1,"b":3,"answer":"33.33 %","options":["33.33 %","30%"]})"},
        {R"({"type":"ti_so_phan_tram","a":1,"b":3,"answer":"33.33"})",
         R"(item ti_so_phan_tram có "answer" ("33.33") thiếu hậu tố "%" — tỉ số phần trăm PHẢI viết kèm "%")"},
        {R"({"type":"ti_so_phan_tram","a":1,"b":3,"answer":"33.33% "})",
         R"(item ti_so_phan_tram có "answer" ("33.33% ") thiếu hậu tố "%" — tỉ số phần trăm PHẢI viết kèm "%")"},
        {R"({"type":"ti_so_phan_tram","a":1,"b":3})",
         R"(item ti_so_phan_tram có "answer" ("") thiếu hậu tố "%" — tỉ số phần trăm PHẢI viết kèm "%")"},
        {R"({"type":"ti_so_phan_tram","a":1,"b":3,"answer":"33,33%"})",
         R"(item ti_so_phan_tram có "answer" ("33,33%") không hợp lệ — phần số trước "%" phải là chuỗi thập phân)"},
        {R"({"type":"ti_so_phan_tram","a":2,"b":3,"answer":"66.66%"})",
         R"(item ti_so_phan_tram có "answer" ("66.66%") sai — tỉ số phần trăm của 2 và 3 PHẢI = "66.67%")"},
        {R"({"type":"ti_so_phan_tram","a":1,"b":8,"answer":"12.50%","options":["12.50%","12%"]})",
         R"({"type":"ti_so_phan_tram","a":1,"b":8,"answer":"12.50%","options":["12.50%","12%"]})"},
        {R"({"type":"ti_so_phan_tram","a":3,"b":4,"answer":"75.0%","options":["75.0%"]})",
         R"(item ti_so_phan_tram có "options" (["75.0%"]) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ("75.0%"))"},
        {R"({"type":"ti_so_phan_tram","a":0,"b":5,"answer":"1%"})",
         R"(item ti_so_phan_tram có "answer" ("1%") sai — tỉ số phần trăm của 0 và 5 PHẢI = "0%")"},
        {R"({"type":"ti_so_phan_tram","a":-1,"b":5,"answer":"1%"})",
         R"(item ti_so_phan_tram có "a"/"b" (-1/5) không hợp lệ — "a" >= 0, "b" phải > 0)"},
        {R"({"type":"ti_so_phan_tram","b":5,"answer":"1%"})",
         R"(item ti_so_phan_tram thiếu "a" (số nguyên))"},
        {R"({"type":"ti_so_phan_tram","a":1,"b":"5","answer":"20%"})",
         R"(item ti_so_phan_tram thiếu "b" (số nguyên))"},
        // a × 100 beyond 64 bits refuses the item instead of wrapping around.
        {R"({"type":"ti_so_phan_tram","a":92233720368547759,"b":1,"answer":"1%"})",
         R"(item ti_so_phan_tram có giá trị quá lớn)"},
    };
    check_item_cases(cases);
}

// Covers a percentage of a number, where the answer has no percent sign and decimals are written
// with a point.
TEST(RatioGiaTriPhanTram, Cases)
{
    // 25 × 18 ÷ 100 is 4.5, so "4.50" is accepted by value, and 20 × 45 ÷ 100 is 9, so "8" is
    // wrong. "4,5" is the right value for 15% of 30 but is refused for its comma. Unlike a in the
    // ratio percentage, a percent of 0 is out of range. A number in quotes and a null count as
    // missing integers. The last case multiplies 2^32 by itself, and the product 2^64 does not
    // fit.
    const item_case cases[] = {
        {R"({"type":"gia_tri_phan_tram","percent":25,"n":18,"answer":"4.50","options":["4.50","4"]})",
         R"({"type":"gia_tri_phan_tram","percent":25,"n":18,"answer":"4.50","options":["4.50","4"]})"},
        {R"({"type":"gia_tri_phan_tram","percent":20,"n":45,"answer":"8"})",
         R"(item gia_tri_phan_tram có "answer" ("8") sai — 20% của 45 PHẢI = "9")"},
        {R"({"type":"gia_tri_phan_tram","percent":15,"n":30,"answer":"4,5"})",
         R"(item gia_tri_phan_tram có "answer" ("4,5") không hợp lệ — cần dạng chuỗi thập phân)"},
        {R"({"type":"gia_tri_phan_tram","percent":0,"n":30,"answer":"0"})",
         R"(item gia_tri_phan_tram có "percent"/"n" (0/30) phải > 0)"},
        {R"({"type":"gia_tri_phan_tram","percent":"20","n":30,"answer":"6"})",
         R"(item gia_tri_phan_tram thiếu "percent" (số nguyên))"},
        {R"({"type":"gia_tri_phan_tram","percent":20,"n":null,"answer":"6"})",
         R"(item gia_tri_phan_tram thiếu "n" (số nguyên))"},
        {R"({"type":"gia_tri_phan_tram","percent":4294967296,"n":4294967296,"answer":"1"})",
         R"(item gia_tri_phan_tram có giá trị quá lớn)"},
    };
    check_item_cases(cases);
}

// Covers finding two numbers from their sum or difference and their ratio, with refusals for the
// relation, the numbers, the question, the answer, the labels and the options.
TEST(RatioTimHaiSo, Cases)
{
    // The shared members of a valid item, without the braces, so that a case can append its own
    // question, answer and options. 40 ÷ (3 + 5) is 5, so the numbers are 15 and 25.
    const std::string tong =
        R"("type":"tim_hai_so_tu_ti_so","quan_he":"tong","gia_tri":40,"ti_so_a":3,"ti_so_b":5,"label_a":"Số thứ nhất","label_b":"Số thứ hai")";
    // The same kind of fragment for a difference: 12 ÷ (5 - 2) is 4, so the numbers are 20 and 8.
    const std::string hieu =
        R"("type":"tim_hai_so_tu_ti_so","quan_he":"hieu","gia_tri":12,"ti_so_a":5,"ti_so_b":2,"label_a":"Con","label_b":"Mẹ")";
    // The cases written out in full break or omit a member that the fragments hold fixed. 41
    // leaves a remainder of 1 over 8 parts. A label of spaces is refused like an absent one. With
    // ti_so_a given as 3.0 and ti_so_b absent, ti_so_a is reported, because it is read first. In
    // the first overflow case the sum of the parts does not fit; in the second the parts differ by
    // 1, so one part is the full gia_tri and multiplying it by 3 does not fit.
    const item_case cases[] = {
        {"{" + tong + R"(,"hoi":"so_be","answer":"15","options":["15","25"]})",
         "{" + tong + R"(,"hoi":"so_be","answer":"15","options":["15","25"]})"},
        {"{" + tong + R"(,"hoi":"so_lon","answer":"15"})",
         R"(item tim_hai_so_tu_ti_so có "answer" ("15") sai — hỏi "so_lon" PHẢI = 25)"},
        {"{" + hieu + R"(,"hoi":"so_lon","answer":"20","options":["20","8"]})",
         "{" + hieu + R"(,"hoi":"so_lon","answer":"20","options":["20","8"]})"},
        {"{" + hieu + R"(,"hoi":"so_be","answer":" 8"})",
         R"(item tim_hai_so_tu_ti_so có "answer" (" 8") không hợp lệ — cần chuỗi số nguyên)"},
        {"{" + hieu + R"(,"hoi":"so_nho","answer":"8"})",
         R"(item tim_hai_so_tu_ti_so có "hoi" ("so_nho") không hợp lệ — chỉ nhận "so_be"/"so_lon")"},
        {R"({"type":"tim_hai_so_tu_ti_so","quan_he":"hieu","gia_tri":12,"ti_so_a":3,"ti_so_b":3,"hoi":"so_be","answer":"8"})",
         R"(item tim_hai_so_tu_ti_so có quan_he="hieu" nhưng "ti_so_a" = "ti_so_b" — hiệu 2 số sẽ = 0, vô nghĩa)"},
        {R"({"type":"tim_hai_so_tu_ti_so","quan_he":"tong","gia_tri":41,"ti_so_a":3,"ti_so_b":5,"hoi":"so_be","answer":"15"})",
         R"(item tim_hai_so_tu_ti_so có "gia_tri" (41) không chia hết cho tổng số phần (8, quan_he="tong") — bài toán tổng-tỉ/hiệu-tỉ lớp 5 luôn chia hết, chọn lại số cho khớp)"},
        {R"({"type":"tim_hai_so_tu_ti_so","quan_he":"tích","gia_tri":40,"ti_so_a":3,"ti_so_b":5,"hoi":"so_be","answer":"15"})",
         R"(item tim_hai_so_tu_ti_so có "quan_he" ("tích") không hợp lệ — chỉ nhận "tong"/"hieu")"},
        {R"({"type":"tim_hai_so_tu_ti_so","quan_he":"tong","gia_tri":40,"ti_so_a":0,"ti_so_b":5})",
         R"(item tim_hai_so_tu_ti_so có "gia_tri"/"ti_so_a"/"ti_so_b" (40/0/5) phải > 0)"},
        {R"({"type":"tim_hai_so_tu_ti_so","quan_he":"tong","gia_tri":40,"ti_so_a":3.0})",
         R"(item tim_hai_so_tu_ti_so thiếu "ti_so_a" (số nguyên))"},
        {R"({"type":"tim_hai_so_tu_ti_so","quan_he":"tong","gia_tri":40,"ti_so_a":3})",
         R"(item tim_hai_so_tu_ti_so thiếu "ti_so_b" (số nguyên))"},
        {R"({"type":"tim_hai_so_tu_ti_so","quan_he":"tong","ti_so_a":3,"ti_so_b":5})",
         R"(item tim_hai_so_tu_ti_so thiếu "gia_tri" (số nguyên))"},
        {R"({"type":"tim_hai_so_tu_ti_so","quan_he":"tong","gia_tri":40,"ti_so_a":3,"ti_so_b":5,"hoi":"so_be","answer":"15","label_a":"A","label_b":"   "})",
         R"(item tim_hai_so_tu_ti_so thiếu "label_b" (nhãn tên đại lượng, vd "Số thứ nhất"))"},
        {R"({"type":"tim_hai_so_tu_ti_so","quan_he":"tong","gia_tri":40,"ti_so_a":3,"ti_so_b":5,"hoi":"so_be","answer":"15","label_b":"B"})",
         R"(item tim_hai_so_tu_ti_so thiếu "label_a" (nhãn tên đại lượng, vd "Số thứ nhất"))"},
        {"{" + tong + R"(,"hoi":"so_be","answer":"15","options":["15"]})",
         R"(item tim_hai_so_tu_ti_so có "options" (["15"]) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ("15"))"},
        // Sums and products of parts beyond 64 bits refuse the item instead of wrapping around.
        {R"({"type":"tim_hai_so_tu_ti_so","quan_he":"tong","gia_tri":40,"ti_so_a":9223372036854775807,"ti_so_b":1,"hoi":"so_be","answer":"1"})",
         R"(item tim_hai_so_tu_ti_so có giá trị quá lớn)"},
        {R"({"type":"tim_hai_so_tu_ti_so","quan_he":"hieu","gia_tri":9223372036854775807,"ti_so_a":3,"ti_so_b":2,"hoi":"so_be","answer":"1"})",
         R"(item tim_hai_so_tu_ti_so có giá trị quá lớn)"},
    };
    check_item_cases(cases);
}

} // namespace
} // namespace quillamo::lessons
