/*
 * Runs the measurement rules over tables of JSON items and tests the label parser directly. A case
 * pairs an input with either the item expected after normalization or the full refusal text, so
 * the message wording and the printed vocabulary lists are fixed here as well and must change
 * together with the rules. Many refused inputs leave out members that the rule would read after
 * the failing check. The tables therefore depend on the order of the checks, and reordering them
 * can change which message a case gets.
 */
#include "lessons/testing/item_cases.hpp"
#include "lessons/items/measurement_items.hpp"

#include <gtest/gtest.h>

namespace quillamo::lessons {
namespace {

using testing::check_item_cases;
using testing::item_case;

// The hour is tried just outside its limits, with 0 and 13, and once without an answer. The cases
// about the audio and the options use the valid hour 3, because the hour is checked first and
// would otherwise hide the check they aim at.
TEST(XemGio, Cases)
{
    // In the first case "x" does not read as a number and is dropped, while "2" and "3" become
    // integers. In the second the options are a string and not an array, so they come back
    // untouched, and the missing audio is no obstacle. In the expected messages, Some(13) stands
    // for a number that was read and None for one that was not.
    const item_case cases[] = {
        {R"({"type":"xem_gio","audio":"Đồng hồ đang chỉ mấy giờ?","gio":"3","answer":3,"options":["2","3","x"]})",
         R"({"type":"xem_gio","audio":"Đồng hồ đang chỉ mấy giờ?","gio":3,"answer":3,"options":[2,3]})"},
        {R"({"type":"xem_gio","gio":3,"answer":"3","options":"3, 4"})",
         R"({"type":"xem_gio","gio":3,"answer":3,"options":"3, 4"})"},
        {R"({"type":"xem_gio","gio":13,"answer":13})",
         R"(item xem_gio có "gio" (Some(13))/"answer" (Some(13)) không hợp lệ (cần cùng 1 số nguyên 1-12))"},
        {R"({"type":"xem_gio","gio":0,"answer":0})",
         R"(item xem_gio có "gio" (Some(0))/"answer" (Some(0)) không hợp lệ (cần cùng 1 số nguyên 1-12))"},
        {R"({"type":"xem_gio","gio":3})",
         R"(item xem_gio có "gio" (Some(3))/"answer" (None) không hợp lệ (cần cùng 1 số nguyên 1-12))"},
        {R"({"type":"xem_gio","audio":"Đồng hồ chỉ 3 giờ 15 phút","gio":3,"answer":3})",
         R"(item xem_gio có "audio" nhắc tới phút nhưng đồng hồ chỉ vẽ được giờ đúng (kim phút cố định): "Đồng hồ chỉ 3 giờ 15 phút")"},
        {R"({"type":"xem_gio","audio":"Bạn hãy chọn đồng hồ chỉ 3 giờ","gio":3,"answer":3})",
         R"(item xem_gio có "audio" ngụ ý nhiều đồng hồ để chọn (khớp "chọn đồng hồ") nhưng engine chỉ vẽ 1 đồng hồ — phải hỏi trực tiếp "Đồng hồ đang chỉ mấy giờ?": "Bạn hãy chọn đồng hồ chỉ 3 giờ")"},
        {R"({"type":"xem_gio","gio":3,"answer":3,"options":["2","4"]})",
         R"(item xem_gio có "options" không chứa đáp án đúng)"},
    };
    check_item_cases(cases);
}

// Calls the parser by itself because normalize_so_sanh_do_dai trims the labels first and reports a
// failed parse with the same message as mismatched objects or colours.
TEST(ParseColouredObject, ReadsObjectAndColour)
{
    // The separator is found inside the doubled spaces, and what is left over on either side is
    // trimmed away.
    const auto pencil = parse_coloured_object(" bút chì  màu  đỏ ");
    // Ends the test when nothing was parsed, since the lines below dereference the result.
    ASSERT_TRUE(pencil);
    EXPECT_EQ(pencil->object, "bút chì");
    EXPECT_EQ(pencil->colour, "đỏ");
    // The rest after the separator begins with a listed colour but is longer than it, so it does
    // not match.
    EXPECT_FALSE(parse_coloured_object("bút chì màu đỏ tươi"));
    // The capital in "Đỏ" is what fails here. The object is not looked up in a list, so its own
    // capital plays no part.
    EXPECT_FALSE(parse_coloured_object("Bút chì màu Đỏ"));
    // Without the word "màu" there is no place to split, even though the text ends in a colour.
    EXPECT_FALSE(parse_coloured_object("bút chì đỏ"));
}

// The cases with lengths 9 and 6 sit at the smallest accepted distance, so they get past the
// length check and reach the labels or the audio. They carry no `answer`, because the rule returns
// before reading it.
TEST(SoSanhDoDai, Cases)
{
    // The common beginning of the three label refusals, up to the printed colour list; those cases
    // append their own options. The colours follow the order of length_colours.
    constexpr auto colour_form_message =
        R"(item so_sanh_do_dai có "options" sai định dạng — mỗi phần tử phải đúng khuôn "<đồ vật> màu <color>", CÙNG 1 đồ vật, KHÁC màu, màu chỉ trong ["đỏ", "cam", "vàng", "xanh lá", "xanh dương", "tím", "hồng", "nâu", "đen", "xám", "trắng"]: )";
    // With 9 and 5, "dài hơn" makes the first label right; "ngắn hơn" makes the second right, so
    // the same answer is refused. 0 and -3 are exactly 3 apart and show that negative numbers are
    // accepted. The three label refusals break one condition each: different objects, equal
    // colours, and a colour that is not in the list. "Cái nào dài nhất?" has a question about
    // length but no "hơn".
    const item_case cases[] = {
        {R"({"type":"so_sanh_do_dai","audio":"Bút chì nào dài hơn?","group_a":"9","group_b":5,"options":[" bút chì màu đỏ","bút chì màu xanh dương "],"answer":" bút chì màu đỏ "})",
         R"({"type":"so_sanh_do_dai","audio":"Bút chì nào dài hơn?","group_a":9,"group_b":5,"options":["bút chì màu đỏ","bút chì màu xanh dương"],"answer":"bút chì màu đỏ"})"},
        {R"({"type":"so_sanh_do_dai","audio":"Bút chì nào ngắn hơn?","group_a":9,"group_b":5,"options":["bút chì màu đỏ","bút chì màu xanh dương"],"answer":"bút chì màu đỏ"})",
         R"(item so_sanh_do_dai có "answer" ("bút chì màu đỏ") sai — theo group_a=9, group_b=5 và audio "Bút chì nào ngắn hơn?", đáp án đúng phải là "bút chì màu xanh dương")"},
        {R"({"type":"so_sanh_do_dai","audio":"Cái nào dài hơn?","group_a":0,"group_b":-3,"options":["dây màu đỏ","dây màu tím"],"answer":"dây màu đỏ"})",
         R"({"type":"so_sanh_do_dai","audio":"Cái nào dài hơn?","group_a":0,"group_b":-3,"options":["dây màu đỏ","dây màu tím"],"answer":"dây màu đỏ"})"},
        {R"({"type":"so_sanh_do_dai","group_a":8,"group_b":6})",
         R"(item so_sanh_do_dai có "group_a" (Some(8))/"group_b" (Some(6)) không hợp lệ (cần 2 số nguyên chênh nhau ít nhất 3 đơn vị))"},
        // A difference beyond 64 bits is refused instead of wrapping.
        {R"({"type":"so_sanh_do_dai","group_a":9223372036854775807,"group_b":-9223372036854775807})",
         R"(item so_sanh_do_dai có "group_a" (Some(9223372036854775807))/"group_b" (Some(-9223372036854775808)) không hợp lệ (cần 2 số nguyên chênh nhau ít nhất 3 đơn vị))"},
        {R"({"type":"so_sanh_do_dai","group_a":9,"group_b":6,"options":["bút chì màu đỏ"]})",
         R"(item so_sanh_do_dai có "options" phải đúng 2 phần tử (nhãn thanh A, nhãn thanh B): ["bút chì màu đỏ"])"},
        {R"({"type":"so_sanh_do_dai","group_a":9,"group_b":6,"options":["bút chì màu đỏ","thước kẻ màu tím"]})",
         std::string(colour_form_message) + R"(["bút chì màu đỏ", "thước kẻ màu tím"])"},
        {R"({"type":"so_sanh_do_dai","group_a":9,"group_b":6,"options":["bút chì màu đỏ","bút chì màu đỏ"]})",
         std::string(colour_form_message) + R"(["bút chì màu đỏ", "bút chì màu đỏ"])"},
        {R"({"type":"so_sanh_do_dai","group_a":9,"group_b":6,"options":["bút chì màu đỏ","bút chì màu hồng nhạt"]})",
         std::string(colour_form_message) + R"(["bút chì màu đỏ", "bút chì màu hồng nhạt"])"},
        {R"({"type":"so_sanh_do_dai","audio":"Cái nào dài nhất?","group_a":9,"group_b":6,"options":["dây màu đỏ","dây màu tím"]})",
         R"(item so_sanh_do_dai có "audio" không giống câu hỏi so sánh độ dài (thiếu chữ "hơn", có thể bị lẫn nội dung từ item/type khác): "Cái nào dài nhất?")"},
    };
    check_item_cases(cases);
}

// The refusals follow the order of the checks: object, unit, comparing words, mention in the
// audio, count. An input is valid up to the check it aims at, and several stop there.
TEST(DoDoDai, Cases)
{
    // In the first case " bút chì " is matched without its spaces but returned with them, while
    // "7" becomes 7 in both number members. The audio starts with a capital and still matches, and
    // so does "Dài hơn" in the comparison case. The question about "Thước kẻ" names the right unit
    // but another object, which is enough to be refused. Counts 2 and 16 lie just outside the
    // range, and 15 is its upper end.
    const item_case cases[] = {
        {R"({"type":"do_do_dai","image_hint":" bút chì ","prompt":"que tính","audio":"Bút chì dài bao nhiêu que tính?","group_a":"7","answer":"7"})",
         R"({"type":"do_do_dai","image_hint":" bút chì ","prompt":"que tính","audio":"Bút chì dài bao nhiêu que tính?","group_a":7,"answer":7})"},
        {R"({"type":"do_do_dai","image_hint":"cái bàn","prompt":"que tính"})",
         R"(item do_do_dai có "image_hint" ("cái bàn") không nằm trong danh sách vật đo được hỗ trợ vẽ: ["bút chì", "thước kẻ", "bút sáp màu", "quyển vở", "quyển sách", "hộp bút", "sợi dây", "dải ruy băng", "cái lược", "bàn chải đánh răng", "cái thìa", "chiếc đũa", "ống hút", "cây kem que", "cây kẹo mút", "cái kẹp tóc", "cây nến", "quả chuối", "cây xúc xích", "cây chổi"])"},
        {R"({"type":"do_do_dai","image_hint":"bút chì","prompt":"cm"})",
         R"(item do_do_dai có "prompt" (đơn vị đo) ("cm") không nằm trong danh sách đơn vị được hỗ trợ vẽ: ["ghim giấy", "gang tay", "bước chân", "que tính"])"},
        {R"({"type":"do_do_dai","image_hint":"bút chì","prompt":"que tính","audio":"Bút chì Dài hơn mấy que tính?"})",
         R"(item do_do_dai có "audio" so sánh 2 vật (từ khoá "dài hơn") nhưng type này chỉ đo/ước lượng 1 vật — phải dùng type "so_sanh_do_dai": "Bút chì Dài hơn mấy que tính?")"},
        {R"({"type":"do_do_dai","image_hint":"bút chì","prompt":"que tính","audio":"Thước kẻ dài mấy que tính?"})",
         R"(item do_do_dai có "audio" ("Thước kẻ dài mấy que tính?") không nhắc đúng "image_hint" ("bút chì") và/hoặc "prompt" ("que tính") thực tế của item — bé sẽ nghe câu hỏi không khớp hình vẽ)"},
        {R"({"type":"do_do_dai","image_hint":"bút chì","prompt":"que tính","audio":"bút chì dài mấy que tính","group_a":2,"answer":2})",
         R"(item do_do_dai có "group_a" (Some(2))/"answer" (Some(2)) không hợp lệ (cần cùng 1 số nguyên 3-15))"},
        {R"({"type":"do_do_dai","image_hint":"bút chì","prompt":"que tính","audio":"bút chì dài mấy que tính","group_a":16,"answer":16})",
         R"(item do_do_dai có "group_a" (Some(16))/"answer" (Some(16)) không hợp lệ (cần cùng 1 số nguyên 3-15))"},
        {R"({"type":"do_do_dai","image_hint":"bút chì","prompt":"que tính","audio":"bút chì dài mấy que tính","group_a":15,"answer":15})",
         R"({"type":"do_do_dai","image_hint":"bút chì","prompt":"que tính","audio":"bút chì dài mấy que tính","group_a":15,"answer":15})"},
    };
    check_item_cases(cases);
}

// One table covers doc_can and doc_binh_dong, since both go through normalize_dial_reading and
// differ in member names and in the range message.
TEST(DialReadings, Cases)
{
    // The first case gives the value 10 as a string and as 10.0 and expects plain integers back;
    // it also shows that the top of the dial is a valid reading. -1 and 11 fall just outside the
    // two ends. "ba" does not read as an integer and is printed as None. Missing options are
    // refused here and shown as an empty list, whereas xem_gio accepts an item without them.
    const item_case cases[] = {
        {R"({"type":"doc_can","kg":"10","max_kg":10.0,"answer":"10","options":["9","10","x"]})",
         R"({"type":"doc_can","kg":10,"max_kg":10,"answer":10,"options":[9,10]})"},
        {R"({"type":"doc_can","kg":3,"max_kg":5,"answer":3})",
         R"(item doc_can có "kg" (Some(3))/"max_kg" (Some(5)) không hợp lệ (cần max_kg = 10, kg nằm trong [0, 10]))"},
        {R"({"type":"doc_can","kg":-1,"max_kg":10,"answer":-1})",
         R"(item doc_can có "kg" (Some(-1))/"max_kg" (Some(10)) không hợp lệ (cần max_kg = 10, kg nằm trong [0, 10]))"},
        {R"({"type":"doc_can","kg":3,"max_kg":10,"answer":"ba"})",
         R"(item doc_can có "answer" (None) phải khớp "kg" (3))"},
        {R"({"type":"doc_can","kg":3,"max_kg":10,"answer":3})",
         R"(item doc_can có "options" ([]) không chứa đáp án đúng (3))"},
        {R"({"type":"doc_binh_dong","lit":"4","max_lit":"10","answer":4,"options":[4]})",
         R"({"type":"doc_binh_dong","lit":4,"max_lit":10,"answer":4,"options":[4]})"},
        {R"({"type":"doc_binh_dong","lit":11,"max_lit":10})",
         R"(item doc_binh_dong có "lit" (Some(11))/"max_lit" (Some(10)) không hợp lệ (cần max_lit = 10, lit nằm trong [0, 10]))"},
        {R"({"type":"doc_binh_dong","lit":4,"max_lit":10,"answer":5})",
         R"(item doc_binh_dong có "answer" (Some(5)) phải khớp "lit" (4))"},
        {R"({"type":"doc_binh_dong","lit":4,"max_lit":10,"answer":4,"options":[5]})",
         R"(item doc_binh_dong có "options" ([5]) không chứa đáp án đúng (4))"},
    };
    check_item_cases(cases);
}

// The labels are free text with no required pattern, unlike those of so_sanh_do_dai, so the cases
// concentrate on how many there are and on exact equality.
TEST(SoSanhCan, Cases)
{
    // The first case keeps the leading space of " Cân A" in both the option and the answer, and
    // loses the number 2 from the options, which leaves the two labels needed. Where the answer
    // lacks that space, it is refused. Equal weights are refused before the options are read, so
    // that item has none. A single label fails on the count although the answer matches it.
    const item_case cases[] = {
        {R"({"type":"so_sanh_can","kg_a":"4","kg_b":7,"max_kg":"10","options":[" Cân A",2,"Cân B"],"answer":" Cân A"})",
         R"({"type":"so_sanh_can","kg_a":4,"kg_b":7,"max_kg":10,"options":[" Cân A","Cân B"],"answer":" Cân A"})"},
        {R"({"type":"so_sanh_can","kg_a":4,"kg_b":4,"max_kg":10})",
         R"(item so_sanh_can có "kg_a" (Some(4))/"kg_b" (Some(4))/"max_kg" (Some(10)) không hợp lệ (cần max_kg = 10, kg_a/kg_b nằm trong [0, 10] và khác nhau))"},
        {R"({"type":"so_sanh_can","kg_a":4,"kg_b":7,"max_kg":10,"options":[" Cân A","Cân B"],"answer":"Cân A"})",
         R"(item so_sanh_can có "answer" ("Cân A") không khớp phần tử nào trong "options" ([" Cân A", "Cân B"]))"},
        {R"({"type":"so_sanh_can","kg_a":4,"kg_b":7,"max_kg":10,"options":["Cân A"],"answer":"Cân A"})",
         R"(item so_sanh_can có "options" (["Cân A"]) không hợp lệ (cần ĐÚNG 2 nhãn: [nhãn cân A, nhãn cân B]))"},
    };
    check_item_cases(cases);
}

// After the bounds and the reading, the last two cases exercise the answer and option checks
// shared with the dials; the answer message names `celsius` here.
TEST(NhietKe, Cases)
{
    // The accepted scale runs from -10 to 40, a span of 50, with the reading at its upper end; "x"
    // drops out of the options and -5 stays. A scale from 0 to 101 is one degree too wide, and 5
    // to 5 has a span of 0. The items with refused bounds hold no reading, as the rule returns
    // before asking for one.
    const item_case cases[] = {
        {R"({"type":"nhiet_ke","min_c":"-10","max_c":40,"celsius":"40","answer":40,"options":["40","x",-5]})",
         R"({"type":"nhiet_ke","min_c":-10,"max_c":40,"celsius":40,"answer":40,"options":[40,-5]})"},
        {R"({"type":"nhiet_ke","min_c":0,"max_c":101})",
         R"(item nhiet_ke có "min_c" (Some(0))/"max_c" (Some(101)) không hợp lệ (cần max_c > min_c, chênh lệch tối đa 100 độ))"},
        {R"({"type":"nhiet_ke","min_c":5,"max_c":5})",
         R"(item nhiet_ke có "min_c" (Some(5))/"max_c" (Some(5)) không hợp lệ (cần max_c > min_c, chênh lệch tối đa 100 độ))"},
        // A span beyond 64 bits is refused instead of wrapping into range.
        {R"({"type":"nhiet_ke","min_c":-9223372036854775807,"max_c":9223372036854775807})",
         R"(item nhiet_ke có "min_c" (Some(-9223372036854775808))/"max_c" (Some(9223372036854775807)) không hợp lệ (cần max_c > min_c, chênh lệch tối đa 100 độ))"},
        {R"({"type":"nhiet_ke","min_c":0,"max_c":40,"celsius":41})",
         R"(item nhiet_ke có "celsius" (Some(41)) không nằm trong [0, 40])"},
        {R"({"type":"nhiet_ke","min_c":0,"max_c":40,"celsius":20,"answer":21})",
         R"(item nhiet_ke có "answer" (Some(21)) phải khớp "celsius" (20))"},
        {R"({"type":"nhiet_ke","min_c":0,"max_c":40,"celsius":20,"answer":20,"options":[21]})",
         R"(item nhiet_ke có "options" ([21]) không chứa đáp án đúng (20))"},
    };
    check_item_cases(cases);
}

// Accepted items come back exactly as given, including " 4 " and "+3" in `b`, because this rule
// writes nothing into the item.
TEST(SoDoThoiGian, Cases)
{
    // 2:45:00 plus 1:30:00 is 9900 + 5400 = 15300 seconds, or 4:15:00. "3:75:00" is refused as an
    // answer but may stand among the options as a wrong choice, since options are not parsed.
    // 1:10:00 is 4200 seconds: divided by 3 it gives 1400, or 0:23:20, and multiplied by 3 it
    // gives 12600, or 3:30:00. Equal durations subtract to 0:00:00, which is accepted.
    const item_case cases[] = {
        {R"({"type":"so_do_thoi_gian","op":"+","a":"2:45:00","b":"1:30:00","answer":"4:15:00","options":["4:15:00","3:75:00"]})",
         R"({"type":"so_do_thoi_gian","op":"+","a":"2:45:00","b":"1:30:00","answer":"4:15:00","options":["4:15:00","3:75:00"]})"},
        {R"({"type":"so_do_thoi_gian","op":"+","a":"2:45:00","b":"1:30:00","answer":"3:75:00"})",
         R"(item so_do_thoi_gian có "answer" ("3:75:00") không hợp lệ — cần dạng "H:MM:SS" đã chuẩn hoá (0<=phút,giây<=59), KHÔNG chấp nhận vd "3:75:00" dù giá trị quy đổi đúng — PHẢI rút gọn về dạng chuẩn)"},
        {R"({"type":"so_do_thoi_gian","op":"-","a":"1:00:00","b":"2:00:00"})",
         R"(item so_do_thoi_gian có op="-" nhưng "a" (1:00:00) < "b" (2:00:00) — lớp 5 chưa học số đo thời gian âm, a PHẢI >= b)"},
        {R"({"type":"so_do_thoi_gian","op":"-","a":"1:00:00","b":"1:00:00","answer":"0:00:00","options":["0:00:00","1:00:00"]})",
         R"({"type":"so_do_thoi_gian","op":"-","a":"1:00:00","b":"1:00:00","answer":"0:00:00","options":["0:00:00","1:00:00"]})"},
        {R"({"type":"so_do_thoi_gian","op":":","a":"1:10:00","b":" 4 ","answer":"0:17:30","options":["0:17:30","0:17:00"]})",
         R"({"type":"so_do_thoi_gian","op":":","a":"1:10:00","b":" 4 ","answer":"0:17:30","options":["0:17:30","0:17:00"]})"},
        {R"({"type":"so_do_thoi_gian","op":":","a":"1:10:00","b":"3","answer":"0:23:00"})",
         R"(item so_do_thoi_gian có "answer" ("0:23:00") sai — 1:10:00 : 3 PHẢI = "0:23:20")"},
        {R"({"type":"so_do_thoi_gian","op":":","a":"0:00:10","b":"3"})",
         R"(item so_do_thoi_gian có "a" (0:00:10) không CHIA HẾT cho "b" (3) — bài toán chia số đo thời gian lớp 5 luôn chia hết, chọn lại số cho khớp)"},
        {R"({"type":"so_do_thoi_gian","op":"x","a":"1:10:00","b":"0"})",
         R"(item so_do_thoi_gian có "b" (0) phải > 0)"},
        {R"({"type":"so_do_thoi_gian","op":":","a":"1:10:00","b":"-2"})",
         R"(item so_do_thoi_gian có "b" (-2) phải > 0)"},
        {R"({"type":"so_do_thoi_gian","op":"x","a":"1:10:00","b":"0:00:02"})",
         R"(item so_do_thoi_gian có "b" ("0:00:02") không hợp lệ — op="x" cần "b" là chuỗi số nguyên (nhân VỚI 1 SỐ, không phải 2 số đo))"},
        {R"({"type":"so_do_thoi_gian","op":":","a":"1:10:00","b":"+-2"})",
         R"(item so_do_thoi_gian có "b" ("+-2") không hợp lệ — op=":" cần "b" là chuỗi số nguyên (chia CHO 1 SỐ, không phải 2 số đo))"},
        {R"({"type":"so_do_thoi_gian","op":"x","a":"1:10:00","b":"+3","answer":"3:30:00","options":["3:30:00","3:00:00"]})",
         R"({"type":"so_do_thoi_gian","op":"x","a":"1:10:00","b":"+3","answer":"3:30:00","options":["3:30:00","3:00:00"]})"},
        {R"({"type":"so_do_thoi_gian","op":"+","a":"1:10:00","b":"70"})",
         R"(item so_do_thoi_gian có "b" ("70") không hợp lệ — op="+" cần "b" dạng "H:MM:SS")"},
        {R"({"type":"so_do_thoi_gian","op":"-","a":"1:10:00","b":""})",
         R"(item so_do_thoi_gian có "b" ("") không hợp lệ — op="-" cần "b" dạng "H:MM:SS")"},
        {R"({"type":"so_do_thoi_gian","op":"x","a":"1:75:00","b":"2"})",
         R"(item so_do_thoi_gian có "a" ("1:75:00") không hợp lệ — cần dạng "H:MM:SS" đã chuẩn hoá (0<=phút,giây<=59))"},
        {R"({"type":"so_do_thoi_gian","op":"×","a":"1:10:00","b":"2"})",
         R"(item so_do_thoi_gian có "op" ("×") không hợp lệ — chỉ nhận "+"/"-"/"x"/":")"},
        {R"({"type":"so_do_thoi_gian","op":"+","a":"1:00:00","b":"1:00:00","answer":"2:00:00","options":["2:00:00"]})",
         R"(item so_do_thoi_gian có "options" (["2:00:00"]) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ("2:00:00"))"},
        {R"({"type":"so_do_thoi_gian","op":"+","a":"1:00:00","b":"1:00:00","answer":"2:00:00","options":[" 2:00:00","3:00:00"]})",
         R"(item so_do_thoi_gian có "options" ([" 2:00:00", "3:00:00"]) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ("2:00:00"))"},
        // Durations whose sum or multiple leaves 64 bits are refused instead of wrapping.
        {R"({"type":"so_do_thoi_gian","op":"x","a":"2562047788015215:00:00","b":"2"})",
         R"(item so_do_thoi_gian có giá trị quá lớn)"},
        {R"({"type":"so_do_thoi_gian","op":"+","a":"2562047788015215:00:00","b":"2562047788015215:00:00"})",
         R"(item so_do_thoi_gian có giá trị quá lớn)"},
        {R"({"type":"so_do_thoi_gian","op":"x","a":"1:00:00","b":"99999999999999999999"})",
         R"(item so_do_thoi_gian có "b" ("99999999999999999999") không hợp lệ — op="x" cần "b" là chuỗi số nguyên (nhân VỚI 1 SỐ, không phải 2 số đo))"},
    };
    // In the last three cases, 2562047788015215 hours make 9223372036854774000 seconds, just below
    // the 64-bit limit, so the text parses but doubling it overflows. The twenty-digit multiplier
    // already fails when it is read, and so gets the message about `b` and not the one about size.
    check_item_cases(cases);
}

} // namespace
} // namespace quillamo::lessons
