/*
 * Holds the shape families and the three item rules to exact results. Each row of a table pairs an
 * item in JSON with the text expected from its rule: the normalised item when it is accepted, or
 * the complete message when it is refused. The messages are spelled out in full, so a new wording
 * or a new shape name in them has to be carried over here. check_item_cases runs the tables, while
 * shape_kind, same_shape_kind and find_division_pair are called directly.
 */
#include "lessons/testing/item_cases.hpp"
#include "lessons/items/shape_kind.hpp"
#include "lessons/items/shape_text_items.hpp"

#include <gtest/gtest.h>

namespace quillamo::lessons {
namespace {

using testing::check_item_cases;
using testing::item_case;

TEST(shape_family, ClassifiesEveryFigureAndNothingElse)
{
    // hinh_thoi and khoi_cau are the upper limits of the two comparisons in shape_kind, so a < in
    // place of <= there would push them into the next family.
    EXPECT_EQ(shape_kind("hinh_thoi"), shape_family::flat);
    EXPECT_EQ(shape_kind("khoi_lap_phuong"), shape_family::solid);
    EXPECT_EQ(shape_kind("khoi_cau"), shape_family::solid);
    EXPECT_EQ(shape_kind("diem"), shape_family::point_and_line);
    // The capital letter alone makes it unknown, as names are matched exactly.
    EXPECT_EQ(shape_kind("Tron"), std::nullopt);
    const std::vector<std::string> none;
    // No name means no conflict; refusing an empty list is left to the item rules.
    EXPECT_TRUE(same_shape_kind(none));
}

// The refused rows follow the order of checks in normalize_tap_shape, and each passes the checks
// before its own. The accepted rows come back unchanged because the rule writes nothing.
TEST(TapShape, Cases)
{
    // Missing options read as an empty list, which the message prints as []. "tam_giac" is a real
    // shape, so it gets past the name check and fails only for not being among the options,
    // whereas "Tron" already fails as a name. tron and vuong are flat and khoi_cau is solid, which
    // makes the mixed row; diem and doan_thang share the third family and pass.
    const item_case cases[] = {
        {R"({"type":"tap_shape","audio":"Hình nào là hình tròn?","options":["tron","vuong"],"answer":"tron"})",
         R"({"type":"tap_shape","audio":"Hình nào là hình tròn?","options":["tron","vuong"],"answer":"tron"})"},
        {R"({"type":"tap_shape","audio":"Hình tròn màu đỏ ở đâu?","options":["tron","vuong"],"answer":"tron"})",
         R"(item tap_shape có "audio" nhắc tới thuộc tính engine không vẽ được (từ khoá "màu"): "Hình tròn màu đỏ ở đâu?")"},
        {R"({"type":"tap_shape","audio":"Đâu là hình thang?","options":["tron","vuong"],"answer":"tron"})",
         R"(item tap_shape có "audio" hỏi về "hình thang" nhưng type này CHƯA có shape id cho hình thang (chỉ vẽ được vuong/tron/tam_giac/chu_nhat/tu_giac/hinh_binh_hanh/hinh_thoi) — KHÔNG được lặng lẽ thay bằng "hinh_thoi" (hình thoi, khác hẳn hình thang), phải đổi câu hỏi sang khái niệm khác hoặc dùng type khác: "Đâu là hình thang?")"},
        {R"({"type":"tap_shape","audio":"Chọn","answer":"tron"})",
         R"(item tap_shape có "options"/"answer" không hợp lệ (chỉ chấp nhận vuong/tron/tam_giac/chu_nhat/tu_giac/hinh_binh_hanh/hinh_thoi/khoi_lap_phuong/khoi_hop_chu_nhat/khoi_tru/khoi_cau/diem/doan_thang/duong_thang/duong_cong/duong_gap_khuc/ba_diem_thang_hang/ba_diem_khong_thang_hang): options=[], answer="tron")"},
        {R"({"type":"tap_shape","audio":"Chọn","options":["tron","vuong"],"answer":"Tron"})",
         R"(item tap_shape có "options"/"answer" không hợp lệ (chỉ chấp nhận vuong/tron/tam_giac/chu_nhat/tu_giac/hinh_binh_hanh/hinh_thoi/khoi_lap_phuong/khoi_hop_chu_nhat/khoi_tru/khoi_cau/diem/doan_thang/duong_thang/duong_cong/duong_gap_khuc/ba_diem_thang_hang/ba_diem_khong_thang_hang): options=["tron", "vuong"], answer="Tron")"},
        {R"({"type":"tap_shape","audio":"Chọn","options":["tron","vuong"],"answer":"tam_giac"})",
         R"(item tap_shape có "answer" ("tam_giac") không nằm trong "options" (["tron", "vuong"]))"},
        {R"({"type":"tap_shape","audio":"Chọn","options":["tron","tron"],"answer":"tron"})",
         R"(item tap_shape có "options" (["tron", "tron"]) toàn giá trị GIỐNG HỆT NHAU — bé không có lựa chọn thật nào để phân biệt, cần ít nhất 2 hình KHÁC NHAU)"},
        {R"({"type":"tap_shape","audio":"Chọn","options":["tron","vuong","khoi_cau"],"answer":"tron"})",
         R"(item tap_shape trộn lẫn hình phẳng và hình khối trong cùng "options" (["tron", "vuong", "khoi_cau"]) — không hợp lệ)"},
        {R"({"type":"tap_shape","audio":"Chọn","options":["diem","doan_thang"],"answer":"diem"})",
         R"({"type":"tap_shape","audio":"Chọn","options":["diem","doan_thang"],"answer":"diem"})"},
    };
    check_item_cases(cases);
}

// The rows reach each refusal of normalize_ghep_hinh, and a refused item passes the checks that
// come before its own. An index given as "3" or 2.0 comes back as the integer 3 or 2.
TEST(GhepHinh, Cases)
{
    // Four pieces show three, so tron, vuong, tron leads to pieces[3 % 2], vuong; three pieces
    // show two, and tron, vuong leads back to pieces[0], tron. The row tron, tron, vuong fails
    // because a repeated tron expects another tron, and tron, vuong, vuong, tron because the third
    // piece breaks the alternation. With missing_index 1 the answer does equal pieces[1], so only
    // the rule about the last position refuses it.
    const item_case cases[] = {
        {R"({"type":"ghep_hinh","pieces":["tron","vuong","tron","vuong"],"missing_index":"3","options":["vuong","tron","khoi_cau"],"answer":"vuong"})",
         R"({"type":"ghep_hinh","pieces":["tron","vuong","tron","vuong"],"missing_index":3,"options":["vuong","tron","khoi_cau"],"answer":"vuong"})"},
        {R"({"type":"ghep_hinh","pieces":["tron","vuong","tron","vuong"],"missing_index":3,"options":["vuong","tron"],"answer":"tron"})",
         R"(item ghep_hinh có "answer" ("tron") không khớp "pieces[missing_index]" ("vuong"))"},
        {R"({"type":"ghep_hinh","pieces":["tron","vuong","tron"],"missing_index":2,"options":["vuong","tron"],"answer":"tron"})",
         R"({"type":"ghep_hinh","pieces":["tron","vuong","tron"],"missing_index":2,"options":["vuong","tron"],"answer":"tron"})"},
        {R"({"type":"ghep_hinh","pieces":["tron","tron","tron"],"missing_index":2.0,"options":["tron"],"answer":"tron"})",
         R"({"type":"ghep_hinh","pieces":["tron","tron","tron"],"missing_index":2,"options":["tron"],"answer":"tron"})"},
        {R"({"type":"ghep_hinh","pieces":["tron","tron","vuong"],"missing_index":2,"options":["vuong","tron"],"answer":"vuong"})",
         R"(item ghep_hinh có dãy "pieces" ["tron", "tron"] không theo quy luật lặp rõ ràng (lặp y hệt 1 hình hoặc xen kẽ đúng 2 hình) nên không suy luận được hình tiếp theo là "vuong")"},
        {R"({"type":"ghep_hinh","pieces":["tron","vuong","vuong","tron"],"missing_index":3,"options":["tron"],"answer":"tron"})",
         R"(item ghep_hinh có dãy "pieces" ["tron", "vuong", "vuong"] không theo quy luật lặp rõ ràng (lặp y hệt 1 hình hoặc xen kẽ đúng 2 hình) nên không suy luận được hình tiếp theo là "tron")"},
        {R"({"type":"ghep_hinh","pieces":["tron","vuong","tron","vuong"],"missing_index":1,"options":["vuong"],"answer":"vuong"})",
         R"(item ghep_hinh có "missing_index" (1) không phải vị trí cuối — ô trống phải luôn ở cuối dãy để bé đoán được hình tiếp theo dựa trên các hình đã thấy trước đó)"},
        {R"({"type":"ghep_hinh","pieces":["tron","vuong","tron","vuong"],"missing_index":7,"options":["vuong"],"answer":"vuong"})",
         R"(item ghep_hinh có "missing_index" không hợp lệ (phải trong khoảng 0..4): Some(7))"},
        {R"({"type":"ghep_hinh","pieces":["tron","vuong","tron"],"missing_index":"cuối","options":["tron"],"answer":"tron"})",
         R"(item ghep_hinh có "missing_index" không hợp lệ (phải trong khoảng 0..3): None)"},
        {R"({"type":"ghep_hinh","pieces":["tron","vuong"],"missing_index":1,"options":["vuong"],"answer":"vuong"})",
         R"(item ghep_hinh có "pieces" không hợp lệ (cần 3-4 phần tử, mỗi phần tử là 1 ShapeId hợp lệ — xem shared/types/lesson): ["tron", "vuong"])"},
        {R"({"type":"ghep_hinh","pieces":["tron","khoi_cau","tron"],"missing_index":2,"options":["tron"],"answer":"tron"})",
         R"(item ghep_hinh trộn lẫn hình phẳng và hình khối trong cùng "pieces" (["tron", "khoi_cau", "tron"]) — không hợp lệ)"},
        {R"({"type":"ghep_hinh","pieces":["tron","vuong","tron"],"missing_index":2,"options":["tron","sao"],"answer":"tron"})",
         R"(item ghep_hinh có "options" không hợp lệ: ["tron", "sao"])"},
        {R"({"type":"ghep_hinh","pieces":["tron","vuong","tron"],"missing_index":2,"options":["vuong"],"answer":"tron"})",
         R"(item ghep_hinh có "answer" ("tron") không nằm trong "options" (["vuong"]))"},
    };
    check_item_cases(cases);
}

// Options and answer are valid in each row, so the audio alone decides. Messages quote the audio
// in lower case, while the accepted item keeps its capital letter, as only a copy is lowered.
TEST(TapText, AudioChecks)
{
    // "Nhìn vào Bức tranh" holds two picture words, and "bức tranh" is reported because it stands
    // earlier in the table, though later in the audio. The extra spaces before "vuông" are
    // skipped, so a shape is named and the item passes. "bên" is no shape, and an audio ending at
    // "trong hình" leaves nothing to name one, so both are refused.
    const item_case cases[] = {
        {R"({"type":"tap_text","audio":"Hôm nay là thứ mấy?","options":["Thứ hai","Thứ ba"],"answer":"Thứ hai"})",
         R"(item tap_text hỏi "hôm nay" mà không nêu mốc cụ thể trong câu hỏi (khớp "hôm nay là thứ mấy") — app không có khái niệm hôm nay thật, câu hỏi này không có đáp án cố định đúng: "hôm nay là thứ mấy?")"},
        {R"({"type":"tap_text","audio":"Nhìn vào Bức tranh","image_hint":"tranh","options":["A","B"],"answer":"A"})",
         R"(item tap_text có "audio" nhắc tới vật minh hoạ (từ khoá "bức tranh") nhưng type này không có ảnh — phải nêu thông tin trực tiếp bằng lời thay vì bảo bé nhìn vào thứ không hiển thị: "nhìn vào bức tranh")"},
        {R"({"type":"tap_text","audio":"Trong hình   vuông có mấy góc?","options":["4","3"],"answer":"4"})",
         R"({"type":"tap_text","audio":"Trong hình   vuông có mấy góc?","options":["4","3"],"answer":"4"})"},
        {R"({"type":"tap_text","audio":"Con gì trong hình bên?","options":["Mèo","Chó"],"answer":"Mèo"})",
         R"(item tap_text có "audio" nhắc tới vật minh hoạ (từ khoá "trong hình") nhưng type này không có ảnh — phải nêu thông tin trực tiếp bằng lời thay vì bảo bé nhìn vào thứ không hiển thị: "con gì trong hình bên?")"},
        {R"({"type":"tap_text","audio":"Có gì trong hình","options":["A","B"],"answer":"A"})",
         R"(item tap_text có "audio" nhắc tới vật minh hoạ (từ khoá "trong hình") nhưng type này không có ảnh — phải nêu thông tin trực tiếp bằng lời thay vì bảo bé nhìn vào thứ không hiển thị: "có gì trong hình")"},
    };
    check_item_cases(cases);
}

TEST(TapText, AnswerAndOptions)
{
    // The number 3 is dropped and the texts are trimmed before anything is compared, so " A" is
    // found and both members are written back. "A" and "A " become equal only by that trimming and
    // are refused as duplicates. In the last row the blank answer would match the empty option, so
    // it is the separate test for an empty answer that refuses it.
    const item_case cases[] = {
        {R"({"type":"tap_text","options":["  A ","B",3],"answer":" A"})",
         R"({"type":"tap_text","options":["A","B"],"answer":"A"})"},
        {R"({"type":"tap_text","options":["A","A "],"answer":"A"})",
         R"(item tap_text có "options" (["A", "A"]) chứa 2 lựa chọn TRÙNG NHAU nguyên văn — bé không phân biệt được để chọn)"},
        {R"({"type":"tap_text","options":["A"],"answer":"A"})",
         R"(item tap_text có "answer" ("A") không nằm trong "options" (["A"]), hoặc thiếu lựa chọn (cần ≥2))"},
        {R"({"type":"tap_text","options":["A","B"],"answer":"C"})",
         R"(item tap_text có "answer" ("C") không nằm trong "options" (["A", "B"]), hoặc thiếu lựa chọn (cần ≥2))"},
        {R"({"type":"tap_text","options":["","B"],"answer":"  "})",
         R"(item tap_text có "answer" ("") không nằm trong "options" (["", "B"]), hoặc thiếu lựa chọn (cần ≥2))"},
    };
    check_item_cases(cases);
}

TEST(TapText, DivisionPrompt)
{
    // 25 : 4 gives quotient 6 and remainder 1, and "Thương" with a capital still agrees. 7 : 0 is
    // refused before the answer is compared. A blank prompt is refused, but null is left in place.
    // 18446744073709551615 is the largest unsigned 64-bit value and still counts: divided by 10 it
    // leaves 5. In the last row the divisor does not fit, so there is no pair and the answer "A"
    // passes.
    const item_case cases[] = {
        {R"({"type":"tap_text","prompt":" 25 : 4 ","options":["Thương 6 dư 1","thương 5 dư 5"],"answer":"Thương 6 dư 1"})",
         R"({"type":"tap_text","prompt":"25 : 4","options":["Thương 6 dư 1","thương 5 dư 5"],"answer":"Thương 6 dư 1"})"},
        {R"({"type":"tap_text","prompt":"25:4","options":["thương 6 dư 1","thương 5 dư 5"],"answer":"thương 5 dư 5"})",
         R"(item tap_text có "prompt" ("25:4") và "answer" ("thương 5 dư 5") không khớp — 25 : 4 thực ra phải là "thương 6 dư 1")"},
        {R"({"type":"tap_text","prompt":"7 : 0","options":["A","B"],"answer":"A"})",
         R"(item tap_text có "prompt" ("7 : 0") chia cho 0)"},
        {R"({"type":"tap_text","prompt":"Mẹ có 12 quả","options":["A","B"],"answer":"A"})",
         R"({"type":"tap_text","prompt":"Mẹ có 12 quả","options":["A","B"],"answer":"A"})"},
        {R"({"type":"tap_text","prompt":"   ","options":["A","B"],"answer":"A"})",
         R"(item tap_text có "prompt" rỗng)"},
        {R"({"type":"tap_text","prompt":null,"options":["A","B"],"answer":"A"})",
         R"({"type":"tap_text","prompt":null,"options":["A","B"],"answer":"A"})"},
        // The first place that breaks off is skipped: "3 :" then "x", then 9 : 2.
        {R"({"type":"tap_text","prompt":"3 : x, 9 : 2","options":["thương 4 dư 1","B"],"answer":"thương 4 dư 1"})",
         R"({"type":"tap_text","prompt":"3 : x, 9 : 2","options":["thương 4 dư 1","B"],"answer":"thương 4 dư 1"})"},
        // A digit run beyond 64 bits is skipped, never read as a number.
        {R"({"type":"tap_text","prompt":"99999999999999999999999 : 0, 7 : 2","options":["thương 3 dư 1","B"],"answer":"thương 3 dư 1"})",
         R"({"type":"tap_text","prompt":"99999999999999999999999 : 0, 7 : 2","options":["thương 3 dư 1","B"],"answer":"thương 3 dư 1"})"},
        {R"({"type":"tap_text","prompt":"18446744073709551615 : 10","options":["thương 1844674407370955161 dư 5","B"],"answer":"thương 1844674407370955161 dư 5"})",
         R"({"type":"tap_text","prompt":"18446744073709551615 : 10","options":["thương 1844674407370955161 dư 5","B"],"answer":"thương 1844674407370955161 dư 5"})"},
        {R"({"type":"tap_text","prompt":"5 : 99999999999999999999999","options":["A","B"],"answer":"A"})",
         R"({"type":"tap_text","prompt":"5 : 99999999999999999999999","options":["A","B"],"answer":"A"})"},
    };
    check_item_cases(cases);
}

TEST(TapText, ClockMembers)
{
    // gio alone gets phut 0 beside it, while phut alone is refused. 12.5 is truncated to 12, and "
    // 45 " is trimmed and read as 45. Hour 0 and minute 60 lie just outside 1 to 12 and 0 to 59.
    // Two null members count as absent, so they are neither refused nor rewritten.
    const item_case cases[] = {
        {R"({"type":"tap_text","gio":"3","options":["A","B"],"answer":"A"})",
         R"({"type":"tap_text","gio":3,"phut":0,"options":["A","B"],"answer":"A"})"},
        {R"({"type":"tap_text","gio":12.5,"phut":" 45 ","options":["A","B"],"answer":"A"})",
         R"({"type":"tap_text","gio":12,"phut":45,"options":["A","B"],"answer":"A"})"},
        {R"({"type":"tap_text","phut":30,"options":["A","B"],"answer":"A"})",
         R"(item tap_text có "phut" nhưng thiếu "gio" đi kèm)"},
        {R"({"type":"tap_text","gio":0,"options":["A","B"],"answer":"A"})",
         R"(item tap_text có "gio" (0) không hợp lệ (cần 1-12))"},
        {R"({"type":"tap_text","gio":3,"phut":60,"options":["A","B"],"answer":"A"})",
         R"(item tap_text có "phut" (60) không hợp lệ (phải là 0-59))"},
        {R"({"type":"tap_text","gio":null,"phut":null,"options":["A","B"],"answer":"A"})",
         R"({"type":"tap_text","gio":null,"phut":null,"options":["A","B"],"answer":"A"})"},
    };
    check_item_cases(cases);
}

TEST(FindDivisionPair, SkipsPlacesThatBreakOff)
{
    // After 12 the first colon is followed by another colon instead of digits, so the search
    // resumes behind 12; 3 is followed by a comma, and 40 then matches across the double spaces.
    const auto pair = find_division_pair("12 :: 3, 40  :  5");
    // Stops the test before an empty optional is dereferenced below.
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->dividend, 40U);
    EXPECT_EQ(pair->divisor, 5U);
    EXPECT_FALSE(find_division_pair("12 : ,"));
    // The colon ends the text, so skip_spaces and digit_run_end start at its end and return at
    // once, giving an empty digit run.
    EXPECT_FALSE(find_division_pair("12 :"));
}

} // namespace
} // namespace quillamo::lessons
