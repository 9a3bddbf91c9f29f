// The prompts and labels of the four JSON suggestions: literal lines byte for
// byte, the lines filled with values, and the line positions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generation/meo_cards.hpp"
#include "generation/shop_items.hpp"
#include "generation/story_text.hpp"
#include "generation/story_topics.hpp"
#include "generation/testing/prompt_checks.hpp"

namespace quillamo::generation {
namespace {

using testing::split_lines;

// Checks the text that the builders of the four suggestion prompts return, and the short labels of
// the suggestion objects. Each prompt test builds prompts from fixed arguments and compares the
// whole text, or the single lines and slices that lines_of cuts from it, with literals. Positions
// therefore matter: a line added to a prompt shifts those below it, and the tests that index them
// must follow. All four prompts are expected to end in the constant below, with no line feed after
// it. The tests share only this constant and lines_of, so their order is free.
const std::string output_line = "XUẤT: chỉ JSON hợp lệ đúng schema, không thêm chữ ngoài JSON.";

// Cuts a prompt into owned lines and, on the way, applies two checks that concern the prompt as a
// whole. Both are EXPECTs, so a failure is recorded and the caller still gets its lines to
// compare.
std::vector<std::string> lines_of(const std::string& prompt)
{
    // split_lines counts the text after the last line feed as a line, so a closing feed would add
    // an empty last element and shift the positions counted from the end.
    EXPECT_FALSE(prompt.ends_with("\n"));
    EXPECT_TRUE(testing::is_nfc(prompt));
    std::vector<std::string> lines;
    for (const auto line : split_lines(prompt)) {
        // split_lines returns views into the prompt, and many callers pass a temporary that is
        // gone once the statement ends. The copy keeps the lines valid after that.
        lines.emplace_back(line);
    }
    return lines;
}

TEST(SuggestionPrompts, ShopPromptByteForByte)
{
    // Builds the expected text for six items, with only the list of existing names left open.
    // Adjacent literals are joined, so a prompt line ends at a \n and not where a literal ends in
    // this source.
    const auto prompt = [](std::string_view existing) {
        return "Bạn là chuyên gia thiết kế Cửa hàng phần thưởng cho app học Toán lớp 1 (bé 6 "
               "tuổi). "
               "Bé đổi\n"
               "món đồ bằng xu tích luỹ được khi học (1 sao ~10 xu, 1 bài hoàn thành thường được "
               "10-30 xu).\n"
               "\n"
               "Đề xuất ĐÚNG 6 món đồ MỚI, đa dạng cả 3 loại (category):\n"
               "- \"look\": trang phục/hoá thân cho mascot (thay hẳn ảnh mascot đang mặc bộ đó, "
               "toàn thân)\n"
               "- \"background\": phông nền phía sau mascot (KHÔNG có nhân vật nào trong ảnh)\n"
               "- \"pet\": thú cưng nhỏ đứng cạnh mascot\n"
               "\n"
               "BẮT BUỘC:\n"
               "- TUYỆT ĐỐI KHÔNG trùng (kể cả gần giống) với các món ĐÃ CÓ trong cửa hàng: " +
               std::string(existing) +
               ".\n"
               "- Tên (name) ngắn gọn, hấp dẫn trẻ em, tiếng Việt.\n"
               "- Giá (price) là số nguyên xu hợp lý theo độ \"đặc biệt\" của món (50-300), món "
               "càng độc đáo/công phu giá càng cao.\n"
               "- \"prompt\" là mô tả NGẮN bằng tiếng Việt để AI vẽ ảnh — với \"look\" chỉ mô tả "
               "TRANG PHỤC/PHỤ KIỆN\n"
               "  (không cần tả lại mascot), với \"background\" chỉ mô tả CẢNH, với \"pet\" mô tả "
               "CON VẬT.\n"
               "\n" +
               output_line;
    };
    EXPECT_EQ(build_shop_items_prompt({}, 6), prompt("(chưa có món nào)"));
    // The second name begins with a space on purpose. Names are joined by ", " without trimming,
    // so the expected text has two spaces after the comma.
    const std::vector<std::string> two = {"Mũ phi công", " Nón lá"};
    EXPECT_EQ(build_shop_items_prompt(two, 6), prompt("Mũ phi công,  Nón lá"));
    EXPECT_EQ(lines_of(build_shop_items_prompt(two, 0)).size(), 16U);
    EXPECT_EQ(lines_of(build_shop_items_prompt(two, 0))[3],
              "Đề xuất ĐÚNG 0 món đồ MỚI, đa dạng cả 3 loại (category):");
}

TEST(SuggestionPrompts, StoryTopicLines)
{
    const std::vector<std::string> two = {"Số Pi", "Ông Lương Thế Vinh"};
    const auto lines = lines_of(build_story_topics_prompt(4, 3, two));
    ASSERT_EQ(lines.size(), 18U);
    for (const std::size_t empty : {4, 6, 12, 17}) {
        EXPECT_EQ(lines[empty - 1], "") << empty;
    }
    EXPECT_NE(lines[0].find("\"Câu chuyện toán học\""), std::string::npos);
    const std::string count_line = "Đề xuất ĐÚNG 4 Ý TƯỞNG bài viết MỚI (CHƯA viết nội dung đầy "
                                   "đủ, chỉ tóm tắt để duyệt). ";
    EXPECT_EQ(lines[4], count_line + "TẤT CẢ ý tưởng đều dành cho Lớp 3.");
    EXPECT_EQ(lines_of(build_story_topics_prompt(4, 7, two))[4],
              count_line + "TẤT CẢ ý tưởng đều dành cho Lớp 7.");
    EXPECT_EQ(lines_of(build_story_topics_prompt(4, std::nullopt, two))[4],
              count_line + "Chọn lớp phù hợp (1-5) cho TỪNG ý tưởng, đa dạng nhiều lớp khác nhau.");
    // The command's grade 0 means no grade.
    EXPECT_EQ(story_topics_suggestion(4, 0, two).prompt(),
              build_story_topics_prompt(4, std::nullopt, two));
    const std::vector<std::string> fixed = {
        "Mỗi ý tưởng gồm:",
        "- \"title\": tiêu đề hấp dẫn kiểu báo chí.",
        "- \"chu_de\": ĐÚNG 1 trong \"Nhà toán học\" / \"Lịch sử toán học\" / \"Ứng dụng thực "
        "tế\".",
        "- \"grade\": số nguyên 1-5, lớp phù hợp nhất.",
        "- \"gist\": tóm tắt 1-2 câu nội dung sẽ kể, để người duyệt hình dung trước khi quyết "
        "định.",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.begin() + 11), fixed);
    EXPECT_EQ(lines[12], "BẮT BUỘC:");
    const std::string duplicates = "- TUYỆT ĐỐI KHÔNG trùng (kể cả gần giống) các bài ĐÃ CÓ: ";
    EXPECT_EQ(lines[14], duplicates + "Số Pi, Ông Lương Thế Vinh.");
    EXPECT_EQ(lines_of(build_story_topics_prompt(4, 3, {}))[14], duplicates + "(chưa có bài nào).");
    // Of these two rules only the bullet is pinned, so their wording can change without touching
    // this test.
    EXPECT_TRUE(lines[13].starts_with("- ") && lines[15].starts_with("- "));
    EXPECT_EQ(lines[17], output_line);
}

TEST(SuggestionPrompts, StoryTextLines)
{
    const auto lines = lines_of(build_story_text_prompt(4, "  số Pi ", 5));
    ASSERT_EQ(lines.size(), 38U);
    for (const std::size_t empty : {4, 9, 27, 37}) {
        EXPECT_EQ(lines[empty - 1], "") << empty;
    }
    EXPECT_NE(lines[1].find("(Lớp 4, 6-11 tuổi)"), std::string::npos);
    // The wanted topic goes in untrimmed: the separator's space and the two leading spaces of "
    // số Pi " make three, and its trailing space stands before the full stop.
    EXPECT_TRUE(lines[2].ends_with(". Chủ đề mong muốn:   số Pi .")) << lines[2];
    // A topic of white space alone counts as no topic, and that includes the ideographic space
    // U+3000. Trimming decides only this choice; it does not change a topic that is written out.
    for (const std::string_view blank : {"", "   ", "\t\u3000"}) {
        EXPECT_TRUE(lines_of(build_story_text_prompt(4, blank, 5))[2].ends_with(
            ". Tự chọn 1 chủ đề phù hợp trình độ lớp này."));
    }
    EXPECT_TRUE(
        lines_of(build_story_text_prompt(4, " x ", 5))[2].ends_with(" Chủ đề mong muốn:  x ."));
    const std::vector<std::string> kinds = {
        "Chủ đề bài viết PHẢI thuộc ĐÚNG 1 trong 3 dạng sau:",
        "1. \"Nhà toán học\": cuộc đời/giai thoại có thật về 1 nhà toán học nổi tiếng (Việt Nam "
        "hoặc thế giới).",
        "2. \"Lịch sử toán học\": nguồn gốc/lịch sử ra đời của 1 con số, ký hiệu, định lý, hoặc "
        "phát minh Toán học.",
        "3. \"Ứng dụng thực tế\": 1 lần Toán học được ứng dụng vào đời sống, để lại dấu ấn lịch "
        "sử/công trình có thật.",
        "",
        "Yêu cầu:",
        "- \"title\": tiêu đề bài viết hấp dẫn kiểu báo chí, gợi tò mò.",
        "- \"chu_de\": ĐÚNG 1 trong 3 nhãn ở trên (giữ nguyên văn, không đổi chữ).",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 12), kinds);
    // character_description: lines 13 to 19; pages: line 20 and its two
    // sub-rules on lines 21 to 26.
    EXPECT_TRUE(lines[12].starts_with("- \"character_description\": "));
    // Offsets 13 to 18 must be continuation lines: indented, but not opening a sub-rule with "
    // -".
    for (std::size_t i = 13; i < 19; ++i) {
        EXPECT_TRUE(lines[i].starts_with("  ") && !lines[i].starts_with("  -")) << i + 1;
    }
    EXPECT_EQ(lines[19], "- \"pages\": mảng ĐÚNG 5 phần tử, mỗi phần tử gồm:");
    EXPECT_TRUE(lines[20].starts_with("  - \"text\": "));
    EXPECT_TRUE(lines[23].starts_with("  - \"image_prompt\": "));
    EXPECT_EQ(lines[27], "BẮT BUỘC:");
    // The four lines are joined so that the quoted phrase may stand on whichever of them the
    // wrapping puts it.
    const std::string facts_rule = lines[28] + lines[29] + lines[30] + lines[31];
    EXPECT_NE(facts_rule.find("\"tương truyền rằng...\"/\"người ta kể rằng...\""),
              std::string::npos);
    EXPECT_EQ(lines[32],
              "- Kiến thức Toán nhắc tới phải phù hợp/liên hệ được với chương trình Lớp 4.");
    EXPECT_TRUE(lines[33].starts_with("- ") && lines[34].starts_with("  "));
    EXPECT_EQ(lines[37], output_line);

