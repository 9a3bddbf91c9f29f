/*
 * Exercises the tien_viet_nam rule with pairs of strings: an item as JSON, then either its
 * normalized JSON or the full refusal message. The three tests cover total questions, the
 * structure of a single group, and compare questions. Most refused items break one rule late
 * enough that earlier checks pass, so the tables also pin the order of checks. A change to a
 * message text, a limit or the order in the rule has to be matched here.
 */
#include "lessons/testing/item_cases.hpp"

#include <gtest/gtest.h>

namespace quillamo::lessons {
namespace {

using testing::check_item_cases;
using testing::item_case;

// Covers the path where one group is summed and both the answer and options are integers.
TEST(TienVietNam, Total)
{
    // The first item sums 2 × 10000 + 1 × 5000 = 25000; numeric strings become numbers, while the
    // blank label, the extra "mau" members and the option "x" vanish. In the second, 500.9 is read
    // as 500 and six notes, the highest count allowed, give 3000. Then come a null group_b, which
    // still counts as present, an answer of 1000 against a real 500, and absent options, shown as
    // []. The last item has no group_a either, yet the message is about question_type, since that
    // is checked first.
    const item_case cases[] = {
        {R"({"type":"tien_viet_nam","question_type":"total","group_a":{"bills":[{"denomination":"10000","count":"2","mau":"xanh"},{"denomination":5000,"count":1}],"label":"  ","mau":"x"},"answer":"25000","options":["25000","x",30000]})",
         R"({"type":"tien_viet_nam","question_type":"total","group_a":{"bills":[{"count":2,"denomination":10000},{"count":1,"denomination":5000}]},"answer":25000,"options":[25000,30000]})"},
        {R"({"type":"tien_viet_nam","question_type":"total","group_a":{"bills":[{"denomination":500.9,"count":6}]},"answer":3000,"options":[3000]})",
         R"({"type":"tien_viet_nam","question_type":"total","group_a":{"bills":[{"count":6,"denomination":500}]},"answer":3000,"options":[3000]})"},
        {R"({"type":"tien_viet_nam","question_type":"total","group_a":{"bills":[{"denomination":500,"count":1}]},"group_b":null,"answer":500})",
         R"(item tien_viet_nam question_type="total" không được có "group_b" (chỉ dùng 1 nhóm))"},
        {R"({"type":"tien_viet_nam","question_type":"total","group_a":{"bills":[{"denomination":500,"count":1}]},"answer":"1000"})",
         R"(item tien_viet_nam có "answer" (Some(1000)) không khớp tổng số tiền thật của group_a (500))"},
        {R"({"type":"tien_viet_nam","question_type":"total","group_a":{"bills":[{"denomination":500,"count":1}]},"answer":"500"})",
         R"(item tien_viet_nam có "options" ([]) không chứa đáp án đúng (500))"},
        {R"({"type":"tien_viet_nam","question_type":"Total"})",
         R"(item tien_viet_nam có "question_type" ("Total") không hợp lệ (chỉ nhận "total" hoặc "compare"))"},
    };
    check_item_cases(cases);
}

// These items carry no answer or options, so each refusal has to come from the group checks,
// before the total is compared.
TEST(TienVietNam, Groups)
{
    // Zero and five bills sit just outside the 1-4 limit, as counts of 0 and 7 do for 1-6. The
    // bare "1000" follows a valid bill, so the loop must check each element and not just the
    // first. "3000" converts to an integer but isn't a listed denomination, and a missing
    // denomination gets the same message; likewise a missing count shares the message for one out
    // of range. The pair 1000 and "1000" shows that duplicates are found after conversion.
    const item_case cases[] = {
        {R"({"type":"tien_viet_nam","question_type":"total","group_a":"10000"})",
         R"(item tien_viet_nam thiếu/sai kiểu "group_a" (cần object))"},
        {R"({"type":"tien_viet_nam","question_type":"total","group_a":{"bill":[]}})",
         R"(item tien_viet_nam có "group_a" thiếu "bills")"},
        {R"({"type":"tien_viet_nam","question_type":"total","group_a":{"bills":[]}})",
         R"(item tien_viet_nam có "group_a.bills" cần 1-4 mệnh giá (hiện có 0))"},
        {R"({"type":"tien_viet_nam","question_type":"total","group_a":{"bills":[{"denomination":500,"count":1},{"denomination":1000,"count":1},{"denomination":2000,"count":1},{"denomination":5000,"count":1},{"denomination":10000,"count":1}]}})",
         R"(item tien_viet_nam có "group_a.bills" cần 1-4 mệnh giá (hiện có 5))"},
        {R"({"type":"tien_viet_nam","question_type":"total","group_a":{"bills":[{"denomination":500,"count":1},"1000"]}})",
         R"(item tien_viet_nam có phần tử "group_a.bills" không phải object)"},
        {R"({"type":"tien_viet_nam","question_type":"total","group_a":{"bills":[{"denomination":"3000","count":1}]}})",
         R"(item tien_viet_nam có "group_a.bills" chứa mệnh giá không hợp lệ (chỉ nhận [500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000, 500000]))"},
        {R"({"type":"tien_viet_nam","question_type":"total","group_a":{"bills":[{"count":1}]}})",
         R"(item tien_viet_nam có "group_a.bills" chứa mệnh giá không hợp lệ (chỉ nhận [500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000, 500000]))"},
        {R"({"type":"tien_viet_nam","question_type":"total","group_a":{"bills":[{"denomination":1000,"count":1},{"denomination":"1000","count":2}]}})",
         R"(item tien_viet_nam có "group_a.bills" trùng mệnh giá 1000)"},
        {R"({"type":"tien_viet_nam","question_type":"total","group_a":{"bills":[{"denomination":1000,"count":7}]}})",
         R"(item tien_viet_nam có "group_a.bills" (mệnh giá 1000) có "count" không hợp lệ (cần 1-6))"},
        {R"({"type":"tien_viet_nam","question_type":"total","group_a":{"bills":[{"denomination":1000,"count":0}]}})",
         R"(item tien_viet_nam có "group_a.bills" (mệnh giá 1000) có "count" không hợp lệ (cần 1-6))"},
        {R"({"type":"tien_viet_nam","question_type":"total","group_a":{"bills":[{"denomination":1000}]}})",
         R"(item tien_viet_nam có "group_a.bills" (mệnh giá 1000) có "count" không hợp lệ (cần 1-6))"},
    };
    check_item_cases(cases);
}

// Covers two labelled groups, where the answer is the label of the group with more money.
TEST(TienVietNam, Compare)
{
    // The accepted item compares 3 × 10000 = 30000 with 20000 + 5000 = 25000, so "Lan" wins; its
    // label loses the outer spaces and the number 1 drops out of the options, whose order is kept.
    // The next items name the poorer group, 30000 against 50000, and offer options without the
    // right label. Two times 10000 against one 20000 is a tie although the bills differ. "Lan "
    // and " Lan" collide only after trimming; their totals differ, so the label check alone
    // refuses them.
    const item_case cases[] = {
        {R"({"type":"tien_viet_nam","question_type":"compare","group_a":{"label":" Lan ","bills":[{"denomination":10000,"count":3}]},"group_b":{"label":"Mai","bills":[{"denomination":20000,"count":1},{"denomination":5000,"count":1}]},"answer":"Lan","options":["Mai",1,"Lan","Hoa"]})",
         R"({"type":"tien_viet_nam","question_type":"compare","group_a":{"bills":[{"count":3,"denomination":10000}],"label":"Lan"},"group_b":{"bills":[{"count":1,"denomination":20000},{"count":1,"denomination":5000}],"label":"Mai"},"answer":"Lan","options":["Mai","Lan","Hoa"]})"},
        {R"({"type":"tien_viet_nam","question_type":"compare","group_a":{"label":"Lan","bills":[{"denomination":10000,"count":3}]},"group_b":{"label":"Mai","bills":[{"denomination":50000,"count":1}]},"answer":"Lan"})",
         R"(item tien_viet_nam có "answer" ("Lan") không khớp nhóm có số tiền lớn hơn thật (group_a=30000, group_b=50000, đúng phải là "Mai"))"},
        {R"({"type":"tien_viet_nam","question_type":"compare","group_a":{"label":"Lan","bills":[{"denomination":10000,"count":3}]},"group_b":{"label":"Mai","bills":[{"denomination":50000,"count":1}]},"answer":"Mai","options":["Lan"]})",
         R"(item tien_viet_nam có "options" (["Lan"]) không chứa đáp án đúng ("Mai"))"},
        {R"({"type":"tien_viet_nam","question_type":"compare","group_a":{"label":"Lan","bills":[{"denomination":10000,"count":2}]},"group_b":{"label":"Mai","bills":[{"denomination":20000,"count":1}]},"answer":"Mai"})",
         R"(item tien_viet_nam question_type="compare" có group_a và group_b BẰNG NHAU về số tiền (20000) — không so sánh hơn-kém được, cần 2 giá trị khác nhau)"},
        {R"({"type":"tien_viet_nam","question_type":"compare","group_a":{"label":"Lan ","bills":[{"denomination":10000,"count":2}]},"group_b":{"label":" Lan","bills":[{"denomination":5000,"count":1}]},"answer":"Lan"})",
         R"(item tien_viet_nam có group_a.label và group_b.label trùng nhau ("Lan"))"},
        {R"({"type":"tien_viet_nam","question_type":"compare","group_a":{"bills":[{"denomination":10000,"count":2}]},"group_b":{"label":"Mai","bills":[{"denomination":5000,"count":1}]}})",
         R"(item tien_viet_nam question_type="compare" thiếu "group_a.label")"},
        {R"({"type":"tien_viet_nam","question_type":"compare","group_a":{"label":"Lan","bills":[{"denomination":10000,"count":2}]},"group_b":{"label":7,"bills":[{"denomination":5000,"count":1}]}})",
         R"(item tien_viet_nam question_type="compare" thiếu "group_b.label")"},
        {R"({"type":"tien_viet_nam","question_type":"compare","group_a":{"label":"Lan","bills":[{"denomination":10000,"count":2}]}})",
         R"(item tien_viet_nam thiếu/sai kiểu "group_b" (cần object))"},
        {R"({"type":"tien_viet_nam","question_type":"compare","group_a":{"label":"Lan","bills":[{"denomination":10000,"count":2}]},"group_b":{"label":"Mai","bills":[{"denomination":20000,"count":1},{"denomination":20000,"count":1}]}})",
         R"(item tien_viet_nam có "group_b.bills" trùng mệnh giá 20000)"},
    };
    // The last four cases cover a missing label in group_a, a numeric label in group_b, which
    // counts as missing, an absent group_b, and a repeated note whose message must name group_b
    // rather than group_a.
    check_item_cases(cases);
}

} // namespace
} // namespace quillamo::lessons
