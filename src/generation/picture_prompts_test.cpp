// The request texts of the picture-prompt suggestions: the facts sentence,
// the templates against their manifests, caller text taken unchanged, layout.

#include "generation/picture_prompts.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "generation/testing/prompt_checks.hpp"

namespace quillamo::generation {
namespace {

using testing::count_of;
using testing::read_json;
using testing::split_lines;
using testing::template_manifest_faults;
using testing::testdata_dir;

// The ends of the 64-bit range push sums and differences past what std::int64_t can hold.
constexpr auto i64_max = std::numeric_limits<std::int64_t>::max();
constexpr auto i64_min = std::numeric_limits<std::int64_t>::min();

// One table row: the inputs and the complete sentence expected for them. `unknown` stands before
// the two parts here, unlike in bar_model_facts_sentence, so the call in the loop reorders the
// fields.
struct facts_case {
    std::string_view model;
    std::string_view unknown;
    std::int64_t part_a;
    std::int64_t part_b;
    std::int64_t answer;
    std::string sentence;
};

// Labels are An and Bình throughout.
constexpr std::string_view part_whole_open = "Vẽ 1 sơ đồ đoạn thẳng dạng 'tổng - phần': ";
// The leading space separates this from the sentence about the whole, which ends in a full stop.
constexpr std::string_view below_open =
    " Bên dưới là 2 đoạn nối liền nhau bắt đầu từ CÙNG điểm bên trái với đoạn trên (căn trái "
    "thẳng hàng): ";
// Starts with the full stop that closes the two part clauses and ends with the space before the
// equation sentence.
constexpr std::string_view lengths =
    ". 2 đoạn bên dưới ghép lại phải dài ĐÚNG BẰNG đoạn trên, căn trái thẳng hàng và bắt đầu từ "
    "cùng 1 điểm với đoạn trên. ";
constexpr std::string_view compare_open =
    "Vẽ ĐÚNG 2 đoạn thẳng nằm ngang song song, bắt đầu từ CÙNG 1 điểm bên trái (căn trái thẳng "
    "hàng, KHÔNG được lệch). ";
// Appended only in rows where both bars show their numbers; rows with a hidden part use a
// different sentence there.
constexpr std::string_view extra_stretch =
    " Phần dôi ra ở cuối đoạn dài hơn (phần mà đoạn ngắn hơn không có) được tô màu nổi bật và "
    "đánh dấu '?': đó là số hơn/kém cần tìm.";

// Assembles the expected part-whole sentence from text written out in this test, so that a changed
// word in the builder shows up as a mismatch. The views are turned into strings first because two
// string views cannot be joined with +.
std::string part_whole(std::string_view top, std::string_view a, std::string_view b,
                       std::string_view equation)
{
    return std::string(part_whole_open) + std::string(top) + std::string(below_open) +
           std::string(a) + ", " + std::string(b) + std::string(lengths) +
           "Bên dưới sơ đồ ghi rõ phép tính '" + std::string(equation) +
           "' (dùng đúng chữ số, KHÔNG đánh vần chữ).";
}

// The compare counterpart of part_whole. `numbers` is the closing list in caller order: part a,
// part b, answer.
std::string compare(std::string_view bars, std::string_view hidden, std::string_view numbers)
{
    return std::string(compare_open) + std::string(bars) + " " + std::string(hidden) +
           " Bên dưới sơ đồ ghi rõ phép tính so sánh liên quan tới các số " + std::string(numbers) +
           " (dùng đúng dấu +/- phù hợp, KHÔNG đánh vần chữ).";
}

TEST(BarModelFacts, EveryShapeAndHiddenCell)
{
    const std::string top_hidden = "Đoạn trên (Tổng) để trống/đánh dấu '?' (số chưa biết).";
    const std::string a_known = "đoạn 'An' ghi rõ số thật 5";
    const std::string b_known = "đoạn 'Bình' ghi rõ số thật 3";
    const std::string a_hidden = "đoạn 'An' để trống/đánh dấu '?' (số chưa biết)";
    const std::string b_hidden = "đoạn 'Bình' để trống/đánh dấu '?' (số chưa biết)";
    // Shared by three rows: the plain "whole" case and two whose model or hidden cell is not a
    // recognised word, which must give the same sentence.
    const std::string whole_hidden = part_whole(top_hidden, a_known, b_known, "5 + 3 = 8");
    const std::string both_shown =
        "Cả 2 đoạn đều ghi rõ số thật ('An': 7, 'Bình': 4)." + std::string(extra_stretch);
    // Holds for An 7 and Bình 4 only; the rows with swapped or equal values spell out their own
    // sentence.
    const std::string a_longer = "Đoạn 'An' dài hơn (giá trị thật 7), đoạn 'Bình' ngắn hơn (giá "
                                 "trị thật 4) và kết thúc sớm hơn, chênh lệch đúng 3 đơn vị so "
                                 "với đoạn kia.";

    // The answers 99 and 1 in the part-whole rows are deliberately unrelated to 5 + 3, and the
    // expected text still says 8, which pins down that this shape ignores the answer. Compare rows
    // print the answer as the last number. The 6 and 6 row fixes the tie: An is named as the
    // longer bar, with a difference of 0.
    const facts_case cases[] = {
        {"part_whole", "whole", 5, 3, 8, whole_hidden},
        {"part_whole", "part_a", 5, 3, 5,
         part_whole("Đoạn trên (Tổng) ghi rõ số thật 8.", a_hidden, b_known, "5 + 3 = 8")},
        {"part_whole", "part_b", 5, 3, 99,
         part_whole("Đoạn trên (Tổng) ghi rõ số thật 8.", a_known, b_hidden, "5 + 3 = 8")},
        // Only "compare" byte for byte selects the compare shape; any other
        // hidden cell hides the whole.
        {"Compare", "difference", 5, 3, 1, whole_hidden},
        {"", "", 5, 3, 8, whole_hidden},
        {"compare", "difference", 7, 4, 3, compare(a_longer, both_shown, "7, 4, 3")},
        {"compare", "difference", 4, 7, 3,
         compare("Đoạn 'Bình' dài hơn (giá trị thật 7), đoạn 'An' ngắn hơn (giá trị thật 4) và kết "
                 "thúc sớm hơn, chênh lệch đúng 3 đơn vị so với đoạn kia.",
                 "Cả 2 đoạn đều ghi rõ số thật ('An': 4, 'Bình': 7)." + std::string(extra_stretch),
                 "4, 7, 3")},
        {"compare", "whole", 6, 6, 0,
         compare("Đoạn 'An' dài hơn (giá trị thật 6), đoạn 'Bình' ngắn hơn (giá trị thật 6) và kết "
                 "thúc sớm hơn, chênh lệch đúng 0 đơn vị so với đoạn kia.",
                 "Cả 2 đoạn đều ghi rõ số thật ('An': 6, 'Bình': 6)." + std::string(extra_stretch),
                 "6, 6, 0")},
        {"compare", "part_b", 7, 4, 4,
         compare(a_longer,
                 "Đoạn 'Bình' để trống/đánh dấu '?' (số chưa biết), đoạn kia ghi rõ số thật.",
                 "7, 4, 4")},
        // Totals and differences beyond 64 bits stay exact.
        {"part_whole", "part_a", i64_max, 1, 0,
         part_whole("Đoạn trên (Tổng) ghi rõ số thật 9223372036854775808.",
                    "đoạn 'An' để trống/đánh dấu '?' (số chưa biết)",
                    "đoạn 'Bình' ghi rõ số thật 1",
                    "9223372036854775807 + 1 = 9223372036854775808")},
        {"part_whole", "whole", i64_min, i64_min, i64_min,
         part_whole(top_hidden, "đoạn 'An' ghi rõ số thật -9223372036854775808",
                    "đoạn 'Bình' ghi rõ số thật -9223372036854775808",
                    "-9223372036854775808 + -9223372036854775808 = -18446744073709551616")},
        {"compare", "part_a", i64_min, i64_max, i64_max,
         compare("Đoạn 'Bình' dài hơn (giá trị thật 9223372036854775807), đoạn 'An' ngắn hơn (giá "
                 "trị thật -9223372036854775808) và kết thúc sớm hơn, chênh lệch đúng "
                 "18446744073709551615 đơn vị so với đoạn kia.",
                 "Đoạn 'An' để trống/đánh dấu '?' (số chưa biết), đoạn kia ghi rõ số thật.",
                 "-9223372036854775808, 9223372036854775807, 9223372036854775807")},
    };
    for (const auto& c : cases) {
        // A mismatch does not stop the loop, so the inputs are streamed to show which row failed.
        EXPECT_EQ(bar_model_facts_sentence("An", "Bình", c.model, c.part_a, c.part_b, c.unknown,
                                           c.answer),
                  c.sentence)
            << c.model << " " << c.unknown << " " << c.part_a << " " << c.part_b;
    }
}

// Fixes the numbers at 5 + 3 = 8 with the whole hidden, leaving labels and question text to vary.
// CallerTextGoesInUnchanged repeats these same values when it rebuilds the facts sentence, so
// change both together.
std::string bar_model(std::string_view a_label, std::string_view b_label, std::string_view audio)
{
    return build_bar_model_prompt(a_label, b_label, audio, "part_whole", 5, 3, "whole", 8);
}

// The text without its final line feed, which each request text ends with.
std::string_view body_of(const std::string& text)
{
    // Exactly one line feed is accepted. The result is a view into `text`, which must stay alive
    // while it is used. For an empty text the check fails, and size() - 1 wraps to a huge length
    // that substr cuts back to nothing.
    EXPECT_TRUE(text.ends_with("\n") && !text.ends_with("\n\n")) << text;
    return std::string_view(text).substr(0, text.size() - 1);
}

// Counts code points rather than bytes by skipping UTF-8 continuation bytes, those of the form
// 10xxxxxx. "Bố" in composed form is four bytes but two columns; with a separate combining mark it
// would count higher, so the width limit goes together with the is_nfc check.
std::size_t columns(std::string_view line)
{
    return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Runs the same layout checks over all three request texts, then looks at the opening line of the
// two that have no facts sentence.
TEST(PictureTemplates, ManifestsLayoutAndClosing)
{
    const std::string style_rule =
        "- Kết thúc bằng 1 câu mô tả phong cách: tranh thiếu nhi hoạt hình dễ thương, màu sắc tươi "
        "sáng, nét vẽ tròn trịa ấm áp, nền đơn giản không rối mắt.";
    const std::string output_line =
        "XUẤT: chỉ đúng đoạn prompt đó, không thêm giải thích, không thêm dấu ngoặc kép bao quanh.";
    const struct {
        std::string manifest;
        std::string text;
    } templates[] = {
        {"manifest_bar_model_image.json", bar_model("Bố", "Con", "Bố hơn con 30 tuổi.")},
        {"manifest_doc_can_image.json", build_doc_can_image_prompt("Túi gạo nặng mấy ki-lô-gam?")},
        {"manifest_kham_pha_image.json",
         build_kham_pha_image_prompt("Hôm nay ta học tia số.", "Tia số từ 0 đến 10")},
    };
    for (const auto& t : templates) {
        SCOPED_TRACE(t.manifest);
        const auto body = body_of(t.text);
        // Comparing with an empty list, instead of testing for emptiness, makes a failure print
        // the faults that were found.
        EXPECT_EQ(template_manifest_faults(body, read_json(testdata_dir() / t.manifest)),
                  std::vector<std::string>{});
        const auto blocks = testing::template_units(body);
        // Fatal, because blocks 2 and 3 are indexed next. It leaves the whole test, so later
        // templates are not checked after a wrong block count.
        ASSERT_EQ(blocks.size(), 4U);
        EXPECT_EQ(blocks[2].back(), style_rule);
        EXPECT_EQ(blocks[3], std::vector<std::string>{output_line});
        EXPECT_TRUE(testing::is_nfc(t.text));
        // Fixed text wraps at a hundred columns with a two-space indent;
        // the facts sentence is never wrapped.
        for (const auto line : split_lines(body)) {
            // This phrase opens the sentence about the whole in the part-whole shape, which
            // bar_model always requests, so it marks the one line that may be longer. A sample in
            // the compare shape would need another marker.
            if (line.find("Đoạn trên (Tổng)") == std::string_view::npos) {
                EXPECT_LE(columns(line), 100U) << line;
            }
            EXPECT_FALSE(line.starts_with("   ") || line.ends_with(" ")) << line;
        }
    }
    // Picks the first line of the first block. The callers pass empty text, so what they find
    // there comes from the template itself.
    const auto role_of = [](const std::string& text) {
        return testing::template_units(body_of(text))[0][0];
    };
    EXPECT_NE(role_of(build_doc_can_image_prompt(""))
                  .find("1 câu hỏi \"đọc số cân/đọc mực nước\" cho bé"),
              std::string::npos);
    EXPECT_NE(role_of(build_kham_pha_image_prompt("", "")).find("bước \"khám phá\" (giới thiệu"),
              std::string::npos);
}

TEST(PictureTemplates, CallerTextGoesInUnchanged)
{
    // The labels stand in double quotes in the input block and the first two rules.
    const std::string labelled = bar_model("Lớp 2A", "tổ \"Một\"", "");
    EXPECT_EQ(count_of(labelled, "\"Lớp 2A\""), 3U);
    // The label's own quotes are expected as they are, without escaping, inside the quotes of the
    // template.
    EXPECT_EQ(count_of(labelled, "\"tổ \"Một\"\""), 3U);
    EXPECT_NE(labelled.find("\nBÀI TOÁN: \"\"\n"), std::string::npos);
    // Also fixes the position: the facts follow "ảnh): " on the same line and are closed by a
    // blank line.
    EXPECT_NE(labelled.find(
                  "ảnh): " +
                  bar_model_facts_sentence("Lớp 2A", "tổ \"Một\"", "part_whole", 5, 3, "whole", 8) +
                  "\n\n"),
              std::string::npos);

    // Combines what a careless substitution would alter: quotes, a real line feed, a backslash
    // followed by n, slot markers and a line feed at the end.
    const std::string tricky = "Bé có \"5\" quả\nrồi \\n thêm @VISUAL@ @AUDIO@\n";
    EXPECT_NE(build_doc_can_image_prompt(tricky).find("\nCÂU HỎI: \"" + tricky + "\"\n"),
              std::string::npos);
    EXPECT_NE(build_doc_can_image_prompt("").find("\nCÂU HỎI: \"\"\n"), std::string::npos);
    // The empty visual makes this the sharpest case: if inserted text were searched for slots
    // again, the "@VISUAL@" inside the question would vanish and the match would fail.
    const std::string explore = build_kham_pha_image_prompt(tricky, "");
    EXPECT_NE(explore.find("(lời giảng đọc cho bé nghe): \"" + tricky +
                           "\"\nMÔ TẢ CẢNH HIỆN TẠI (có thể còn sơ sài, chỉ để tham khảo ý): "
                           "\"\"\n"),
              std::string::npos);
    // The same text must survive next to the label and facts slots, and single quotes in a label
    // must not disturb it.
    EXPECT_NE(bar_model("'a'", "b", tricky).find("BÀI TOÁN: \"" + tricky + "\"\n"),
              std::string::npos);
}

} // namespace
} // namespace quillamo::generation