    const auto grade0 = build_story_text_prompt(0, "", 2);
    EXPECT_EQ(testing::count_of(grade0, "Lớp 0"), 2U);
    EXPECT_EQ(lines_of(grade0)[19], "- \"pages\": mảng ĐÚNG 2 phần tử, mỗi phần tử gồm:");
}

TEST(SuggestionPrompts, TipsLines)
{
    const std::vector<std::string> two = {"Chu vi", "Đếm hình"};
    const auto lines = lines_of(build_meo_cards_prompt(2, 5, two));
    const std::vector<std::string> opening = {
        "Bạn là chuyên gia sư phạm Toán tiểu học Việt Nam, đang soạn thẻ \"Mẹo học toán\" cho app",
        "học Toán Lớp 2 (như các thẻ mẹo/đố vui lan truyền trên mạng xã hội, nhưng chuẩn sư phạm).",
        "",
        "Đề xuất ĐÚNG 5 thẻ MỚI, phù hợp trình độ Lớp 2. Mỗi thẻ có:",
    };
    // Four opening lines and seven closing lines make 11, so more than 11 leaves at least one rule
    // line between them and keeps the offsets from both ends valid.
    ASSERT_GT(lines.size(), 11U);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), opening);
    const std::string duplicates = "- TUYỆT ĐỐI KHÔNG trùng (kể cả gần giống) với các thẻ ĐÃ CÓ: ";
    const std::vector<std::string> closing = {
        "",
        "BẮT BUỘC:",
        duplicates + "Chu vi, Đếm hình.",
        "- Số liệu (width/height/rows/from/to/jumps) phải PHÙ HỢP trình độ Lớp 2 và giải được bằng "
        "đúng",
        "  kiến thức đã học tới lớp đó.",
        "",
        output_line,
    };
    EXPECT_EQ(std::vector<std::string>(lines.end() - 7, lines.end()), closing);
    // Counted from the end, -7 is the empty line, -6 the heading and -5 the rule on duplicates, so
    // this index does not depend on how many field rules come before.
    EXPECT_EQ(lines_of(build_meo_cards_prompt(2, 5, {})).end()[-5],
              duplicates + "(chưa có thẻ nào).");

    // The field rules: one bullet a field in order, then the bullet on unused
    // fields; the figure kinds numbered under their bullet; the quoted pieces.
    const std::vector<std::string> rules(lines.begin() + 4, lines.end() - 7);
    std::vector<std::string> bullets;
    std::string joined;
    for (const auto& line : rules) {
        EXPECT_TRUE(line.starts_with("- ") || line.starts_with("  ")) << line;
        if (line.starts_with("- ")) {
            // Keeps the bullet up to and including its colon. Without a colon, find gives npos,
            // npos + 1 wraps to 0 and the entry becomes empty.
            bullets.push_back(line.substr(0, line.find(':') + 1));
        }
        // Drops the indent and joins with one space, so a phrase wrapped over two lines can still
        // be found as one piece.
        joined += " " + line.substr(line.find_first_not_of(' '));
    }
    const std::vector<std::string> keys = {
        "- \"title\":",      "- \"chu_de\":", "- \"kind\":",
        "- \"giai_thich\":", "- \"dap_an\":", "- \"figure_kind\":",
    };
    // The last bullet, the one on unused fields, is not named by a key and is left out of the
    // comparison.
    EXPECT_EQ(std::vector<std::string>(bullets.begin(), bullets.end() - 1), keys);
    // Each search starts where the previous piece was found, so the pieces must appear in this
    // order. After a miss the position stays, since searching from npos would make the remaining
    // pieces fail too.
    std::size_t at = 0;
    for (const std::string_view piece :
         {"\"Hình phẳng\", \"Tia số\", \"Phép nhân\", \"Đếm hình\"", "\"khai_niem\"", "\"do_vui\"",
          "\"hãy làm nhanh hơn\"", "kind=\"do_vui\"", "\"\" khi kind=\"khai_niem\"",
          "1. \"rect_perimeter\"", "2. \"rect_area\"", "3. \"grid_rows\"",
          "\"đếm tổng số hình chữ nhật\"", "rows*(rows+1)/2", "4. \"number_line\"", "0 với số",
          "\"\" với chuỗi", "[] với mảng"}) {
        const auto found = joined.find(piece, at);
        EXPECT_NE(found, std::string::npos) << piece;
        at = found == std::string::npos ? at : found;
    }
    for (const auto& line : rules) {
        // Picks out the numbered figure kinds: in "  1. \"rect_perimeter\"" the first ". \"" is at
        // index 3, after two spaces and the digit.
        if (line.find(". \"") == 3) {
            EXPECT_TRUE(line.starts_with("  ")) << line;
        }
    }
}

// The factories take their numbers in different orders, and the labels pin which is which: for the
// cards 2 is the grade and 5 the count, the reverse of what the label's wording suggests. Grade 0
// is printed in the story label but leaves no trace in the label of the topic ideas.
TEST(SuggestionPrompts, Labels)
{
    const std::vector<std::string> none;
    EXPECT_EQ(shop_items_suggestion(none, 6).label(), "Gợi ý 6 món đồ cửa hàng");
    EXPECT_EQ(story_topics_suggestion(3, 0, none).label(), "Gợi ý 3 ý tưởng câu chuyện toán học");
    EXPECT_EQ(story_text_suggestion(0, "", 5).label(), "Viết câu chuyện toán học Lớp 0");
    EXPECT_EQ(meo_cards_suggestion(none, 2, 5).label(), "Gợi ý 5 thẻ Mẹo học toán Lớp 2");
}

} // namespace
} // namespace quillamo::generation
