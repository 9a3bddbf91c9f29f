/*
 * Pins down which fraction items are accepted, what they look like after normalization, and the
 * Vietnamese text that refuses the others. Nearly every check is a table row pairing an item's
 * JSON with the text expected back, either the normalized JSON or the refusal message, and
 * check_item_cases runs the table. phan_so_answer_matches is also called directly, so that
 * spellings of an answer can be tried without an item around them. The tests share no state.
 * Because refusals are compared as text, rewording a message or changing which check comes first
 * shows up here.
 */
#include "lessons/items/fraction_items.hpp"
#include "lessons/testing/item_cases.hpp"

#include <gtest/gtest.h>

namespace quillamo::lessons {
namespace {

using testing::check_item_cases;
using testing::item_case;

// Numbers may arrive as a numeric string or as a whole float: "12" and 3.0 come back as the
// integers 12 and 3. The answer 3/12 stays as it is, since it counts drawn parts and is not
// reduced.
TEST(FractionPhanSo, PartsAreReadLenientlyAndStoredAsIntegers)
{
    // The refused numbers sit just outside each range: totals 1 and 13 around 2..12, then 0 and 5
    // shaded parts around 1..4. Their answers agree with them ("0/4", "5/4"), so a wrong answer
    // can't be what refuses them. The message prints both numbers whichever one is at fault, and a
    // missing one as None. In the last two rows the numbers are valid, which leaves the shape, and
    // then an answer that is a number instead of a string, as the cause.
    const item_case cases[] = {
        {R"({"type":"phan_so","shape":"rectangle","total_parts":"12","shaded_parts":3.0,"answer":"3/12"})",
         R"({"type":"phan_so","shape":"rectangle","total_parts":12,"shaded_parts":3,"answer":"3/12"})"},
        {R"({"type":"phan_so","shape":"circle","total_parts":13,"shaded_parts":3,"answer":"3/13"})",
         R"(item phan_so có "total_parts"/"shaded_parts" (Some(13)/Some(3)) không hợp lệ — total_parts cần 2-12, shaded_parts cần từ 1 đến total_parts)"},
        {R"({"type":"phan_so","shape":"circle","total_parts":1,"shaded_parts":1,"answer":"1/1"})",
         R"(item phan_so có "total_parts"/"shaded_parts" (Some(1)/Some(1)) không hợp lệ — total_parts cần 2-12, shaded_parts cần từ 1 đến total_parts)"},
        {R"({"type":"phan_so","shape":"circle","total_parts":4,"shaded_parts":0,"answer":"0/4"})",
         R"(item phan_so có "total_parts"/"shaded_parts" (Some(4)/Some(0)) không hợp lệ — total_parts cần 2-12, shaded_parts cần từ 1 đến total_parts)"},
        {R"({"type":"phan_so","shape":"circle","total_parts":4,"shaded_parts":5,"answer":"5/4"})",
         R"(item phan_so có "total_parts"/"shaded_parts" (Some(4)/Some(5)) không hợp lệ — total_parts cần 2-12, shaded_parts cần từ 1 đến total_parts)"},
        {R"({"type":"phan_so","shape":"circle","total_parts":4,"answer":"1/4"})",
         R"(item phan_so có "total_parts"/"shaded_parts" (Some(4)/None) không hợp lệ — total_parts cần 2-12, shaded_parts cần từ 1 đến total_parts)"},
        {R"({"type":"phan_so","shape":"square","total_parts":4,"shaded_parts":1,"answer":"1/4"})",
         R"(item phan_so có "shape" ("square") không hợp lệ (chỉ nhận "circle"/"rectangle"/"bar"))"},
        {R"({"type":"phan_so","shape":"bar","total_parts":4,"shaded_parts":1,"answer":1})",
         R"(item phan_so thiếu "answer" dạng chuỗi)"},
    };
    check_item_cases(cases);
}

// The digit form is compared number by number, so spaces and a leading plus are tolerated, but 1/3
// does not match 2 of 6 parts although the values are equal. The word form exists for a single
// shaded part, which is why "Hai phần ba" fails for 2 of 3.
TEST(FractionPhanSo, AnswerNamesExactlyTheShadedParts)
{
    // Rows reach the matcher without the range check an item goes through, so each must itself
    // keep total within 2..12, as the matcher requires.
    struct match_case {
        const char* answer;
        std::int64_t shaded;
        std::int64_t total;
        bool matches;
    };
    // The word for a total is denominator_words[total - 2]: 4 gives index 2, "tư", and 12 gives
    // index 10, the two-word "mười hai". "bốn" is not in the table, so "Một phần bốn" fails. "MỘT
    // PHẦN BA" needs case folding that covers accented Vietnamese letters; folding ASCII alone
    // would leave Ộ and Ầ unmatched.
    const match_case cases[] = {
        {"2/6", 2, 6, true},
        {" 2 / 6 ", 2, 6, true},
        {"1/3", 2, 6, false},
        {"+2/6", 2, 6, true},
        {"2/6/1", 2, 6, false},
        {"Một phần tư", 1, 4, true},
        {"một phần tư", 1, 4, true},
        {"1/4", 1, 4, true},
        {"Một phần bốn", 1, 4, false},
        {"MỘT PHẦN BA", 1, 3, true},
        {" Một phần ba ", 1, 3, true},
        {"Hai phần ba", 2, 3, false},
        {"Một phần mười hai", 1, 12, true},
        {"một phần/ba", 1, 3, false},
    };
    // The streamed answer identifies the failing row, as two differing booleans would not, and
    // EXPECT_EQ lets the remaining rows run.
    for (const auto& c : cases) {
        EXPECT_EQ(phan_so_answer_matches(c.answer, c.shaded, c.total), c.matches) << c.answer;
    }
    // The same strictness seen through a whole item: 1/3 is refused for 2 shaded parts of 6, and
    // the message quotes 2/6, the pair the answer has to name.
    check_item_cases(std::initializer_list<item_case>{
        {R"({"type":"phan_so","shape":"bar","total_parts":6,"shaded_parts":2,"answer":"1/3"})",
         R"(item phan_so có "answer" ("1/3") không khớp 2/6 — chấp nhận dạng số "2/6" hoặc (khi shaded_parts=1) chữ "Một phần <total bằng chữ>")"},
    });
}

// The correct answer has to appear among the options letter for letter. With the answer "Một phần
// ba", neither "1/3" nor "một phần ba" counts, though each would be a valid answer by itself.
// Entries that are not strings are dropped from the list, as the 5 is, while options that are not
// a list at all are left untouched and not refused.
TEST(FractionPhanSo, OptionsAndFigures)
{
    // A null icon_shape or image_hint counts as absent: both are kept on a circle, where a real
    // value would be refused because these two belong to the bar shape. The row with both set uses
    // values that pass singly, so only the rule against combining them can refuse it. "khoi_cau"
    // is a name shape_id knows, yet it is refused here, so being a known shape is not enough for
    // an icon.
    const item_case cases[] = {
        {R"({"type":"phan_so","shape":"circle","total_parts":3,"shaded_parts":1,"answer":"Một phần ba","options":["1/3","một phần ba"]})",
         R"(item phan_so có "options" không chứa đáp án đúng)"},
        {R"({"type":"phan_so","shape":"circle","total_parts":3,"shaded_parts":1,"answer":"Một phần ba","options":["Một phần ba",5]})",
         R"({"type":"phan_so","shape":"circle","total_parts":3,"shaded_parts":1,"answer":"Một phần ba","options":["Một phần ba"]})"},
        {R"({"type":"phan_so","shape":"circle","total_parts":3,"shaded_parts":1,"answer":"1/3","options":"1/3","icon_shape":null,"image_hint":null})",
         R"({"type":"phan_so","shape":"circle","total_parts":3,"shaded_parts":1,"answer":"1/3","options":"1/3","icon_shape":null,"image_hint":null})"},
        {R"({"type":"phan_so","shape":"bar","total_parts":3,"shaded_parts":1,"answer":"1/3","icon_shape":"hinh_thoi"})",
         R"({"type":"phan_so","shape":"bar","total_parts":3,"shaded_parts":1,"answer":"1/3","icon_shape":"hinh_thoi"})"},
        {R"({"type":"phan_so","shape":"bar","total_parts":3,"shaded_parts":1,"answer":"1/3","icon_shape":"vuong","image_hint":"táo"})",
         R"(item phan_so không được dùng cùng lúc "icon_shape" và "image_hint" — chỉ chọn 1 trong 2)"},
        {R"({"type":"phan_so","shape":"circle","total_parts":3,"shaded_parts":1,"answer":"1/3","icon_shape":"vuong"})",
         R"(item phan_so có "icon_shape" ("vuong") nhưng "shape" ("circle") không phải "bar" — icon_shape chỉ dùng khi shape="bar")"},
        {R"({"type":"phan_so","shape":"bar","total_parts":3,"shaded_parts":1,"answer":"1/3","icon_shape":"khoi_cau"})",
         R"(item phan_so có "icon_shape" ("khoi_cau") không hợp lệ (chỉ nhận "vuong"/"tron"/"tam_giac"/"chu_nhat"/"tu_giac"))"},
        {R"({"type":"phan_so","shape":"bar","total_parts":3,"shaded_parts":1,"answer":"1/3","image_hint":"táo"})",
         R"({"type":"phan_so","shape":"bar","total_parts":3,"shaded_parts":1,"answer":"1/3","image_hint":"táo"})"},
        {R"({"type":"phan_so","shape":"rectangle","total_parts":3,"shaded_parts":1,"answer":"1/3","image_hint":"táo"})",
         R"(item phan_so có "image_hint" ("táo") nhưng "shape" ("rectangle") không phải "bar" — image_hint chỉ dùng khi shape="bar")"},
    };
    check_item_cases(cases);
}

// Answers are compared as exact text, unlike in phan_so: "1 / 3" is refused where "1/3" is
// expected, and "2/12;9/12" fails for lack of the space after the semicolon. For the same reason
// "2/6" may stand beside "1/3" as a wrong option although the values are equal.
TEST(FractionBienDoiPhanSo, Cases)
{
    // quy_dong uses the least common multiple of the denominators as written: for 1/6 and 3/4 it
    // is 12, giving 1*2 = 2 and 3*3 = 9. 2/4 is not reduced first, which would give 3/6 and 1/6
    // instead of 6/12 and 2/12. bang_nhau compares cross products, 2*6 = 4*3, and takes its two
    // options in either order but without duplicates or extras. The two rows with mode "doi" fix
    // the order of checks: a bad "a" is reported before the unknown mode.
    const item_case cases[] = {
        {R"({"type":"bien_doi_phan_so","mode":"rut_gon","a":"3/4","answer":"3/4","options":["3/4","1/2"]})",
         R"(item bien_doi_phan_so mode="rut_gon" có "a" ("3/4") ĐÃ tối giản sẵn — rút gọn 1 phân số đã tối giản là vô nghĩa)"},
        {R"({"type":"bien_doi_phan_so","mode":"rut_gon","a":"4/12","answer":"1 / 3","options":["1 / 3","2/6"]})",
         R"(item bien_doi_phan_so mode="rut_gon" có "answer" ("1 / 3") sai — 4/12 rút gọn PHẢI = "1/3")"},
        {R"({"type":"bien_doi_phan_so","mode":"rut_gon","a":"4/12","answer":"1/3","options":["1/3","2/6"]})",
         R"({"type":"bien_doi_phan_so","mode":"rut_gon","a":"4/12","answer":"1/3","options":["1/3","2/6"]})"},
        {R"({"type":"bien_doi_phan_so","mode":"rut_gon","a":"4/12","answer":"1/3","options":["1/3"]})",
         R"(item bien_doi_phan_so có "options" (["1/3"]) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ("1/3"))"},
        {R"({"type":"bien_doi_phan_so","mode":"quy_dong","a":"1/2","b":"3/2","answer":"1/2; 3/2"})",
         R"(item bien_doi_phan_so mode="quy_dong" có "a" (1/2) và "b" (3/2) ĐÃ cùng mẫu số sẵn — quy đồng là vô nghĩa)"},
        {R"({"type":"bien_doi_phan_so","mode":"quy_dong","a":"1/6","b":"3/4","answer":"2/12;9/12"})",
         R"(item bien_doi_phan_so mode="quy_dong" có "answer" ("2/12;9/12") sai — 1/6 và 3/4 quy đồng PHẢI = "2/12; 9/12")"},
        {R"({"type":"bien_doi_phan_so","mode":"quy_dong","a":"2/4","b":"1/6","answer":"6/12; 2/12","options":["6/12; 2/12","1/2; 1/6"]})",
         R"({"type":"bien_doi_phan_so","mode":"quy_dong","a":"2/4","b":"1/6","answer":"6/12; 2/12","options":["6/12; 2/12","1/2; 1/6"]})"},
        {R"({"type":"bien_doi_phan_so","mode":"quy_dong","a":"1/6","b":null,"answer":"x"})",
         R"(item bien_doi_phan_so mode="quy_dong" có "b" ("") không hợp lệ — cần dạng "tử/mẫu", mẫu > 0)"},
        {R"({"type":"bien_doi_phan_so","mode":"bang_nhau","a":"2/4","b":"3/6","answer":"Bằng nhau","options":["Không bằng nhau","Bằng nhau"]})",
         R"({"type":"bien_doi_phan_so","mode":"bang_nhau","a":"2/4","b":"3/6","answer":"Bằng nhau","options":["Không bằng nhau","Bằng nhau"]})"},
        {R"({"type":"bien_doi_phan_so","mode":"bang_nhau","a":"2/4","b":"3/6","answer":"Không bằng nhau"})",
         R"(item bien_doi_phan_so mode="bang_nhau" có "answer" ("Không bằng nhau") sai — 2/4 so với 3/6 PHẢI = "Bằng nhau")"},
        {R"({"type":"bien_doi_phan_so","mode":"bang_nhau","a":"2/4","b":"3/6","answer":"Bằng nhau","options":["Bằng nhau","Không bằng nhau","Chưa biết"]})",
         R"(item bien_doi_phan_so mode="bang_nhau" có "options" (["Bằng nhau", "Không bằng nhau", "Chưa biết"]) không hợp lệ — cần ĐÚNG 2 phần tử ["Bằng nhau","Không bằng nhau"])"},
        {R"({"type":"bien_doi_phan_so","mode":"bang_nhau","a":"2/4","b":"3/6","answer":"Bằng nhau","options":["Bằng nhau","Bằng nhau"]})",
         R"(item bien_doi_phan_so mode="bang_nhau" có "options" (["Bằng nhau", "Bằng nhau"]) không hợp lệ — cần ĐÚNG 2 phần tử ["Bằng nhau","Không bằng nhau"])"},
        {R"({"type":"bien_doi_phan_so","mode":"bang_nhau","a":"2/4","b":"3/-6","answer":"Bằng nhau"})",
         R"(item bien_doi_phan_so mode="bang_nhau" có "b" ("3/-6") không hợp lệ — cần dạng "tử/mẫu", mẫu > 0)"},
        {R"({"type":"bien_doi_phan_so","mode":"doi","a":"1/2","answer":"1/2"})",
         R"(item bien_doi_phan_so có "mode" ("doi") không hợp lệ — chỉ nhận "rut_gon"/"quy_dong"/"bang_nhau")"},
        {R"({"type":"bien_doi_phan_so","mode":"doi","a":"1/0","answer":"1/2"})",
         R"(item bien_doi_phan_so có "a" ("1/0") không hợp lệ — cần dạng "tử/mẫu", mẫu > 0)"},
    };
    check_item_cases(cases);
}

// Cross products beyond 64 bits compare exactly; a common denominator or numerator that does
// not fit refuses the item instead of wrapping around.
TEST(FractionBienDoiPhanSo, LargeValues)
{
    // 9223372036854775807 is the largest signed 64-bit value, so multiplying it by 3 already
    // overflows. The second row differs by one in the numerator, a difference that double
    // arithmetic would round away. In the third, 4611686018427387904 is 2^62 and shares no factor
    // with 3, so the common denominator 3*2^62 does not fit. In the fourth the denominator is just
    // 6, but the first numerator times 3 does not fit, so both need checking. The answer "x" shows
    // that the size is refused before the answer is compared.
    const item_case cases[] = {
        {R"({"type":"bien_doi_phan_so","mode":"bang_nhau","a":"9223372036854775807/3","b":"9223372036854775807/3","answer":"Bằng nhau","options":["Bằng nhau","Không bằng nhau"]})",
         R"({"type":"bien_doi_phan_so","mode":"bang_nhau","a":"9223372036854775807/3","b":"9223372036854775807/3","answer":"Bằng nhau","options":["Bằng nhau","Không bằng nhau"]})"},
        {R"({"type":"bien_doi_phan_so","mode":"bang_nhau","a":"9223372036854775807/3","b":"9223372036854775806/3","answer":"Không bằng nhau","options":["Bằng nhau","Không bằng nhau"]})",
         R"({"type":"bien_doi_phan_so","mode":"bang_nhau","a":"9223372036854775807/3","b":"9223372036854775806/3","answer":"Không bằng nhau","options":["Bằng nhau","Không bằng nhau"]})"},
        {R"({"type":"bien_doi_phan_so","mode":"quy_dong","a":"1/4611686018427387904","b":"1/3","answer":"x"})",
         R"(item bien_doi_phan_so có giá trị quá lớn)"},
        {R"({"type":"bien_doi_phan_so","mode":"quy_dong","a":"9223372036854775807/2","b":"1/3","answer":"x"})",
         R"(item bien_doi_phan_so có giá trị quá lớn)"},
    };
    check_item_cases(cases);
}

// Results are expected in lowest terms and always with a denominator, so 1/2 + 1/2 is "1/1" and a
// zero difference is "0/1". An option equal in value, such as "0", is still allowed beside the
// answer.
TEST(FractionPhepTinhPhanSo, Cases)
{
    // Division multiplies by the flipped second operand: 2/3 : 4/3 is 6/12, reduced to 1/2, and
    // the wrong option 8/9 is the plain product. A zero numerator in "b" is refused because
    // flipping it would put zero in the denominator. Subtraction is refused when a < b, as with
    // 1/3 and 1/2, where 1*2 < 1*3. The multiplication sign is the letter x; "×" is not accepted.
    // In the last row the sum is one more than the largest 64-bit value.
    const item_case cases[] = {
        {R"({"type":"phep_tinh_phan_so","op":"+","a":"1/2","b":"1/2","answer":"1/1","options":["1/1","2/4"]})",
         R"({"type":"phep_tinh_phan_so","op":"+","a":"1/2","b":"1/2","answer":"1/1","options":["1/1","2/4"]})"},
        {R"({"type":"phep_tinh_phan_so","op":"-","a":"1/3","b":"1/2","answer":"1/6"})",
         R"(item phep_tinh_phan_so có op="-" nhưng "a" (1/3) < "b" (1/2) — lớp 4 chưa học phân số âm, a PHẢI >= b)"},
        {R"({"type":"phep_tinh_phan_so","op":"-","a":"1/2","b":"2/4","answer":"0/1","options":["0/1","0"]})",
         R"({"type":"phep_tinh_phan_so","op":"-","a":"1/2","b":"2/4","answer":"0/1","options":["0/1","0"]})"},
        {R"({"type":"phep_tinh_phan_so","op":":","a":"2/3","b":"0/5","answer":"0/1"})",
         R"(item phep_tinh_phan_so có op=":" nhưng "b" có tử số = 0 — chia cho 0 vô nghĩa)"},
        {R"({"type":"phep_tinh_phan_so","op":":","a":"2/3","b":"4/3","answer":"1/2","options":["1/2","8/9"]})",
         R"({"type":"phep_tinh_phan_so","op":":","a":"2/3","b":"4/3","answer":"1/2","options":["1/2","8/9"]})"},
        {R"({"type":"phep_tinh_phan_so","op":"x","a":"2/3","b":"3/4","answer":"6/12","options":["6/12","1/2"]})",
         R"(item phep_tinh_phan_so có "answer" ("6/12") sai — 2/3 x 3/4 PHẢI = "1/2" (dạng tối giản))"},
        {R"({"type":"phep_tinh_phan_so","op":"x","a":"2/3","b":"3/4","answer":"1/2","options":["1/2"]})",
         R"(item phep_tinh_phan_so có "options" (["1/2"]) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ("1/2"))"},
        {R"({"type":"phep_tinh_phan_so","op":"×","a":"2/3","b":"3/4","answer":"1/2"})",
         R"(item phep_tinh_phan_so có "op" ("×") không hợp lệ — chỉ nhận "+"/"-"/"x"/":")"},
        {R"({"type":"phep_tinh_phan_so","op":"+","a":"1,5/2","b":"3/4","answer":"1/2"})",
         R"(item phep_tinh_phan_so có "a" ("1,5/2") không hợp lệ — cần dạng "tử/mẫu", mẫu > 0)"},
        {R"({"type":"phep_tinh_phan_so","op":"+","a":"1/2","b":"3","answer":"1/2"})",
         R"(item phep_tinh_phan_so có "b" ("3") không hợp lệ — cần dạng "tử/mẫu", mẫu > 0)"},
        // Operands beyond 64-bit cross products: compared exactly, results that do not fit refused.
        {R"({"type":"phep_tinh_phan_so","op":"-","a":"9223372036854775807/2","b":"9223372036854775806/2","answer":"1/2","options":["1/2","1/1"]})",
         R"({"type":"phep_tinh_phan_so","op":"-","a":"9223372036854775807/2","b":"9223372036854775806/2","answer":"1/2","options":["1/2","1/1"]})"},
        {R"({"type":"phep_tinh_phan_so","op":"+","a":"9223372036854775807/1","b":"1/1","answer":"1/1"})",
         R"(item phep_tinh_phan_so có giá trị quá lớn)"},
    };
    check_item_cases(cases);
}

} // namespace
} // namespace quillamo::lessons
