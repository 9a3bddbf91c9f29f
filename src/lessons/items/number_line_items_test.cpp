/*
 * Pins down the behaviour of the five number-line and diagram rules with tables of cases. Each
 * case pairs the JSON of one item with the result it must give: either the canonical JSON or the
 * full refusal message. The messages are spelled out in full, so a change to a template in the
 * rules needs the same change here. Many inputs break only one condition, while a few break two on
 * purpose to fix which message wins. The tables share no state, and a new case is one more pair in
 * the table of its type.
 */
#include "lessons/testing/item_cases.hpp"

#include <gtest/gtest.h>

namespace quillamo::lessons {
namespace {

using testing::check_item_cases;
using testing::item_case;

// Covers both sides of the span limit, a missing number outside the line, an end that is absent, a
// wrong answer and options without the answer. In the range messages Some(...) shows a value that
// was read and None one that was not.
TEST(TiaSo, Cases)
{
    // The first case sits exactly on the limit: 22 - 10 = 12. It also shows the lenient reading: "
    // 15 " becomes 15, "x" is dropped from the options and 16.7 is cut to 16. The second has 23 -
    // 10 = 13 and fails; the third has a span of 0, below the minimum of one step. In the last
    // case "bốn" is gone from the list in the message, because that list holds only the options
    // that could be read.
    const item_case cases[] = {
        {R"({"type":"tia_so","range_start":"10","range_end":"22","missing_value":" 15 ","answer":"15","options":["15","x",16.7]})",
         R"({"type":"tia_so","range_start":10,"range_end":22,"missing_value":15,"answer":15,"options":[15,16]})"},
        {R"({"type":"tia_so","range_start":10,"range_end":23,"missing_value":15,"answer":15,"options":[15]})",
         R"(item tia_so có "range_start" (Some(10))/"range_end" (Some(23))/"missing_value" (Some(15)) không hợp lệ (cần range_end > range_start, chênh lệch ≤12, missing_value nằm trong đoạn đó))"},
        {R"({"type":"tia_so","range_start":10,"range_end":10,"missing_value":10,"answer":10,"options":[10]})",
         R"(item tia_so có "range_start" (Some(10))/"range_end" (Some(10))/"missing_value" (Some(10)) không hợp lệ (cần range_end > range_start, chênh lệch ≤12, missing_value nằm trong đoạn đó))"},
        {R"({"type":"tia_so","range_start":10,"range_end":22,"missing_value":23,"answer":23,"options":[23]})",
         R"(item tia_so có "range_start" (Some(10))/"range_end" (Some(22))/"missing_value" (Some(23)) không hợp lệ (cần range_end > range_start, chênh lệch ≤12, missing_value nằm trong đoạn đó))"},
        {R"({"type":"tia_so","range_end":22,"missing_value":15,"answer":15,"options":[15]})",
         R"(item tia_so có "range_start" (None)/"range_end" (Some(22))/"missing_value" (Some(15)) không hợp lệ (cần range_end > range_start, chênh lệch ≤12, missing_value nằm trong đoạn đó))"},
        // The span of the saturated ends overflows 64 bits: refused, not wrapped into range.
        {R"({"type":"tia_so","range_start":-1e30,"range_end":9223372036854775807,"missing_value":0,"answer":0,"options":[0]})",
         R"(item tia_so có "range_start" (Some(-9223372036854775808))/"range_end" (Some(9223372036854775807))/"missing_value" (Some(0)) không hợp lệ (cần range_end > range_start, chênh lệch ≤12, missing_value nằm trong đoạn đó))"},
        {R"({"type":"tia_so","range_start":0,"range_end":10,"missing_value":4,"answer":"5","options":[4]})",
         R"(item tia_so có "answer" (Some(5)) phải khớp "missing_value" (4))"},
        {R"({"type":"tia_so","range_start":0,"range_end":10,"missing_value":4,"answer":4,"options":["3","5","bốn"]})",
         R"(item tia_so có "options" ([3, 5]) không chứa đáp án đúng (4))"},
    };
    check_item_cases(cases);
}

// Covers label length, duplicates, the match between gaps and segment labels, the optional ratios
// and the search for the answer among the options. Options are read as text here, so the number 4
// disappears from the first list, and [1,2] counts as having no options at all.
TEST(SoDoDiem, Cases)
{
    // Three points make two gaps, so three segment labels fail and the ratios [7] fail too. The
    // ratios [7,"5"] come back as [7.0,5.0], since they are stored as floating-point numbers,
    // while a null stays null. The blank label shows up as "" in its message because trimming
    // comes before the check. The Vietnamese labels must stay in precomposed form: fully
    // decomposed, "ĐẶƯ" would count as six code points and exceed the limit of three.
    const item_case cases[] = {
        {R"({"type":"so_do_diem","points":[" A","O","B "],"segment_labels":[" 5 cm",""],"options":["3 cm","5 cm",4],"answer":"3 cm"})",
         R"({"type":"so_do_diem","points":["A","O","B"],"segment_labels":["5 cm",""],"options":["3 cm","5 cm"],"answer":"3 cm"})"},
        {R"({"type":"so_do_diem","points":["A","O","B"],"segment_labels":["5 cm","",""],"options":["x"],"answer":"x"})",
         R"(item so_do_diem có "segment_labels" (3 phần tử) phải khớp đúng số khoảng giữa các điểm liền kề (2) — dùng chuỗi rỗng "" cho khoảng không có nhãn)"},
        {R"({"type":"so_do_diem","points":["A","B"],"segment_labels":[7],"options":["x"],"answer":"x"})",
         R"({"type":"so_do_diem","points":["A","B"],"segment_labels":[""],"options":["x"],"answer":"x"})"},
        {R"({"type":"so_do_diem","points":["ABCD","O"],"segment_labels":[""],"options":["x"],"answer":"x"})",
         R"(item so_do_diem có "points" không hợp lệ (cần 2-4 nhãn điểm không rỗng, mỗi nhãn tối đa 3 ký tự, vd ["A","O","B"]): ["ABCD", "O"])"},
        // Labels are counted in characters, not bytes: three Vietnamese letters pass.
        {R"({"type":"so_do_diem","points":["ĐẶƯ","Ơ"],"segment_labels":[""],"options":["x"],"answer":"x"})",
         R"({"type":"so_do_diem","points":["ĐẶƯ","Ơ"],"segment_labels":[""],"options":["x"],"answer":"x"})"},
        {R"({"type":"so_do_diem","points":["A"," "],"segment_labels":[""],"options":["x"],"answer":"x"})",
         R"(item so_do_diem có "points" không hợp lệ (cần 2-4 nhãn điểm không rỗng, mỗi nhãn tối đa 3 ký tự, vd ["A","O","B"]): ["A", ""])"},
        {R"({"type":"so_do_diem","points":["A","A"],"segment_labels":[""],"options":["x"],"answer":"x"})",
         R"(item so_do_diem có "points" trùng nhãn: ["A", "A"])"},
        {R"({"type":"so_do_diem","points":["A","O","B"],"segment_labels":["",""],"segment_ratios":[7,"5"],"options":["x"],"answer":"x"})",
         R"({"type":"so_do_diem","points":["A","O","B"],"segment_labels":["",""],"segment_ratios":[7.0,5.0],"options":["x"],"answer":"x"})"},
        {R"({"type":"so_do_diem","points":["A","O","B"],"segment_labels":["",""],"segment_ratios":[7,0],"options":["x"],"answer":"x"})",
         R"(item so_do_diem có "segment_ratios" ([7.0, 0.0]) không hợp lệ — cần đúng 2 số dương, khớp số khoảng giữa các điểm liền kề)"},
        {R"({"type":"so_do_diem","points":["A","O","B"],"segment_labels":["",""],"segment_ratios":[7],"options":["x"],"answer":"x"})",
         R"(item so_do_diem có "segment_ratios" ([7.0]) không hợp lệ — cần đúng 2 số dương, khớp số khoảng giữa các điểm liền kề)"},
        {R"({"type":"so_do_diem","points":["A","B"],"segment_labels":[""],"segment_ratios":null,"options":["x"],"answer":"x"})",
         R"({"type":"so_do_diem","points":["A","B"],"segment_labels":[""],"segment_ratios":null,"options":["x"],"answer":"x"})"},
        {R"({"type":"so_do_diem","points":["A","B"],"segment_labels":[""],"options":[1,2],"answer":"1"})",
         R"(item so_do_diem thiếu "options")"},
        {R"({"type":"so_do_diem","points":["A","B"],"segment_labels":[""],"options":["5 cm"],"answer":"5 cm "})",
         R"(item so_do_diem có "answer" ("5 cm ") không nằm trong "options" (["5 cm"]))"},
    };
    check_item_cases(cases);
}

// Covers all three values of "unknown", a spelling with a capital letter, a size of zero, a wrong
// answer and options that lack the right one. Several cases have no "options" member, which this
// type permits.
TEST(MulArray, Cases)
{
    // In the first case 3 x 4 = 12 and the unreadable "x" leaves the options, which become
    // [12,13]. The second keeps its options as plain text, because only arrays are rewritten. With
    // "unknown" set to "rows" the right answer is 3, so the answer 4 fails, and so do the options
    // [4,5] beside a correct answer. The last two cases use the same sizes and differ in what is
    // asked: 4294967296 squared is 2 to the power 64, but the row count alone needs no product.
    const item_case cases[] = {
        {R"({"type":"mul_array","rows":"3","cols":"4","unknown":"total","answer":"12","options":["12","x","13"]})",
         R"({"type":"mul_array","rows":3,"cols":4,"unknown":"total","answer":12,"options":[12,13]})"},
        {R"({"type":"mul_array","rows":3,"cols":4,"unknown":"cols","answer":4,"options":"4, 5"})",
         R"({"type":"mul_array","rows":3,"cols":4,"unknown":"cols","answer":4,"options":"4, 5"})"},
        {R"({"type":"mul_array","rows":3,"cols":4,"unknown":"Total","answer":12})",
         R"(item mul_array có "unknown" ("Total") không hợp lệ (chỉ nhận "total", "rows" hoặc "cols"))"},
        {R"({"type":"mul_array","rows":0,"cols":4,"unknown":"total","answer":0})",
         R"(item mul_array có "rows" (Some(0))/"cols" (Some(4)) không hợp lệ (cần 2 số nguyên >= 1))"},
        {R"({"type":"mul_array","rows":3,"cols":4,"unknown":"rows","answer":4})",
         R"(item mul_array có "answer" (Some(4)) không khớp giá trị thật của "unknown"="rows" (cần = 3))"},
        {R"({"type":"mul_array","rows":3,"cols":4,"unknown":"rows","answer":3,"options":[4,5]})",
         R"(item mul_array có "options" không chứa đáp án đúng)"},
        // rows x cols beyond 64 bits is refused instead of wrapping.
        {R"({"type":"mul_array","rows":4294967296,"cols":4294967296,"unknown":"total","answer":0})",
         R"(item mul_array có giá trị quá lớn)"},
        {R"({"type":"mul_array","rows":4294967296,"cols":4294967296,"unknown":"rows","answer":4294967296})",
         R"({"type":"mul_array","rows":4294967296,"cols":4294967296,"unknown":"rows","answer":4294967296})"},
    };
    check_item_cases(cases);
}

// Covers both models, what each of them accepts as "unknown", and the order of the checks. The
// short inputs that stop after the parts work because the model and the parts are tested before
// the labels, the unknown and the answer are read.
TEST(BarModel, Cases)
{
    // The first case asks for the difference, 8 - 5 = 3. Parts of 4 and 4 pass under "part_whole"
    // with the sum 8 but fail under "compare", even though only part_a is asked there. The item
    // with a blank label also has the unknown "bad" and a doubtful answer; the label message must
    // win. In the case with 0 and "x" one message shows both kinds of bad part: Some(0) was read
    // but is not positive, None could not be read.
    const item_case cases[] = {
        {R"({"type":"bar_model","model":"compare","part_a":"8","part_b":5,"part_a_label":"Lan","part_b_label":"Mai","unknown":"difference","answer":"3","options":["3","13","x"]})",
         R"({"type":"bar_model","model":"compare","part_a":8,"part_b":5,"part_a_label":"Lan","part_b_label":"Mai","unknown":"difference","answer":3,"options":[3,13]})"},
        {R"({"type":"bar_model","model":"compare","part_a":8,"part_b":5,"part_a_label":"Lan","part_b_label":"Mai","unknown":"whole","answer":13})",
         R"(item bar_model có "unknown" ("whole") không hợp lệ với "model" ("compare") — part_whole chỉ nhận whole/part_a/part_b, compare chỉ nhận part_a/part_b/difference)"},
        {R"({"type":"bar_model","model":"part_whole","part_a":4,"part_b":4,"part_a_label":"Lan","part_b_label":"Mai","unknown":"whole","answer":8,"options":[8]})",
         R"({"type":"bar_model","model":"part_whole","part_a":4,"part_b":4,"part_a_label":"Lan","part_b_label":"Mai","unknown":"whole","answer":8,"options":[8]})"},
        {R"({"type":"bar_model","model":"compare","part_a":4,"part_b":4,"part_a_label":"Lan","part_b_label":"Mai","unknown":"part_a","answer":4})",
         R"(item bar_model model "compare" có part_a = part_b — không so sánh được hơn-kém, cần 2 giá trị khác nhau)"},
        {R"({"type":"bar_model","model":"part_whole","part_a":4,"part_b":5,"part_a_label":"  ","part_b_label":"Mai","unknown":"bad","answer":9})",
         R"(item bar_model thiếu "part_a_label"/"part_b_label" (bắt buộc, hiện dưới mỗi thanh))"},
        {R"({"type":"bar_model","model":"Compare","part_a":4,"part_b":5})",
         R"(item bar_model có "model" ("Compare") không hợp lệ (chỉ nhận "part_whole" hoặc "compare"))"},
        {R"({"type":"bar_model","model":"compare","part_a":0,"part_b":"x"})",
         R"(item bar_model có "part_a" (Some(0))/"part_b" (None) không hợp lệ (cần 2 số nguyên dương))"},
        {R"({"type":"bar_model","model":"part_whole","part_a":4,"part_b":5,"part_a_label":"Lan","part_b_label":"Mai","unknown":"whole","answer":8})",
         R"(item bar_model có "answer" (Some(8)) sai — với part_a=4, part_b=5, unknown="whole" thì đáp án đúng phải là 9)"},
        {R"({"type":"bar_model","model":"part_whole","part_a":4,"part_b":5,"part_a_label":"Lan","part_b_label":"Mai","unknown":"part_b","answer":5,"options":[4]})",
         R"(item bar_model có "options" ([4]) không chứa đáp án đúng (5))"},
        // The whole of two huge parts leaves 64 bits: refused instead of wrapping.
        {R"({"type":"bar_model","model":"part_whole","part_a":9223372036854775807,"part_b":1,"part_a_label":"Lan","part_b_label":"Mai","unknown":"whole","answer":1})",
         R"(item bar_model có giá trị quá lớn)"},
    };
    check_item_cases(cases);
}

// Covers the three questions, comparison of decimals by value, the positivity checks, the texts
// that do not parse and the options. Accepted items come back unchanged, so the expected JSON in
// those cases repeats the input.
TEST(BaiToan3DaiLuong, Cases)
{
    // "12.50" is accepted for 100 / 8, while 100 / 3 at two places is 33.33, which refuses "33.3".
    // The unit in the answer message follows the question: phút for 100 / 40 = 2.5, m for 12.5 x 2
    // = 25.0. When both given quantities are zero, the message names the divisor first, as in the
    // first "thoi_gian" case with three zeros. The comma in "12,5" triggers the extra hint, and
    // options 12 and 13 do not. A numeric answer 1 is reported as "", since only text is read.
    const item_case cases[] = {
        {R"({"type":"bai_toan_3_dai_luong","hoi":"van_toc","don_vi":"km/h","quang_duong":"100","thoi_gian":"8","van_toc":"0","answer":"12.50","options":["12.50","12"]})",
         R"({"type":"bai_toan_3_dai_luong","hoi":"van_toc","don_vi":"km/h","quang_duong":"100","thoi_gian":"8","van_toc":"0","answer":"12.50","options":["12.50","12"]})"},
        {R"({"type":"bai_toan_3_dai_luong","hoi":"van_toc","don_vi":"km/h","quang_duong":"100","thoi_gian":"3","van_toc":"0","answer":"33.33","options":["33.33","33"]})",
         R"({"type":"bai_toan_3_dai_luong","hoi":"van_toc","don_vi":"km/h","quang_duong":"100","thoi_gian":"3","van_toc":"0","answer":"33.33","options":["33.33","33"]})"},
        {R"({"type":"bai_toan_3_dai_luong","hoi":"van_toc","don_vi":"km/h","quang_duong":"100","thoi_gian":"3","van_toc":"0","answer":"33.3","options":["33.3","33"]})",
         R"(item bai_toan_3_dai_luong có "answer" ("33.3") sai — hỏi "van_toc" PHẢI = "33.33" (km/h))"},
        {R"({"type":"bai_toan_3_dai_luong","hoi":"thoi_gian","don_vi":"m/ph","quang_duong":"100","thoi_gian":"0","van_toc":"40","answer":"3","options":["3","2.5"]})",
         R"(item bai_toan_3_dai_luong có "answer" ("3") sai — hỏi "thoi_gian" PHẢI = "2.5" (phút))"},
        {R"({"type":"bai_toan_3_dai_luong","hoi":"quang_duong","don_vi":"m/s","quang_duong":"0","thoi_gian":"2","van_toc":"12.5","answer":"24","options":["24","25"]})",
         R"(item bai_toan_3_dai_luong có "answer" ("24") sai — hỏi "quang_duong" PHẢI = "25.0" (m))"},
        {R"({"type":"bai_toan_3_dai_luong","hoi":"quang_duong","don_vi":"m/s","quang_duong":"0","thoi_gian":"2","van_toc":"12.5","answer":"25","options":["25","26"]})",
         R"({"type":"bai_toan_3_dai_luong","hoi":"quang_duong","don_vi":"m/s","quang_duong":"0","thoi_gian":"2","van_toc":"12.5","answer":"25","options":["25","26"]})"},
        {R"({"type":"bai_toan_3_dai_luong","hoi":"van_toc","don_vi":"km/h","quang_duong":"100","thoi_gian":"8","van_toc":"0","answer":"12.5","options":["12,5","13"]})",
         R"(item bai_toan_3_dai_luong có "options" (["12,5", "13"]) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ("12.5") — có vẻ "options" dùng dấu PHẨY trong khi "answer" dùng dấu CHẤM (hoặc ngược lại): "options"/"answer" ĐỀU PHẢI dùng dấu CHẤM nội bộ)"},
        {R"({"type":"bai_toan_3_dai_luong","hoi":"van_toc","don_vi":"km/h","quang_duong":"100","thoi_gian":"8","van_toc":"0","answer":"12.5","options":["12.5"]})",
         R"(item bai_toan_3_dai_luong có "options" (["12.5"]) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ("12.5") — có vẻ "options" dùng dấu PHẨY trong khi "answer" dùng dấu CHẤM (hoặc ngược lại): "options"/"answer" ĐỀU PHẢI dùng dấu CHẤM nội bộ)"},
        {R"({"type":"bai_toan_3_dai_luong","hoi":"van_toc","don_vi":"km/h","quang_duong":"100","thoi_gian":"8","van_toc":"0","answer":"12.5","options":["12","13"]})",
         R"(item bai_toan_3_dai_luong có "options" (["12", "13"]) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ("12.5"))"},
        {R"({"type":"bai_toan_3_dai_luong","hoi":"van_toc","don_vi":"km/h","quang_duong":"100","thoi_gian":"0","van_toc":"0","answer":"1"})",
         R"(item bai_toan_3_dai_luong có "thoi_gian" phải > 0 (dùng để tính vận tốc))"},
        {R"({"type":"bai_toan_3_dai_luong","hoi":"van_toc","don_vi":"km/h","quang_duong":"0","thoi_gian":"2","van_toc":"0","answer":"1"})",
         R"(item bai_toan_3_dai_luong có "quang_duong" phải > 0 (dùng để tính vận tốc))"},
        {R"({"type":"bai_toan_3_dai_luong","hoi":"thoi_gian","don_vi":"km/h","quang_duong":"0","thoi_gian":"0","van_toc":"0","answer":"1"})",
         R"(item bai_toan_3_dai_luong có "van_toc" phải > 0 (dùng để tính thời gian))"},
        {R"({"type":"bai_toan_3_dai_luong","hoi":"thoi_gian","don_vi":"km/h","quang_duong":"0","thoi_gian":"0","van_toc":"5","answer":"1"})",
         R"(item bai_toan_3_dai_luong có "quang_duong" phải > 0 (dùng để tính thời gian))"},
        {R"({"type":"bai_toan_3_dai_luong","hoi":"quang_duong","don_vi":"km/h","quang_duong":"0","thoi_gian":"2","van_toc":"-1","answer":"1"})",
         R"(item bai_toan_3_dai_luong có "van_toc" phải > 0 (dùng để tính quãng đường))"},
        {R"({"type":"bai_toan_3_dai_luong","hoi":"quang_duong","don_vi":"km/h","quang_duong":"0","thoi_gian":"0","van_toc":"5","answer":"1"})",
         R"(item bai_toan_3_dai_luong có "thoi_gian" phải > 0 (dùng để tính quãng đường))"},
        {R"({"type":"bai_toan_3_dai_luong","hoi":"toc_do","don_vi":"km/h","quang_duong":"1","thoi_gian":"1","van_toc":"1","answer":"1"})",
         R"(item bai_toan_3_dai_luong có "hoi" ("toc_do") không hợp lệ — chỉ nhận "van_toc"/"quang_duong"/"thoi_gian")"},
        {R"({"type":"bai_toan_3_dai_luong","hoi":"van_toc","don_vi":"km/giờ"})",
         R"(item bai_toan_3_dai_luong có "don_vi" ("km/giờ") không hợp lệ — chỉ nhận "km/h"/"m/s"/"m/ph")"},
        {R"({"type":"bai_toan_3_dai_luong","hoi":"van_toc","don_vi":"km/h","quang_duong":"1","thoi_gian":"1,5","van_toc":"1"})",
         R"(item bai_toan_3_dai_luong có "thoi_gian" ("1,5") không hợp lệ — cần chuỗi thập phân)"},
        {R"({"type":"bai_toan_3_dai_luong","hoi":"van_toc","don_vi":"km/h","quang_duong":"1","thoi_gian":"1","answer":"1"})",
         R"(item bai_toan_3_dai_luong có "van_toc" ("") không hợp lệ — cần chuỗi thập phân)"},
        {R"({"type":"bai_toan_3_dai_luong","hoi":"van_toc","don_vi":"km/h","quang_duong":"1","thoi_gian":"1","van_toc":"0","answer":1})",
         R"(item bai_toan_3_dai_luong có "answer" ("") không hợp lệ — cần chuỗi thập phân)"},
        // A product beyond 64 bits is refused, never wrapped.
        {R"({"type":"bai_toan_3_dai_luong","hoi":"quang_duong","don_vi":"km/h","quang_duong":"0","thoi_gian":"9000000000","van_toc":"9000000000","answer":"1"})",
         R"(item bai_toan_3_dai_luong có giá trị quá lớn)"},
    };
    check_item_cases(cases);
}

} // namespace
} // namespace quillamo::lessons
