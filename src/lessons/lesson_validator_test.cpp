/*
 * Pins down the exact messages of normalize_lesson and what it leaves alone. Refusals are compared
 * as whole strings, so any change of wording has to be made here as well. The last test compares
 * complete lessons to show that nothing but the items of question steps changes.
 */
#include "lessons/lesson_validator.hpp"

#include <gtest/gtest.h>

namespace quillamo::lessons {
namespace {

using nlohmann::json;

// Folds both outcomes into one string, so a case that is accepted by mistake shows up as "ok"
// against the expected message.
std::string message_of(const char* lesson)
{
    auto result = normalize_lesson(json::parse(lesson));
    return result ? "ok" : result.error();
}

// A step that is valid apart from `visual`, so a refusal can only come from that text.
json explore(const char* visual)
{
    return {{"loai", "kham_pha"},
            {"noi_dung", {{"audio", "Nghe"}, {"visual", visual}, {"giai_thich", "Vì"}}}};
}

TEST(NormalizeLesson, Messages)
{
    struct test_case {
        const char* lesson;
        const char* message;
    };
    // The cases follow the order of the checks, from the lesson down to a step's items. A null
    // noi_dung counts as present, so the complaint is about its first member, audio, whereas null
    // items are reported as missing. In the last case the bad tap_count comes before the empty
    // items of the next step and is the one reported.
    const test_case cases[] = {
        {"[]", "cac_buoc thiếu hoặc không phải mảng"},
        {R"({"cac_buoc": {}})", "cac_buoc thiếu hoặc không phải mảng"},
        {R"({"cac_buoc": [5]})", "bước thiếu field loai"},
        {R"({"cac_buoc": [{"loai": 1}]})", "bước thiếu field loai"},
        {R"({"cac_buoc": [{"loai": "kham_pha"}]})",
         R"(bước kham_pha thiếu "noi_dung" (LLM chỉ tóm tắt, không sinh nội dung thật))"},
        {R"({"cac_buoc": [{"loai": "kham_pha", "noi_dung": null}]})",
         R"(bước kham_pha thiếu hoặc rỗng "noi_dung.audio")"},
        {R"({"cac_buoc": [{"loai": "kham_pha", "noi_dung": {"audio": "a", "visual": " \n", "giai_thich": "c"}}]})",
         R"(bước kham_pha thiếu hoặc rỗng "noi_dung.visual")"},
        {R"({"cac_buoc": [{"loai": "kham_pha", "noi_dung": {"audio": "a", "visual": "b", "giai_thich": 3}}]})",
         R"(bước kham_pha thiếu hoặc rỗng "noi_dung.giai_thich")"},
        {R"({"cac_buoc": [{"loai": "luyen_tap", "items": null}]})",
         R"(bước "luyen_tap" thiếu "items" (LLM chỉ tóm tắt "so_cau", không sinh câu hỏi thật))"},
        {R"({"cac_buoc": [{"loai": "kiem_tra", "items": []}]})",
         R"(bước "kiem_tra" có "items" rỗng)"},
        // The first problem wins, with the item's own message unchanged.
        {R"({"cac_buoc": [{"loai": "khoi_dong", "items": [{"type": "drag_group"}]},
                          {"loai": "cung_lam", "items": [{"type": "drag_group"}, {"type": "drag_group"},
                                                        {"type": "tap_count"}]},
                          {"loai": "kiem_tra", "items": []}]})",
         R"(item tap_count thiếu "image_hint" (bắt buộc, dùng làm prompt sinh ảnh))"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(message_of(c.lesson), c.message) << c.lesson;
    }
}

TEST(NormalizeLesson, VisualThatLooksLikeAName)
{
    const auto message = [](const char* visual) {
        auto result = normalize_lesson(json{{"cac_buoc", {explore(visual)}}});
        return result ? "ok" : result.error();
    };
    EXPECT_EQ(message("sách"), "ok");
    // Eight bytes without a space is the longest such text that passes; "đường" below takes nine
    // bytes and is refused.
    EXPECT_EQ(message("12345678"), "ok");
    EXPECT_EQ(message("Một con mèo đang ngủ trên chiếc ghế rất dài"), "ok");
    EXPECT_EQ(
        message("đường"),
        R"(bước kham_pha có "noi_dung.visual" ("đường") trông giống tên file/định danh (không có khoảng trắng) chứ không phải câu mô tả cảnh bằng tiếng Việt tự nhiên dùng để sinh ảnh AI)");
    // Only U+0020 counts as a space; the mark shows the untrimmed text.
    EXPECT_EQ(message(" con\u00a0mèo_ngủ\t"),
              "bước kham_pha có \"noi_dung.visual\" (\" con\u00a0mèo_ngủ\\t\") trông giống tên "
              "file/định danh (không có khoảng trắng) chứ không phải câu mô tả cảnh bằng tiếng "
              "Việt tự nhiên dùng để sinh ảnh AI");
}

TEST(NormalizeLesson, NormalizesQuestionStepsAndLeavesTheRest)
{
    json explore_step = explore("Ba quả táo");
    // This type would be refused in a question step. Its acceptance here shows that the items of
    // an explore step are not examined.
    explore_step["items"] = {{{"type", "không_kiểm"}}};
    const json lesson = {{"lesson_id", "l1"},
                         {"phan_thuong", nullptr},
                         {"cac_buoc",
                          {explore_step,
                           {{"loai", "on_tap"},
                            {"so_cau", nullptr},
                            {"items", {{{"type", "drag_group"}, {"answer", "7"}}}}}}}};
    auto result = normalize_lesson(lesson);
    ASSERT_TRUE(result) << result.error();
    json expected = lesson;
    // The one expected difference: drag_group's answer turns from the text "7" into the number 7.
    // The null members and the explore step must come back as they were.
    expected["cac_buoc"][1]["items"][0]["answer"] = 7;
    EXPECT_EQ(*result, expected);
    // A lesson without steps is valid, since the array has to exist but may be empty.
    EXPECT_EQ(*normalize_lesson(json{{"cac_buoc", json::array()}}),
              json({{"cac_buoc", json::array()}}));
}

} // namespace
} // namespace quillamo::lessons
