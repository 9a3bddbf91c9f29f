/*
 * Pins the rules for the two decimal item types by feeding in items as JSON text and comparing
 * what comes out. Each row pairs an input with either the item it becomes or the full refusal
 * message. Many refused rows stop before later members are looked at, so the rows also fix which
 * check answers first. A change to a message, to the digits of a computed result or to the order
 * of checks shows up here as a failing row.
 */
#include "lessons/testing/item_cases.hpp"

#include <gtest/gtest.h>

namespace quillamo::lessons {
namespace {

using testing::check_item_cases;
using testing::item_case;

// The member "hoi" asks for the larger or the smaller of a and b, and the answer must repeat the
// chosen operand exactly as the item writes it.
TEST(DecimalSoThapPhan, Compare)
{
    // With b = "3.50" as the larger value, the answer "3.5" is refused although it is numerically
    // equal, because the text has to match. The pair 2.5 and 2.50 is refused as a tie, so equality
    // of the operands goes by value and not by text. A comma in a gives a message that names no
    // mode, while a comma in b gives one that names compare.
    const item_case cases[] = {
        {R"({"type":"so_thap_phan","mode":"compare","a":"3.45","b":"3.5","hoi":"lon_hon","answer":"3.5","options":["3.45","3.5"]})",
         R"({"type":"so_thap_phan","mode":"compare","a":"3.45","b":"3.5","hoi":"lon_hon","answer":"3.5","options":["3.45","3.5"]})"},
        {R"({"type":"so_thap_phan","mode":"compare","a":"3.45","b":"3.50","hoi":"lon_hon","answer":"3.5","options":["3.45","3.5"]})",
         R"(item so_thap_phan mode="compare" có "answer" ("3.5") sai — hỏi "lon_hon" giữa 3.45 và 3.50 PHẢI = "3.50")"},
        {R"({"type":"so_thap_phan","mode":"compare","a":"3.45","b":"3.50","hoi":"be_hon","answer":"3.45","options":["3.45","3.50"]})",
         R"({"type":"so_thap_phan","mode":"compare","a":"3.45","b":"3.50","hoi":"be_hon","answer":"3.45","options":["3.45","3.50"]})"},
        {R"({"type":"so_thap_phan","mode":"compare","a":"3.45","b":"3.5","hoi":"be_hon","answer":"3.45","options":["3.45"]})",
         R"(item so_thap_phan mode="compare" có "options" (["3.45"]) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ("3.45"))"},
        {R"({"type":"so_thap_phan","mode":"compare","a":"2.5","b":"2.50","hoi":"lon_hon","answer":"2.5"})",
         R"(item so_thap_phan mode="compare" có "a" (2.5) và "b" (2.50) BẰNG NHAU — không so sánh hơn-kém được, cần 2 giá trị khác nhau)"},
        {R"({"type":"so_thap_phan","mode":"compare","a":"2.5","b":"2,6","hoi":"lon_hon","answer":"2.5"})",
         R"(item so_thap_phan mode="compare" có "b" ("2,6") không hợp lệ — cần dạng chuỗi thập phân)"},
        {R"({"type":"so_thap_phan","mode":"compare","a":"2.5","b":"2.6","hoi":"lớn hơn","answer":"2.6"})",
         R"(item so_thap_phan mode="compare" có "hoi" ("lớn hơn") không hợp lệ — chỉ nhận "lon_hon"/"be_hon")"},
        {R"({"type":"so_thap_phan","mode":"compare","a":"3,45","b":"3.5","hoi":"lon_hon","answer":"3.5"})",
         R"(item so_thap_phan có "a" ("3,45") không hợp lệ — cần dạng chuỗi thập phân, vd "3.45")"},
    };
    check_item_cases(cases);
}

// Rounding needs an operand with more fractional digits than the target place keeps, and the
// result is written with exactly the digits of that place.
TEST(DecimalSoThapPhan, RoundReadWriteAndMode)
{
    // Halves go away from zero: 7.85 becomes 7.9, and -2.45 becomes -2.5, not -2.4. Rounding 3.96
    // to tenths must give "4.0", since the zero shows the place rounded to. 7.85 to hundredths and
    // 7 to units are refused because nothing would be cut off. A null round_to is reported as an
    // empty text, and an answer made of spaces counts as missing in read_write.
    const item_case cases[] = {
        {R"({"type":"so_thap_phan","mode":"round","a":"7.85","round_to":"phan_muoi","answer":"7.9"})",
         R"({"type":"so_thap_phan","mode":"round","a":"7.85","round_to":"phan_muoi","answer":"7.9"})"},
        {R"({"type":"so_thap_phan","mode":"round","a":"7.85","round_to":"phan_tram","answer":"7.85"})",
         R"(item so_thap_phan mode="round" có "a" (7.85) đã sẵn ít hơn hoặc bằng số chữ số thập phân của "round_to" (phan_tram) — làm tròn là vô nghĩa)"},
        {R"({"type":"so_thap_phan","mode":"round","a":"0.5","round_to":"don_vi","answer":"1","options":["0","2"]})",
         R"({"type":"so_thap_phan","mode":"round","a":"0.5","round_to":"don_vi","answer":"1","options":["0","2"]})"},
        {R"({"type":"so_thap_phan","mode":"round","a":"3.96","round_to":"phan_muoi","answer":"4"})",
         R"(item so_thap_phan mode="round" có "answer" ("4") sai — 3.96 làm tròn (phan_muoi) PHẢI = "4.0")"},
        {R"({"type":"so_thap_phan","mode":"round","a":"-2.45","round_to":"phan_muoi","answer":"-2.4"})",
         R"(item so_thap_phan mode="round" có "answer" ("-2.4") sai — -2.45 làm tròn (phan_muoi) PHẢI = "-2.5")"},
        {R"({"type":"so_thap_phan","mode":"round","a":"7","round_to":"don_vi","answer":"7"})",
         R"(item so_thap_phan mode="round" có "a" (7) đã sẵn ít hơn hoặc bằng số chữ số thập phân của "round_to" (don_vi) — làm tròn là vô nghĩa)"},
        {R"({"type":"so_thap_phan","mode":"round","a":"7.5","round_to":null,"answer":"8"})",
         R"(item so_thap_phan mode="round" có "round_to" ("") không hợp lệ — chỉ nhận "don_vi"/"phan_muoi"/"phan_tram")"},
        {R"({"type":"so_thap_phan","mode":"read_write","a":"3.05","answer":"ba phẩy không năm"})",
         R"({"type":"so_thap_phan","mode":"read_write","a":"3.05","answer":"ba phẩy không năm"})"},
        {R"({"type":"so_thap_phan","mode":"read_write","a":"3.05","answer":"  "})",
         R"(item so_thap_phan mode="read_write" thiếu "answer")"},
        {R"({"type":"so_thap_phan","mode":"doc","a":"3.05","answer":"3.05"})",
         R"(item so_thap_phan có "mode" ("doc") không hợp lệ — chỉ nhận "compare"/"round"/"read_write")"},
    };
    check_item_cases(cases);
}

// Here, unlike in compare, an answer counts by value: "0" is accepted where the computed result is
// written "0.00". The messages show the computed form, so they fix how many digits a result
// carries.
TEST(DecimalPhepTinhThapPhan, Operations)
{
    // Subtraction and addition keep the longer fraction of the operands, so 12.5 - 12.50 is
    // "0.00", and a product adds up the digits, so 1.5 x 2.4 is "3.60". Among the quotients, 1 : 8
    // must be given in full as 0.125, while the endless 2 : 3 is rounded to 0.67. The divisor
    // "0.0" is recognised as zero by value. "1." and ".5" are valid decimals, but "1e2" and an
    // empty text are not. In the last two rows, matching the fraction digits of 0.1 would scale
    // the largest 64-bit integer by ten.
    const item_case cases[] = {
        {R"({"type":"phep_tinh_thap_phan","op":"-","a":"12.5","b":"12.50","answer":"0","options":["0","1"]})",
         R"({"type":"phep_tinh_thap_phan","op":"-","a":"12.5","b":"12.50","answer":"0","options":["0","1"]})"},
        {R"({"type":"phep_tinh_thap_phan","op":"-","a":"12.5","b":"12.50","answer":"1"})",
         R"(item phep_tinh_thap_phan có "answer" ("1") sai — 12.5 - 12.50 PHẢI = "0.00")"},
        {R"({"type":"phep_tinh_thap_phan","op":"-","a":"1.2","b":"1.25","answer":"0"})",
         R"(item phep_tinh_thap_phan có op="-" nhưng "a" (1.2) < "b" (1.25) — lớp 5 chưa học số thập phân âm, a PHẢI >= b)"},
        {R"({"type":"phep_tinh_thap_phan","op":"x","a":"1.5","b":"2.4","answer":"3.5"})",
         R"(item phep_tinh_thap_phan có "answer" ("3.5") sai — 1.5 x 2.4 PHẢI = "3.60")"},
        {R"({"type":"phep_tinh_thap_phan","op":"+","a":"1.25","b":"2.5","answer":"4"})",
         R"(item phep_tinh_thap_phan có "answer" ("4") sai — 1.25 + 2.5 PHẢI = "3.75")"},
        {R"({"type":"phep_tinh_thap_phan","op":":","a":"2.5","b":"0.0","answer":"0"})",
         R"(item phep_tinh_thap_phan có op=":" nhưng "b" = 0 — chia cho 0 vô nghĩa)"},
        {R"({"type":"phep_tinh_thap_phan","op":":","a":"10","b":"4","answer":"2","options":["2","2.5"]})",
         R"(item phep_tinh_thap_phan có "answer" ("2") sai — 10 : 4 PHẢI = "2.5")"},
        {R"({"type":"phep_tinh_thap_phan","op":":","a":"1","b":"7","answer":"0.14","options":["0.14","0.15"]})",
         R"({"type":"phep_tinh_thap_phan","op":":","a":"1","b":"7","answer":"0.14","options":["0.14","0.15"]})"},
        {R"({"type":"phep_tinh_thap_phan","op":":","a":"2","b":"3","answer":"0.66"})",
         R"(item phep_tinh_thap_phan có "answer" ("0.66") sai — 2 : 3 PHẢI = "0.67")"},
        {R"({"type":"phep_tinh_thap_phan","op":":","a":"1","b":"8","answer":"0.12"})",
         R"(item phep_tinh_thap_phan có "answer" ("0.12") sai — 1 : 8 PHẢI = "0.125")"},
        {R"({"type":"phep_tinh_thap_phan","op":"×","a":"1","b":"8","answer":"8"})",
         R"(item phep_tinh_thap_phan có "op" ("×") không hợp lệ — chỉ nhận "+"/"-"/"x"/":")"},
        {R"({"type":"phep_tinh_thap_phan","op":"+","a":"1","b":"8","answer":"9,0"})",
         R"(item phep_tinh_thap_phan có "answer" ("9,0") không hợp lệ — cần dạng chuỗi thập phân)"},
        {R"({"type":"phep_tinh_thap_phan","op":"+","a":"1.","b":".5","answer":"1.5","options":["1.5","2"]})",
         R"({"type":"phep_tinh_thap_phan","op":"+","a":"1.","b":".5","answer":"1.5","options":["1.5","2"]})"},
        {R"({"type":"phep_tinh_thap_phan","op":"+","a":"1e2","b":"1","answer":"101"})",
         R"(item phep_tinh_thap_phan có "a" ("1e2") không hợp lệ — cần dạng chuỗi thập phân)"},
        {R"({"type":"phep_tinh_thap_phan","op":"+","a":"1","b":"","answer":"1"})",
         R"(item phep_tinh_thap_phan có "b" ("") không hợp lệ — cần dạng chuỗi thập phân)"},
        // Mantissas beyond 64 bits refuse the item instead of wrapping around.
        {R"({"type":"phep_tinh_thap_phan","op":"x","a":"9223372036854775.807","b":"10000","answer":"1"})",
         R"(item phep_tinh_thap_phan có giá trị quá lớn)"},
        {R"({"type":"phep_tinh_thap_phan","op":"+","a":"9223372036854775807","b":"0.1","answer":"1"})",
         R"(item phep_tinh_thap_phan có giá trị quá lớn)"},
        {R"({"type":"phep_tinh_thap_phan","op":":","a":"9223372036854775807","b":"0.1","answer":"1"})",
         R"(item phep_tinh_thap_phan có giá trị quá lớn)"},
    };
    check_item_cases(cases);
}

// The options need at least two entries, one of them equal to the answer, and a refusal may end
// with a hint about commas.
TEST(DecimalPhepTinhThapPhan, OptionsAndCommaHint)
{
    // The text begins with a space and a dash because it is glued directly to the end of the
    // ordinary options message.
    constexpr auto hint =
        R"( — có vẻ "options" dùng dấu PHẨY trong khi "answer" dùng dấu CHẤM (hoặc ngược lại): "options"/"answer" của phep_tinh_thap_phan ĐỀU PHẢI dùng dấu CHẤM nội bộ, không viết dấu phẩy)";
    // This is a std::string rather than a character pointer so that the rows can join it with raw
    // literals and the hint by using +.
    const std::string prefix = R"(item phep_tinh_thap_phan có "options" )";
    // The list "3,6", "4,6" holds the right value in comma form and gets the hint, while "3.7",
    // "4.6" has no match in either form and gets the plain message. The last row shows that "3.6"
    // and "3.60" count as two entries although their values are equal, and that both texts are
    // kept as written.
    const item_case cases[] = {
        {R"({"type":"phep_tinh_thap_phan","op":"x","a":"1.5","b":"2.4","answer":"3.6","options":["3,6","4,6"]})",
         prefix +
             R"((["3,6", "4,6"]) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ("3.6"))" +
             hint},
        {R"({"type":"phep_tinh_thap_phan","op":"x","a":"1.5","b":"2.4","answer":"3.6","options":["3.7","4.6"]})",
         prefix +
             R"((["3.7", "4.6"]) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ("3.6"))"},
        {R"({"type":"phep_tinh_thap_phan","op":"x","a":"1.5","b":"2.4","answer":"3.6","options":["3.6"]})",
         prefix +
             R"((["3.6"]) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ("3.6"))" +
             hint},
        {R"({"type":"phep_tinh_thap_phan","op":"x","a":"1.5","b":"2.4","answer":"3.6","options":["3.6","3.60"]})",
         R"({"type":"phep_tinh_thap_phan","op":"x","a":"1.5","b":"2.4","answer":"3.6","options":["3.6","3.60"]})"},
    };
    check_item_cases(cases);
}

} // namespace
} // namespace quillamo::lessons
