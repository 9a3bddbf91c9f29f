/*
 * Pins the three equation and expression rules with rows of JSON input and expected outcome. An
 * accepted row shows the item after its numbers have been turned into integers, and a refused row
 * shows the exact message. Rows often leave out members such as options when an earlier check is
 * expected to stop the item, so they also guard the order of the checks. The overflow rows stand
 * in a test of their own, since they are about the limits of 64-bit arithmetic and not about the
 * item's wording.
 */
#include "lessons/testing/item_cases.hpp"

#include <gtest/gtest.h>

namespace quillamo::lessons {
namespace {

using testing::check_item_cases;
using testing::item_case;

// Covers reading, each refusal and the write-back for a op b = c with one hidden number.
TEST(EquationTimX, Cases)
{
    // Numbers may come as texts or with a fraction: "12" becomes 12, 7.0 becomes 7, and the answer
    // 7.9 is cut to 7. The option "tám" is not a number and disappears from the list. 50 : 6
    // leaves a remainder of 2 and shares its message with division by zero, while dividing by -1
    // works normally. Messages about missing members print Some(3) or None, so that form is part
    // of what is checked. The sign × is not accepted as op, although a letter expression may
    // contain it.
    const item_case cases[] = {
        {R"({"type":"tim_x","op":":","a":48,"b":6,"c":8,"unknown_slot":"b","answer":6,"options":[6,"7"]})",
         R"({"type":"tim_x","op":":","a":48,"b":6,"c":8,"unknown_slot":"b","answer":6,"options":[6,7]})"},
        {R"({"type":"tim_x","op":"-","a":"12","b":5,"c":7.0,"unknown_slot":"c","answer":7.9,"options":[7,"8","tám"]})",
         R"({"type":"tim_x","op":"-","a":12,"b":5,"c":7,"unknown_slot":"c","answer":7,"options":[7,8]})"},
        {R"({"type":"tim_x","op":":","a":50,"b":6,"c":8,"unknown_slot":"b","answer":6})",
         R"(item tim_x với op=":" có "a" (50)/"b" (6) không chia hết hoặc chia cho 0 — chọn lại số để phép chia tròn)"},
        {R"({"type":"tim_x","op":":","a":48,"b":0,"c":8,"unknown_slot":"b","answer":6})",
         R"(item tim_x với op=":" có "a" (48)/"b" (0) không chia hết hoặc chia cho 0 — chọn lại số để phép chia tròn)"},
        {R"({"type":"tim_x","op":":","a":48,"b":-1,"c":-48,"unknown_slot":"c","answer":-48,"options":[-48,48]})",
         R"({"type":"tim_x","op":":","a":48,"b":-1,"c":-48,"unknown_slot":"c","answer":-48,"options":[-48,48]})"},
        {R"({"type":"tim_x","op":"x","a":3,"b":4,"unknown_slot":"a","answer":3})",
         R"(item tim_x thiếu "a" (Some(3))/"b" (Some(4))/"c" (None) — cần đủ 3 số nguyên)"},
        {R"({"type":"tim_x","op":"+","a":3,"b":4,"c":8,"unknown_slot":"a","answer":3})",
         R"(item tim_x có "c" (8) sai — 3 + 4 thực ra PHẢI = 7)"},
        {R"({"type":"tim_x","op":"×","a":3,"b":4,"c":12,"unknown_slot":"a","answer":3})",
         R"(item tim_x có "op" ("×") không hợp lệ — chỉ nhận "+"/"-"/"x"/":")"},
        {R"({"type":"tim_x","op":"x","a":3,"b":4,"c":12,"unknown_slot":"x","answer":3})",
         R"(item tim_x có "unknown_slot" ("x") không hợp lệ — chỉ nhận "a"/"b"/"c")"},
        {R"({"type":"tim_x","op":"x","a":3,"b":4,"c":12,"unknown_slot":"a","answer":"ba"})",
         R"(item tim_x có "answer" (None) sai — ô ẩn "a" PHẢI = 3)"},
        {R"({"type":"tim_x","op":"x","a":3,"b":4,"c":12,"unknown_slot":"b","answer":3,"options":[3,4]})",
         R"(item tim_x có "answer" (Some(3)) sai — ô ẩn "b" PHẢI = 4)"},
        {R"({"type":"tim_x","op":":","a":48,"b":6,"c":8,"unknown_slot":"b","answer":6,"options":[6]})",
         R"(item tim_x có "options" ([6]) không hợp lệ — cần ít nhất 2 số, PHẢI chứa đáp án đúng (6))"},
    };
    check_item_cases(cases);
}

// Results beyond 64 bits refuse the item instead of wrapping around.
TEST(EquationTimX, Overflow)
{
    // The c of 0 in the refused rows is never compared, because the overflow is reported first.
    // 1e30 is clamped to the largest 64-bit integer on reading, and adding 1 then overflows.
    // 4294967296 is 2 to the power 32, so its square needs 65 bits. The smallest integer divided
    // by -1 would be one more than the largest. The last row is accepted: the text "nan" reads as
    // 0, and 0 x 5 = 0 agrees with c.
    const item_case cases[] = {
        {R"({"type":"tim_x","op":"+","a":9223372036854775807,"b":1,"c":0,"unknown_slot":"a","answer":0})",
         R"(item tim_x có giá trị quá lớn)"},
        {R"({"type":"tim_x","op":"+","a":1e30,"b":1,"c":0,"unknown_slot":"a","answer":0})",
         R"(item tim_x có giá trị quá lớn)"},
        {R"({"type":"tim_x","op":"-","a":-9223372036854775808,"b":1,"c":0,"unknown_slot":"a","answer":0})",
         R"(item tim_x có giá trị quá lớn)"},
        {R"({"type":"tim_x","op":"x","a":4294967296,"b":4294967296,"c":0,"unknown_slot":"a","answer":0})",
         R"(item tim_x có giá trị quá lớn)"},
        {R"({"type":"tim_x","op":":","a":-9223372036854775808,"b":-1,"c":0,"unknown_slot":"a","answer":0})",
         R"(item tim_x có giá trị quá lớn)"},
        {R"({"type":"tim_x","op":"x","a":"nan","b":5,"c":0,"unknown_slot":"a","answer":0,"options":[0,1]})",
         R"({"type":"tim_x","op":"x","a":0,"b":5,"c":0,"unknown_slot":"a","answer":0,"options":[0,1]})"},
    };
    check_item_cases(cases);
}

// Covers operator precedence, parentheses, the whole-number rule and the options check for
// expressions without a letter.
TEST(EquationBieuThuc, Cases)
{
    // 5 + 3 x 4 must give 17, and the wrong option 32 is what working from left to right would
    // give. The option "x" is dropped because it is not a number. 10 : 3 x 3 passes since only the
    // end result has to be whole, while 7 : 2 fails with 3.5. A missing expression is reported as
    // an empty text, and missing options as an empty list.
    const item_case cases[] = {
        {R"({"type":"bieu_thuc","expression":"5 + 3 x 4","answer":"17","options":["17","32","x"]})",
         R"({"type":"bieu_thuc","expression":"5 + 3 x 4","answer":17,"options":[17,32]})"},
        {R"({"type":"bieu_thuc","expression":"(5 + 3) x 4","answer":32.0,"options":[32]})",
         R"({"type":"bieu_thuc","expression":"(5 + 3) x 4","answer":32,"options":[32]})"},
        {R"({"type":"bieu_thuc","expression":"(5 + 3) x 4","answer":"17"})",
         R"(item bieu_thuc có "answer" (Some(17)) sai — "(5 + 3) x 4" tính đúng thứ tự (ngoặc trước, nhân/chia trước, cộng/trừ sau) phải ra 32)"},
        {R"({"type":"bieu_thuc","expression":"7 : 2","answer":"3"})",
         R"(item bieu_thuc có "expression" ("7 : 2") ra kết quả không nguyên (3.5) — lớp 3 chưa học số thập phân/phân số trong biểu thức)"},
        {R"({"type":"bieu_thuc","expression":"4 : 0","answer":"0"})",
         R"m(item bieu_thuc có "expression" ("4 : 0") sai cú pháp hoặc chia cho 0 (chỉ nhận số, +, -, x, :, và ngoặc "()" đúng cặp))m"},
        {R"({"type":"bieu_thuc","answer":"0"})",
         R"m(item bieu_thuc có "expression" ("") sai cú pháp hoặc chia cho 0 (chỉ nhận số, +, -, x, :, và ngoặc "()" đúng cặp))m"},
        {R"({"type":"bieu_thuc","expression":"20 - 4 x 2","answer":12})",
         R"(item bieu_thuc có "options" ([]) không chứa đáp án đúng (12))"},
        {R"({"type":"bieu_thuc","expression":"10 : 3 x 3","answer":10,"options":[10,9]})",
         R"({"type":"bieu_thuc","expression":"10 : 3 x 3","answer":10,"options":[10,9]})"},
    };
    check_item_cases(cases);
}

// Covers the letter, the characters allowed around it, the substituted value and the computed
// answer.
TEST(EquationBieuThucChu, Cases)
{
    // The letter may lie outside ASCII: đ = 6 gives 6 × 2 ÷ 4 = 3. The value 5.9 is cut to 5, so
    // (5 + 1) : 2 = 3 is right. " a" is refused because the space counts as a second character;
    // the variable is not trimmed. "a * 2" is refused because * is not among the accepted signs. A
    // negative value goes in without parentheses, so 10 - a with a = -3 becomes "10 - -3", which
    // the evaluator rejects.
    const item_case cases[] = {
        {R"({"type":"bieu_thuc_chu","expression":"a + 25","variable":"a","value":"15","answer":"40","options":["40","41"]})",
         R"({"type":"bieu_thuc_chu","expression":"a + 25","variable":"a","value":15,"answer":40,"options":[40,41]})"},
        {R"({"type":"bieu_thuc_chu","expression":"đ × 2 ÷ 4","variable":"đ","value":6,"answer":3,"options":[3]})",
         R"({"type":"bieu_thuc_chu","expression":"đ × 2 ÷ 4","variable":"đ","value":6,"answer":3,"options":[3]})"},
        {R"({"type":"bieu_thuc_chu","expression":"(α + 1) : 2","variable":"α","value":5.9,"answer":3,"options":[3,4]})",
         R"({"type":"bieu_thuc_chu","expression":"(α + 1) : 2","variable":"α","value":5,"answer":3,"options":[3,4]})"},
        {R"({"type":"bieu_thuc_chu","expression":"ab + 25","variable":"ab","value":1,"answer":26})",
         R"(item bieu_thuc_chu có "variable" ("ab") phải là ĐÚNG 1 ký tự chữ cái)"},
        {R"({"type":"bieu_thuc_chu","expression":"a + 25","variable":" a","value":1,"answer":26})",
         R"(item bieu_thuc_chu có "variable" (" a") phải là ĐÚNG 1 ký tự chữ cái)"},
        {R"({"type":"bieu_thuc_chu","expression":"5 + 25","variable":"5","value":1,"answer":26})",
         R"(item bieu_thuc_chu có "variable" ("5") phải là ĐÚNG 1 ký tự chữ cái)"},
        {R"({"type":"bieu_thuc_chu","expression":"a + 25","value":1,"answer":26})",
         R"(item bieu_thuc_chu có "variable" ("") phải là ĐÚNG 1 ký tự chữ cái)"},
        {R"({"type":"bieu_thuc_chu","expression":"b + 25","variable":"a","value":1,"answer":26})",
         R"(item bieu_thuc_chu có "expression" ("b + 25") không chứa ký tự biến "a" — bé sẽ không thấy chữ nào để thay giá trị vào)"},
        {R"({"type":"bieu_thuc_chu","expression":"a + b","variable":"a","value":1,"answer":26})",
         R"(item bieu_thuc_chu có "expression" ("a + b") chứa ký tự lạ ngoài số/phép tính/ngoặc và ĐÚNG 1 ký tự biến "a" — không được có ký tự chữ nào khác)"},
        {R"({"type":"bieu_thuc_chu","expression":"a * 2","variable":"a","value":1,"answer":2})",
         R"(item bieu_thuc_chu có "expression" ("a * 2") chứa ký tự lạ ngoài số/phép tính/ngoặc và ĐÚNG 1 ký tự biến "a" — không được có ký tự chữ nào khác)"},
        {R"({"type":"bieu_thuc_chu","expression":"a + 2","variable":"a","value":"mười","answer":2})",
         R"(item bieu_thuc_chu thiếu "value" hợp lệ (phải là số))"},
        {R"({"type":"bieu_thuc_chu","expression":"10 - a","variable":"a","value":-3,"answer":13})",
         R"(item bieu_thuc_chu có "expression" ("10 - a") sau khi thay a=-3 thành "10 - -3" vẫn không tính được (sai cú pháp hoặc chia cho 0))"},
        // Every x is the letter: "x x 3" becomes "2 2 3", which the evaluator reads as 223
        // (it drops white space before reading numbers).
        {R"({"type":"bieu_thuc_chu","expression":"x x 3","variable":"x","value":2,"answer":6})",
         R"(item bieu_thuc_chu có "answer" (Some(6)) sai — "x x 3" với x=2 phải ra 223)"},
        {R"({"type":"bieu_thuc_chu","expression":"a : 2","variable":"a","value":3,"answer":1})",
         R"(item bieu_thuc_chu có "expression" ("a : 2") với a=3 ra kết quả không nguyên (1.5) — lớp 4 chưa học số thập phân/phân số trong biểu thức chứa chữ)"},
        {R"({"type":"bieu_thuc_chu","expression":"a + 25","variable":"a","value":15,"answer":41})",
         R"(item bieu_thuc_chu có "answer" (Some(41)) sai — "a + 25" với a=15 phải ra 40)"},
        {R"({"type":"bieu_thuc_chu","expression":"a + 25","variable":"a","value":15,"answer":40,"options":[39,41]})",
         R"(item bieu_thuc_chu có "options" ([39, 41]) không chứa đáp án đúng (40))"},
    };
    check_item_cases(cases);
}

} // namespace
} // namespace quillamo::lessons
