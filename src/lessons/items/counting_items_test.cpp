/*
 * Feeds small JSON items through normalize_item and pins what comes back for the counting and
 * comparing types: either the rewritten item or the exact refusal text. Every test holds a table
 * of rows and hands them one by one to check, which picks its assertions from the way the expected
 * text begins. The rows share no state, so they can be added or reordered freely. Refusals are
 * compared as whole strings, so rewording a message, or changing which fault is looked for first,
 * can show up here as a failure.
 */
#include "lessons/items/normalize_item.hpp"

#include <gtest/gtest.h>

namespace quillamo::lessons {
namespace {

using nlohmann::json;

// `expected` starting with "{" is the canonical item; anything else is the message.
struct counting_case {
    // Must be valid JSON text: json::parse throws on anything else, and that ends the whole test,
    // not just this row.
    const char* item;
    // The brace has to be the very first character. A leading space would turn an expected item
    // into an expected message.
    const char* expected;
};

// Returns void because a fatal ASSERT leaves the function with a plain return. That ends only the
// current row, and the caller's loop goes on to the next one.
void check(const counting_case& c)
{
    auto result = normalize_item(json::parse(c.item));
    const std::string expected = c.expected;
    if (expected.starts_with("{")) {
        // The streamed text is built only when the assertion fails, so error() is read only when
        // there is no item. Being fatal, it also keeps the next line from dereferencing a refusal.
        ASSERT_TRUE(result) << c.item << "\n" << result.error();
        // Compares parsed values, so key order and spacing in a row do not matter, while the
        // string "5" and the number 5 differ. nlohmann treats 5 and 5.0 as equal, so a row cannot
        // tell an integer from a float of the same value.
        EXPECT_EQ(*result, json::parse(expected)) << c.item;
    } else {
        // The reverse guard: dump() runs only if an item came back where a refusal was due, and
        // leaving here keeps error() from being read on a success.
        ASSERT_FALSE(result) << c.item << "\n" << result->dump();
        EXPECT_EQ(result.error(), expected) << c.item;
    }
}

TEST(TapCount, Cases)
{
    // Numeric text becomes an integer with its fraction cut off, so "5.9" gives 5, while a word
    // such as "năm" stays as it was. That leniency ends once a shape is named: "ba" then reads as
    // None and cannot match the 3 sides of tam_giac. The row with both a blank image_hint and
    // "tron" expects the image_hint message, which fixes the order of those two checks. A null
    // shape_hint counts as no shape and is kept in the item.
    const counting_case cases[] = {
        {R"({"type":"tap_count","image_hint":"táo","answer":"5"})",
         R"({"type":"tap_count","image_hint":"táo","answer":5})"},
        {R"({"type":"tap_count","image_hint":"táo","answer":"5.9"})",
         R"({"type":"tap_count","image_hint":"táo","answer":5})"},
        {R"({"type":"tap_count","image_hint":"táo","answer":"năm"})",
         R"({"type":"tap_count","image_hint":"táo","answer":"năm"})"},
        {R"({"type":"tap_count","image_hint":"   ","answer":"5","shape_hint":"tron"})",
         R"(item tap_count thiếu "image_hint" (bắt buộc, dùng làm prompt sinh ảnh))"},
        {R"({"type":"tap_count","image_hint":"hình","answer":"0","shape_hint":"tron"})",
         R"(item tap_count có "shape_hint" ("tron") không hợp lệ để đếm cạnh (chỉ chấp nhận vuong/chu_nhat/tam_giac/tu_giac — hình tròn không có cạnh))"},
        {R"({"type":"tap_count","image_hint":"hình","answer":"4","shape_hint":"hinh_thoi"})",
         R"({"type":"tap_count","image_hint":"hình","answer":4,"shape_hint":"hinh_thoi"})"},
        {R"({"type":"tap_count","image_hint":"hình","answer":"4","shape_hint":"tam_giac"})",
         R"(item tap_count có "shape_hint" ("tam_giac") nhưng "answer" (Some(4)) không khớp số cạnh thật (3))"},
        {R"({"type":"tap_count","image_hint":"hình","answer":"ba","shape_hint":"tam_giac"})",
         R"(item tap_count có "shape_hint" ("tam_giac") nhưng "answer" (None) không khớp số cạnh thật (3))"},
        {R"({"type":"tap_count","image_hint":"hình","answer":3,"shape_hint":null})",
         R"({"type":"tap_count","image_hint":"hình","answer":3,"shape_hint":null})"},
    };
    for (const auto& c : cases) {
        check(c);
    }
}

// Both types share one set of rules here, and the type name is filled into the message.
TEST(TapBiggerSmaller, Cases)
{
    // Options are converted before they are counted: "a" is dropped, so three entries become the
    // valid pair [5, 6], and null reads as an empty list. The limit of 1000 is inclusive, with
    // 1000 accepted and 1001 refused. Two equal amounts are refused, as is an answer outside the
    // pair, such as 80 for [79, 81]. A length phrase in the audio refuses the item even when its
    // options and answer would pass.
    const counting_case cases[] = {
        {R"({"type":"tap_bigger","options":["79","81"],"answer":"81"})",
         R"({"type":"tap_bigger","options":[79,81],"answer":81})"},
        {R"({"type":"tap_bigger","options":["79","81"],"answer":"80"})",
         R"(item tap_bigger có "answer" (Some(80)) không nằm trong "options" ([79, 81]))"},
        {R"({"type":"tap_smaller","audio":"Cây nào cao hơn?","options":[1,2],"answer":1})",
         R"(item tap_smaller có "audio" so sánh ĐỘ DÀI (từ khoá "cao hơn") nhưng type này chỉ so sánh SỐ LƯỢNG — phải dùng type "so_sanh_do_dai": "Cây nào cao hơn?")"},
        {R"({"type":"tap_bigger","options":["1000","999"],"answer":"999"})",
         R"({"type":"tap_bigger","options":[1000,999],"answer":999})"},
        {R"({"type":"tap_bigger","options":["1001","5"],"answer":"5"})",
         R"(item tap_bigger có "options" ([1001, 5]) vượt quá 1000 — type này chỉ so sánh SỐ LƯỢNG vật đếm được (có ảnh minh hoạ), số lớn trừu tượng PHẢI dùng "choose_sign")"},
        {R"({"type":"tap_smaller","options":["a","5","6"],"answer":"6"})",
         R"({"type":"tap_smaller","options":[5,6],"answer":6})"},
        {R"({"type":"tap_smaller","options":["5","5"],"answer":"5"})",
         R"(item tap_smaller có "options" ([5, 5]) 2 số lượng bằng nhau — không so sánh được lớn hơn/bé hơn)"},
        {R"({"type":"tap_bigger","options":null,"answer":"5"})",
         R"(item tap_bigger có "options" không hợp lệ (cần ĐÚNG 2 số lượng để so sánh, không được null/thiếu): [])"},
    };
    for (const auto& c : cases) {
        check(c);
    }
}

// The sign is worked out from the prompt and the given answer is held against it, so a refusal
// names the right sign: 5 x 8 is 40, which is more than 39, hence ">".
TEST(ChooseSign, Cases)
{
    // Answers are reduced to a bare sign first: " = " loses its spaces and "a > b" becomes ">". In
    // the options, "bằng" and "a = b" together leave a single "=", while options that are not an
    // array pass through untouched. Compound measures are added up before comparing, so 5 km 8 m
    // is 5008 m and less than 5080 m. Unit names match in capitals too, as in "1 GIỜ". The long
    // message needs the m delimiter because its text contains a parenthesis followed by a quote,
    // which would end a plain raw string.
    const counting_case cases[] = {
        {R"({"type":"choose_sign","prompt":"7 ... 5","answer":">"})",
         R"({"type":"choose_sign","prompt":"7 ... 5","answer":">"})"},
        {R"({"type":"choose_sign","prompt":"3,4 … 3,40","answer":" = ","options":["<",">","bằng","a = b"]})",
         R"({"type":"choose_sign","prompt":"3,4 … 3,40","answer":"=","options":["<",">","="]})"},
        {R"({"type":"choose_sign","prompt":"7 … 5","answer":"a > b","options":"<>"})",
         R"({"type":"choose_sign","prompt":"7 … 5","answer":">","options":"<>"})"},
        {R"({"type":"choose_sign","prompt":"7 … 5","answer":"≥"})",
         R"(item choose_sign có "answer" ("≥") sai — "7 … 5" thực ra phải là ">")"},
        {R"({"type":"choose_sign","prompt":"5 x 8 … 39","answer":"<"})",
         R"(item choose_sign có "answer" ("<") sai — "5 x 8 … 39" thực ra phải là ">")"},
        {R"({"type":"choose_sign","prompt":"7 … 5 … 3","answer":">"})",
         R"m(item choose_sign có "prompt" sai định dạng (cần đúng "<số, số THẬP PHÂN dấu phẩy, biểu thức +/-, 1 phép x/:, biểu thức nhiều phép/ngoặc, hoặc \"<số> <đơn vị>\" (đơn hoặc GHÉP)> … <như vế trái>", vd "7 … 5", "3,4 … 3,40", "6 + 0 … 6", "5 x 8 … 39", "(45 + 82) + 14 … 45 + (82 + 14)", "1 m … 99 cm", "5 km 8 m … 5080 m", "10 tạ … 900 kg", "3 tấn 5 tạ … 3500 kg", "3 m² … 30 dm²", "2 km² … 200 ha", "3 phút … 185 giây", "1 phút 30 giây … 100 giây", hoặc "2 thế kỉ … 200 năm"): "7 … 5 … 3")m"},
        // Measures compare exactly: no binary rounding turns "=" into "<" or ">".
        {R"({"type":"choose_sign","prompt":"1,15 m … 115 cm","answer":"="})",
         R"({"type":"choose_sign","prompt":"1,15 m … 115 cm","answer":"="})"},
        {R"({"type":"choose_sign","prompt":"3 mm … 0,3 cm","answer":"="})",
         R"({"type":"choose_sign","prompt":"3 mm … 0,3 cm","answer":"="})"},
        {R"({"type":"choose_sign","prompt":"3 mm … 0,3 cm","answer":">"})",
         R"(item choose_sign có "answer" (">") sai — "3 mm … 0,3 cm" thực ra phải là "=")"},
        {R"({"type":"choose_sign","prompt":"0,7 m … 70 cm","answer":"="})",
         R"({"type":"choose_sign","prompt":"0,7 m … 70 cm","answer":"="})"},
        {R"({"type":"choose_sign","prompt":"1,1 kg … 1100 g","answer":"="})",
         R"({"type":"choose_sign","prompt":"1,1 kg … 1100 g","answer":"="})"},
        {R"({"type":"choose_sign","prompt":"0,29 km² … 29 ha","answer":"="})",
         R"({"type":"choose_sign","prompt":"0,29 km² … 29 ha","answer":"="})"},
        {R"({"type":"choose_sign","prompt":"5 km 8 m … 5080 m","answer":"<"})",
         R"({"type":"choose_sign","prompt":"5 km 8 m … 5080 m","answer":"<"})"},
        {R"({"type":"choose_sign","prompt":"1 GIỜ … 3600 giây","answer":"="})",
         R"({"type":"choose_sign","prompt":"1 GIỜ … 3600 giây","answer":"="})"},
        {R"({"type":"choose_sign","prompt":"1/2 … 0,5","answer":"="})",
         R"({"type":"choose_sign","prompt":"1/2 … 0,5","answer":"="})"},
        {R"({"type":"choose_sign","prompt":"2 thế kỉ … 200 năm","answer":"="})",
         R"({"type":"choose_sign","prompt":"2 thế kỉ … 200 năm","answer":"="})"},
    };
    for (const auto& c : cases) {
        check(c);
    }
}

TEST(DragNumber, Cases)
{
    // Division keeps the whole part, so 7 : 2 expects 3. Options drop what is not a number and cut
    // fractions, turning ["15", "x", 14.2] into [15, 14]. The prompt must end in "= ?": "12 + 3"
    // is refused even though 15 is its sum. A wrong pattern and a mismatched answer share one
    // message, which shows the answer as read, None for words. The last row is a drag_group item,
    // where "7" becomes 7 and group_a stays as it is.
    const counting_case cases[] = {
        {R"({"type":"drag_number","prompt":"12 + 3 = ?","answer":"15","options":["15","x",14.2]})",
         R"({"type":"drag_number","prompt":"12 + 3 = ?","answer":15,"options":[15,14]})"},
        {R"({"type":"drag_number","prompt":" 7 : 2 = ? ","answer":"3"})",
         R"({"type":"drag_number","prompt":" 7 : 2 = ? ","answer":3})"},
        {R"({"type":"drag_number","prompt":"12 + 3","answer":"15"})",
         R"(item drag_number có "prompt" ("12 + 3") sai định dạng (cần đúng khuôn "<biểu thức +, -, x hoặc :> = ?", vd "12 + 3 = ?", "2 x 6 = ?") hoặc không khớp "answer" (Some(15)))"},
        {R"({"type":"drag_number","prompt":"2 x 6 = ?","answer":"mười hai"})",
         R"(item drag_number có "prompt" ("2 x 6 = ?") sai định dạng (cần đúng khuôn "<biểu thức +, -, x hoặc :> = ?", vd "12 + 3 = ?", "2 x 6 = ?") hoặc không khớp "answer" (None))"},
        {R"({"type":"drag_number","prompt":"12 + 3 = ?","answer":"15","audio":"15 so với 12"})",
         R"(item drag_number có "audio" dùng văn phong so sánh ("so với") nhưng type này là điền số vào chỗ trống, không phải so sánh — nếu ý định là so sánh 2 phép tính thì phải dùng type "choose_sign": "15 so với 12")"},
        {R"({"type":"drag_group","group_a":"x","answer":"7"})",
         R"({"type":"drag_group","group_a":"x","answer":7})"},
    };
    for (const auto& c : cases) {
        check(c);
    }
}

// A missing or non-array "pairs" passes through unchanged; the rules on pairs apply only once
// there is an array.
TEST(MatchPairs, Cases)
{
    // Duplicates are found after conversion, so 5 and "5" clash. The three digit fields go
    // together: 1, 0 and 4 must make 1 x 100 + 0 x 10 + 4 = 104, and giving only tens is refused.
    // Ten hundreds is refused for its range although 10 x 100 does equal 1000; that pair stands
    // second, so later pairs are checked too. A null label is an error, not an absent one. The
    // terms of sum_label must add up to number. Positions in the message for a non-object element
    // count from one.
    const counting_case cases[] = {
        {R"({"type":"match_pairs"})", R"({"type":"match_pairs"})"},
        {R"({"type":"match_pairs","pairs":"x"})", R"({"type":"match_pairs","pairs":"x"})"},
        {R"({"type":"match_pairs","pairs":[{"number":1}]})",
         R"(item match_pairs chỉ có 1 cặp — cần ÍT NHẤT 2 cặp để bé có gì đó so sánh/lựa chọn)"},
        {R"({"type":"match_pairs","pairs":[{"number":5},{"number":"5"}]})",
         R"(item match_pairs có 2 cặp cùng hiện ra "5" ở bên phải — bé không thể phân biệt được để nối, mỗi cặp cần 1 giá trị/chuỗi hiển thị RIÊNG BIỆT (vd thêm đơn vị vào "label" bên trái để phân biệt thay vì chỉ đổi số bên phải))"},
        {R"({"type":"match_pairs","pairs":[{"number":"104","hundreds":"1","tens":0,"units":4.5},{"number":"5","label":"năm"}]})",
         R"({"type":"match_pairs","pairs":[{"number":104,"hundreds":1,"tens":0,"units":4},{"number":5,"label":"năm"}]})"},
        {R"({"type":"match_pairs","pairs":[{"number":140,"hundreds":1,"tens":0,"units":4},{"number":5}]})",
         R"(item match_pairs có "hundreds"/"tens"/"units" (1/0/4) không khớp "number" (Some(140)) — cần = 104)"},
        {R"({"type":"match_pairs","pairs":[{"number":30,"tens":3},{"number":5}]})",
         R"(item match_pairs có "hundreds"/"tens"/"units" (None/Some(3.0)/None) không hợp lệ — phải có ĐỦ cả 3, mỗi số nguyên trong 0-9)"},
        {R"({"type":"match_pairs","pairs":[{"number":5},{"number":1000,"hundreds":10,"tens":0,"units":0}]})",
         R"(item match_pairs có "hundreds"/"tens"/"units" (Some(10.0)/Some(0.0)/Some(0.0)) không hợp lệ — phải có ĐỦ cả 3, mỗi số nguyên trong 0-9)"},
        {R"({"type":"match_pairs","pairs":[{"number":4,"label":""},{"number":5}]})",
         R"(item match_pairs có "label" rỗng/không hợp lệ: String(""))"},
        {R"({"type":"match_pairs","pairs":[{"number":4,"label":null},{"number":5}]})",
         R"(item match_pairs có "label" rỗng/không hợp lệ: Null)"},
        {R"({"type":"match_pairs","pairs":[{"number":104,"sum_label":"100 + 0 + 4"},{"number":4}]})",
         R"({"type":"match_pairs","pairs":[{"number":104,"sum_label":"100 + 0 + 4"},{"number":4}]})"},
        {R"({"type":"match_pairs","pairs":[{"number":100,"sum_label":"100 + 0 + 4"},{"number":4}]})",
         R"(item match_pairs có "sum_label" ("100 + 0 + 4") không phải chuỗi cộng hợp lệ hoặc tổng không khớp "number" (Some(100.0)))"},
        // An element that is not an object is refused, never collected.
        {R"({"type":"match_pairs","pairs":[{"number":1},5]})",
         R"(item match_pairs có phần tử thứ 2 của "pairs" không phải object (Number(5)) — mỗi cặp PHẢI là 1 object có "image_hint" và "number")"},
        {R"({"type":"match_pairs","pairs":[null,null]})",
         R"(item match_pairs có phần tử thứ 1 của "pairs" không phải object (Null) — mỗi cặp PHẢI là 1 object có "image_hint" và "number")"},
    };
    for (const auto& c : cases) {
        check(c);
    }
}

} // namespace
} // namespace quillamo::lessons
