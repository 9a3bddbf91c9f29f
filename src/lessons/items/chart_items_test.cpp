/*
 * Runs the chart rule over tables of cases, each pairing an input item with what must come out:
 * the rewritten item, or the exact refusal text. Most number and label cases share one fruit
 * chart, built by a pair of helpers that give its form before and after validation; the others
 * spell out their own categories. The three tests follow the kind of fault: wrong numbers, wrong
 * labels or ratios, and malformed categories, displays or question types. Since refusal texts are
 * compared in full, rewording a message means changing the case as well.
 */
#include "lessons/testing/item_cases.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quillamo::lessons {
namespace {

using testing::check_item_cases;
using testing::item_case;

// An item over Táo 5, Cam 3, Lê 8 with the given extra members.
std::string fruit_chart(const std::string& members)
{
    // Cam carries its numbers as strings, so each accepted case built on this chart also checks
    // their conversion to integers. The image_hint on Táo shows that an extra member survives. The
    // text before the members ends in a comma, so at least one member must be passed or the JSON
    // is invalid.
    return R"({"type":"bieu_do_tranh","categories":[{"label":"Táo","count":5,"icon_count":5,"image_hint":"quả táo"},{"label":"Cam","count":"3","icon_count":"3"},{"label":"Lê","count":8,"icon_count":8}],)" +
           members + "}";
}

// The same chart after validation.
std::string fruit_chart_out(const std::string& members)
{
    // Differs from the input chart only in Cam, whose 3s are now integers. The members are pasted
    // in unchanged, so callers must write them as they should look after validation, for example
    // "answer":16 where the input had "16".
    return R"({"type":"bieu_do_tranh","categories":[{"label":"Táo","count":5,"icon_count":5,"image_hint":"quả táo"},{"label":"Cam","count":3,"icon_count":3},{"label":"Lê","count":8,"icon_count":8}],)" +
           members + "}";
}

// Covers the questions answered by an integer. The expected values follow from the fruit counts:
// the total is 5 + 3 + 8 = 16, Cam alone is 3, and Lê against Táo is 8 - 5 = 3.
TEST(BieuDoTranh, NumberQuestions)
{
    // The wrong answer "15" appears as both a number and a text in its refusal, while the array
    // [3] can be read as neither and gives None twice. "Cam " with a trailing space shows that
    // targets are matched exactly. Naming Táo twice is refused even though the answer 0 would be
    // right arithmetically, and a missing second target is reported as empty text.
    const item_case cases[] = {
        {fruit_chart(R"("question_type":"total","answer":"16","options":["5","x","16"])"),
         fruit_chart_out(R"("question_type":"total","answer":16,"options":[5,16])")},
        {fruit_chart(R"("question_type":"total","answer":16)"),
         fruit_chart_out(R"("question_type":"total","answer":16)")},
        {fruit_chart(R"("question_type":"total","answer":"15")"),
         R"(item bieu_do_tranh có "answer" (Some(15)/Some("15")) không khớp giá trị thật (cần = 16))"},
        {fruit_chart(R"("question_type":"total","answer":"16","options":[15])"),
         R"(item bieu_do_tranh có "options" không chứa đáp án đúng)"},
        {fruit_chart(R"("question_type":"count_category","target_label":"Cam","answer":3)"),
         fruit_chart_out(R"("question_type":"count_category","target_label":"Cam","answer":3)")},
        {fruit_chart(R"("question_type":"count_category","target_label":"Cam ","answer":3)"),
         R"(item bieu_do_tranh có "target_label" ("Cam ") không khớp label nào trong "categories")"},
        {fruit_chart(
             R"("question_type":"difference","target_label":"Lê","target_label_2":"Táo","answer":"3","display":"table")"),
         fruit_chart_out(
             R"("question_type":"difference","target_label":"Lê","target_label_2":"Táo","answer":3,"display":"table")")},
        {fruit_chart(
             R"("question_type":"difference","target_label":"Táo","target_label_2":"Táo","answer":0)"),
         R"(item bieu_do_tranh có "target_label" và "target_label_2" trùng nhau)"},
        {fruit_chart(R"("question_type":"difference","target_label":"Táo","answer":0)"),
         R"(item bieu_do_tranh có "target_label_2" ("") không khớp label nào trong "categories")"},
        {fruit_chart(
             R"("question_type":"difference","target_label":"Táo","target_label_2":"Lê","answer":[3])"),
         R"(item bieu_do_tranh có "answer" (None/None) không khớp giá trị thật (cần = 3))"},
    };
    check_item_cases(cases);
}

// Covers the questions answered by text: a label for the two extremes, or a reduced ratio. Here
// Cam is the smallest with 3 and Lê the largest with 8, and the first case also shows that a pie
// chart is allowed for such a question.
TEST(BieuDoTranh, LabelQuestions)
{
    // The number 3 is dropped from the options because only strings can be labels, and "cam" fails
    // because case counts. For the ratios, 3 of 3 + 7 gives "3:10", and the wrong option "3:7" is
    // kept as a choice. With counts 2 and 6 the answer "2:8" must be reduced to "1:4", while 6 of
    // 8 is already accepted as "3:4".
    const item_case cases[] = {
        {fruit_chart(
             R"("question_type":"compare_min","answer":"Cam","options":["Cam",3,"Lê"],"display":"pie_chart")"),
         fruit_chart_out(
             R"("question_type":"compare_min","answer":"Cam","options":["Cam","Lê"],"display":"pie_chart")")},
        {fruit_chart(R"("question_type":"compare_max","answer":3)"),
         R"(item bieu_do_tranh có "answer" (None) không khớp nhóm nhiều nhất thật ("Lê"))"},
        {fruit_chart(R"("question_type":"compare_min","answer":"cam")"),
         R"(item bieu_do_tranh có "answer" (Some("cam")) không khớp nhóm ít nhất thật ("Cam"))"},
        {R"({"type":"bieu_do_tranh","categories":[{"label":"A","count":5,"icon_count":5},{"label":"B","count":8,"icon_count":8},{"label":"C","count":8,"icon_count":8}],"question_type":"compare_max","answer":"B"})",
         R"(item bieu_do_tranh có 2 "categories" cùng giá trị lớn nhất (8) — không xác định được đáp án duy nhất)"},
        {fruit_chart(R"("question_type":"compare_max","answer":"Lê","options":["Táo"])"),
         R"(item bieu_do_tranh có "options" không chứa đáp án đúng)"},
        {R"({"type":"bieu_do_tranh","categories":[{"label":"Sấp","count":3,"icon_count":3},{"label":"Ngửa","count":7,"icon_count":7}],"question_type":"ti_le_su_kien","target_label":"Sấp","answer":"3:10","options":["3:10","3:7"]})",
         R"({"type":"bieu_do_tranh","categories":[{"label":"Sấp","count":3,"icon_count":3},{"label":"Ngửa","count":7,"icon_count":7}],"question_type":"ti_le_su_kien","target_label":"Sấp","answer":"3:10","options":["3:10","3:7"]})"},
        {R"({"type":"bieu_do_tranh","categories":[{"label":"Sấp","count":2,"icon_count":2},{"label":"Ngửa","count":6,"icon_count":6}],"question_type":"ti_le_su_kien","target_label":"Sấp","answer":"2:8"})",
         R"(item bieu_do_tranh có "answer" (Some("2:8")) sai — tỉ số số lần "Sấp" xuất hiện so với TỔNG số lần thực hiện (2/8), rút gọn tối giản PHẢI = "1:4")"},
        {R"({"type":"bieu_do_tranh","categories":[{"label":"Sấp","count":2,"icon_count":2},{"label":"Ngửa","count":6,"icon_count":6}],"question_type":"ti_le_su_kien","target_label":"Ngửa","answer":"3:4"})",
         R"({"type":"bieu_do_tranh","categories":[{"label":"Sấp","count":2,"icon_count":2},{"label":"Ngửa","count":6,"icon_count":6}],"question_type":"ti_le_su_kien","target_label":"Ngửa","answer":"3:4"})"},
    };
    check_item_cases(cases);
}

// Covers what is checked before the answer is looked at, then the limits of 64-bit counts. Several
// items have no question type at all, which works because a category fault is reported first.
TEST(BieuDoTranh, CategoriesAndDisplay)
{
    // The list of five bare numbers is refused for its size, not its contents, since the size is
    // tested before any element; an object in place of the array counts as 0. Icons are tried on
    // both sides of the limit, 16 refused and 15 accepted. The largest 64-bit count plus 1 cannot
    // be summed, so both the total and the ratio are refused before their answers are compared,
    // while the difference of the same two counts still works.
    const item_case cases[] = {
        {fruit_chart(R"("question_type":"total","answer":16,"display":"pie_chart")"),
         R"(item bieu_do_tranh có display="pie_chart" nhưng "question_type" ("total") cần giá trị TUYỆT ĐỐI (count/tổng/hiệu) mà hình quạt tròn CHỈ hiện % — bé không thể suy ra số thật từ % nhìn thấy. Với display="pie_chart", CHỈ dùng "compare_max"/"compare_min" (hỏi nhóm tỉ lệ cao/thấp nhất — đúng bất kể tổng thật), đổi "display" sang "table"/"bar_chart" nếu cần hỏi số lượng/tổng/hiệu thật)"},
        {fruit_chart(R"("question_type":"total","answer":16,"display":null)"),
         fruit_chart_out(R"("question_type":"total","answer":16,"display":null)")},
        {fruit_chart(R"("question_type":"total","answer":16,"display":"line_chart")"),
         R"(item bieu_do_tranh có "display" ("line_chart") không hợp lệ (chỉ nhận "pictogram"/"table"/"bar_chart"/"pie_chart"))"},
        {fruit_chart(R"("question_type":"average")"),
         R"(item bieu_do_tranh có "question_type" ("average") không hợp lệ (chỉ nhận "count_category"/"compare_max"/"compare_min"/"total"/"difference"/"ti_le_su_kien"))"},
        {R"({"type":"bieu_do_tranh","categories":[{"label":"A","count":1,"icon_count":1}]})",
         R"(item bieu_do_tranh cần 2-4 "categories" (hiện có 1))"},
        {R"({"type":"bieu_do_tranh","categories":{"label":"A"}})",
         R"(item bieu_do_tranh cần 2-4 "categories" (hiện có 0))"},
        {R"({"type":"bieu_do_tranh","categories":[1,2,3,4,5]})",
         R"(item bieu_do_tranh cần 2-4 "categories" (hiện có 5))"},
        {R"({"type":"bieu_do_tranh","categories":[{"label":"A","count":1,"icon_count":1},"B"]})",
         R"(item bieu_do_tranh có phần tử "categories" không phải object)"},
        {R"({"type":"bieu_do_tranh","categories":[{"label":"  ","count":1,"icon_count":1},{"label":"B","count":1,"icon_count":1}]})",
         R"(item bieu_do_tranh có "label" thiếu/rỗng trong 1 phần tử "categories")"},
        {R"({"type":"bieu_do_tranh","categories":[{"label":"Táo","count":1,"icon_count":1},{"label":"Táo","count":2,"icon_count":2}]})",
         R"(item bieu_do_tranh có 2 "categories" trùng "label" ("Táo"))"},
        {R"({"type":"bieu_do_tranh","categories":[{"label":"A","count":0,"icon_count":1},{"label":"B","count":1,"icon_count":1}]})",
         R"(item bieu_do_tranh có "count" của "A" không hợp lệ (cần số nguyên >= 1))"},
        {R"({"type":"bieu_do_tranh","categories":[{"label":"A","count":20,"icon_count":16},{"label":"B","count":1,"icon_count":1}]})",
         R"(item bieu_do_tranh có "icon_count" của "A" không hợp lệ (cần số nguyên 1-15, tối đa 5/hàng x 3 hàng))"},
        {R"({"type":"bieu_do_tranh","categories":[{"label":"A","count":20,"icon_count":15},{"label":"B","count":1,"icon_count":1}],"question_type":"total","answer":21})",
         R"({"type":"bieu_do_tranh","categories":[{"label":"A","count":20,"icon_count":15},{"label":"B","count":1,"icon_count":1}],"question_type":"total","answer":21})"},
        // Totals beyond 64 bits are refused instead of wrapping; a difference cannot
        // overflow, and its exact text is accepted where the number would round.
        {R"({"type":"bieu_do_tranh","categories":[{"label":"A","count":9223372036854775807,"icon_count":15},{"label":"B","count":1,"icon_count":1}],"question_type":"total","answer":1})",
         R"(item bieu_do_tranh có giá trị quá lớn)"},
        {R"({"type":"bieu_do_tranh","categories":[{"label":"A","count":9223372036854775807,"icon_count":15},{"label":"B","count":1,"icon_count":1}],"question_type":"ti_le_su_kien","target_label":"A","answer":"1:1"})",
         R"(item bieu_do_tranh có giá trị quá lớn)"},
        {R"({"type":"bieu_do_tranh","categories":[{"label":"A","count":9223372036854775807,"icon_count":15},{"label":"B","count":1,"icon_count":1}],"question_type":"difference","target_label":"A","target_label_2":"B","answer":"9223372036854775806"})",
         R"({"type":"bieu_do_tranh","categories":[{"label":"A","count":9223372036854775807,"icon_count":15},{"label":"B","count":1,"icon_count":1}],"question_type":"difference","target_label":"A","target_label_2":"B","answer":9223372036854775806})"},
    };
    check_item_cases(cases);
}

} // namespace
} // namespace quillamo::lessons
