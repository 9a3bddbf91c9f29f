// The validators of the four JSON suggestions: every message, in order, the
// first failure winning.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/unicode.hpp"
#include "generation/meo_cards.hpp"
#include "generation/shop_items.hpp"
#include "generation/story_text.hpp"
#include "generation/story_topics.hpp"

namespace quillamo::generation {
namespace {

using nlohmann::json;

// `base` with `patch` merged in (a null member removes that member).
json patched(json base, std::string_view patch)
{
    // An array in the patch replaces the old one whole, while objects are merged member by member.
    // A null in a patch therefore tests a missing member; a literal null has to come from a
    // document parsed directly.
    base.merge_patch(json::parse(patch));
    return base;
}

// A list of one value: `{value}` would be a copy of the value to clang.
json one(json value)
{
    return json::array({std::move(value)});
}

// One row of a table: the answer given to the validator, the existing names as a user would write
// them, and the exact message expected.
struct list_case {
    json answer;
    std::vector<std::string> existing;
    std::string want; // "" when the answer passes
};

// Runs a table against a validator that takes an answer and the keys of existing names. It is a
// template so that each list validator can be passed directly.
template <class Validate> void check_cases(const std::vector<list_case>& cases, Validate validate)
{
    for (const auto& c : cases) {
        std::vector<std::string> keys;
        for (const auto& name : c.existing) {
            // The validators expect keys, not names, so the lower-casing is done here. Nothing is
            // trimmed: " Nón lá " keeps its spaces in the key and so does not match the trimmed
            // suggestion "Nón lá".
            keys.push_back(to_lower_unicode(name));
        }
        const auto checked = validate(c.answer, keys);
        // error() may be read only when the check failed, so a pass is turned into the empty text
        // that want uses. The rows have no names; the dumped answer tells which one failed, and
        // the loop goes on to the next.
        EXPECT_EQ(checked ? "" : checked.error(), c.want) << c.answer.dump();
    }
}

// An item that passes each check. A row patches only what it is about, so the message it expects
// can come from that change alone.
json shop_item(std::string_view patch = "{}")
{
    return patched({{"name", "Mũ"}, {"category", "pet"}, {"price", 100}, {"prompt", "Mũ đỏ"}},
                   patch);
}

// Covers the list checks first, then category, price and prompt of the single item.
TEST(SuggestionValidators, ShopItems)
{
    const std::string bad_price = "Món \"Mũ\" có giá không hợp lệ";
    // The bare item is refused because a list is required, even for one suggestion. Messages show
    // the trimmed name in its own letter case and escaped as in JSON, so a tab appears as \t. A
    // category is compared and shown untrimmed, and one that is not a string is shown as empty.
    // 100.0 and 1e2 equal 100 but are parsed as floating-point numbers and fail;
    // 9223372036854775808 is one above the largest signed 64-bit value. In the last row "mèo con"
    // does not block "Mèo", since whole keys are compared, and the unknown member is ignored.
    const std::vector<list_case> cases = {
        {shop_item(), {}, "Kết quả không phải mảng"},
        {json::array(), {}, "Danh sách gợi ý rỗng"},
        {one(shop_item(R"({"name": "  "})")), {}, "Có món đồ thiếu tên"},
        {one(shop_item(R"({"name": 5})")), {}, "Có món đồ thiếu tên"},
        {{"Mũ"}, {}, "Có món đồ thiếu tên"},
        // Trimmed and case-folded against existing names; existing names are
        // not trimmed.
        {one(shop_item(R"({"name": "  Mũ Phi Công "})")),
         {"Mũ phi công"},
         "Gợi ý \"Mũ Phi Công\" trùng với món đã có trong cửa hàng"},
        {one(shop_item(R"({"name": "Nón lá"})")), {" Nón lá "}, ""},
        {{shop_item(R"({"name": "Nón lá"})"), shop_item(R"({"name": "NÓN LÁ"})")},
         {},
         "Gợi ý \"NÓN LÁ\" bị lặp lại trong chính danh sách gợi ý"},
        {one(shop_item(R"({"name": "Mũ\t\"A\""})")),
         {"mũ\t\"a\""},
         "Gợi ý \"Mũ\\t\\\"A\\\"\" trùng với món đã có trong cửa hàng"},
        {one(shop_item(R"({"category": "Look"})")),
         {},
         "Món \"Mũ\" có category không hợp lệ: \"Look\""},
        {one(shop_item(R"({"category": " look"})")),
         {},
         "Món \"Mũ\" có category không hợp lệ: \" look\""},
        {one(shop_item(R"({"category": null})")), {}, "Món \"Mũ\" có category không hợp lệ: \"\""},
        {one(shop_item(R"({"category": 1})")), {}, "Món \"Mũ\" có category không hợp lệ: \"\""},
        // The price range asked for is not enforced; only 1 to 2^63-1.
        {one(shop_item(R"({"price": 1000})")), {}, ""},
        {one(shop_item(R"({"price": 1})")), {}, ""},
        {one(shop_item(R"({"price": 9223372036854775807})")), {}, ""},
        {one(shop_item(R"({"price": 0})")), {}, bad_price},
        {one(shop_item(R"({"price": -5})")), {}, bad_price},
        {one(shop_item(R"({"price": 12.5})")), {}, bad_price},
        {one(shop_item(R"({"price": 100.0})")), {}, bad_price},
        {one(shop_item(R"({"price": 1e2})")), {}, bad_price},
        {one(shop_item(R"({"price": "120"})")), {}, bad_price},
        {one(shop_item(R"({"price": 9223372036854775808})")), {}, bad_price},
        {one(shop_item(R"({"price": null})")), {}, bad_price},
        {one(shop_item(R"({"prompt": "   "})")), {}, "Món \"Mũ\" thiếu \"prompt\" vẽ ảnh"},
        {one(shop_item(R"({"prompt": null})")), {}, "Món \"Mũ\" thiếu \"prompt\" vẽ ảnh"},
        // The first failing element ends the check.
        {{shop_item(R"({"name": null})"), shop_item(R"({"name": "B", "price": 0})")},
         {},
         "Có món đồ thiếu tên"},
        {{shop_item(R"({"extra": [1]})"), shop_item(R"({"name": "Mèo", "category": "look"})")},
         {"mèo con"},
         ""},
    };
    check_cases(cases, validate_shop_items);
}

// A passing topic idea. Its title "Số Pi" is the name that the messages below quote unless a row
// changes it.
json idea(std::string_view patch = "{}")
{
    return patched(
        {{"title", "Số Pi"}, {"chu_de", "Lịch sử toán học"}, {"grade", 3}, {"gist", "Kể về Pi."}},
        patch);
}

TEST(SuggestionValidators, StoryTopics)
{
    // Shared by the rows whose grade is outside 1 to 5, not an integer, or absent.
    const std::string bad_grade = "Ý tưởng \"Số Pi\" có grade không hợp lệ";
    // Duplicates ignore letter case but not accents: "SỐ PI" matches "số pi" and not "So Pi". The
    // row with chu_de "x" and grade 9 breaks two rules and expects the chu_de message, which fixes
    // the order of those checks. Grades 5 and 1 pass and 6 and 0 fail, so both ends of the range
    // are pinned. The parsed row holds a literal null grade, which patching would have removed;
    // null and absent give the same message.
    const std::vector<list_case> cases = {
        {json::object(), {}, "Kết quả không phải mảng"},
        {json::array(), {}, "Danh sách ý tưởng rỗng"},
        {one(idea(R"({"title": 3})")), {}, "Có ý tưởng thiếu tiêu đề"},
        {one(idea(R"({"title": "SỐ PI"})")), {"số pi"}, "Ý tưởng \"SỐ PI\" trùng với bài đã có"},
        {one(idea(R"({"title": "SỐ PI"})")), {"So Pi"}, ""},
        {one(idea(R"({"title": "SỐ PI"})")), {" số pi "}, ""},
        {{idea(), idea(R"({"title": "  số pi"})")},
         {},
         "Ý tưởng \"số pi\" bị lặp lại trong chính danh sách gợi ý"},
        // chu_de is compared untrimmed, in the label's letter case.
        {one(idea(R"({"chu_de": "lịch sử toán học"})")),
         {},
         "Ý tưởng \"Số Pi\" có chu_de không hợp lệ: \"lịch sử toán học\""},
        {one(idea(R"({"chu_de": " Lịch sử toán học"})")),
         {},
         "Ý tưởng \"Số Pi\" có chu_de không hợp lệ: \" Lịch sử toán học\""},
        {one(idea(R"({"chu_de": null})")), {}, "Ý tưởng \"Số Pi\" có chu_de không hợp lệ: \"\""},
        {one(idea(R"({"chu_de": "x", "grade": 9})")),
         {},
         "Ý tưởng \"Số Pi\" có chu_de không hợp lệ: \"x\""},
        {{idea(R"({"grade": 5})"), idea(R"({"title": "B", "grade": 1})")}, {}, ""},
        {one(idea(R"({"grade": 0})")), {}, bad_grade},
        {one(idea(R"({"grade": 6})")), {}, bad_grade},
        {one(idea(R"({"grade": 3.0})")), {}, bad_grade},
        {one(idea(R"({"grade": "3"})")), {}, bad_grade},
        {one(idea(R"({"grade": null})")), {}, bad_grade},
        {json::parse(
             R"([{"title": "Số Pi", "chu_de": "Nhà toán học", "grade": null, "gist": "g"}])"),
         {},
         bad_grade},
        {one(idea(R"({"gist": " \n "})")), {}, "Ý tưởng \"Số Pi\" thiếu \"gist\""},
    };
    check_cases(cases, validate_story_topics);
}

// A passing story. It has exactly three pages, the fewest accepted, so a row that changes another
// member does not fail on the page count.
json story(std::string_view patch = "{}")
{
    const json page = {{"text", "Ngày xưa..."}, {"image_prompt", "An old scholar"}};
    return patched({{"title", "Số Pi"},
                    {"chu_de", "Lịch sử toán học"},
                    {"character_description", "An old scholar"},
                    {"pages", {page, page, page}}},
                   patch);
}

TEST(SuggestionValidators, StoryText)
{
    // The end of the chu_de message, which lists the accepted labels so that the answer can be
    // corrected from the message alone.
    const std::string labels = ", phải là 1 trong [\"Nhà toán học\", \"Lịch sử toán học\", \"Ứng "
                               "dụng thực tế\"]";
    // Makes a story with the given number of valid pages, so that only the count can decide the
    // result: 4 passes and 2 does not.
    const auto with_pages = [](std::size_t count) {
        json answer = story();
        answer["pages"] = json::array();
        for (std::size_t i = 0; i < count; ++i) {
            // Because "pages" is already an array, the braced pairs are appended as one object
            // with two members.
            answer["pages"].push_back({{"text", "t"}, {"image_prompt", "i"}});
        }
        return answer;
    };
    // A story is a single object with no existing names to compare, so list_case and check_cases
    // do not fit and the test has its own rows. An array holding a good story has no title member
    // and fails as untitled. The rows on page contents have three pages each to get past the
    // count; pages are numbered from 1 in the messages. The page "x" lacks both members and is
    // reported for "text", so that is checked before "image_prompt", and an earlier page is
    // reported before a later one.
    const struct {
        json answer;
        std::string want;
    } cases[] = {
        {story(), ""},
        {json::array({story()}), "Truyện thiếu tiêu đề"},
        {story(R"({"title": "  "})"), "Truyện thiếu tiêu đề"},
        // chu_de is trimmed here (unlike the topic ideas), then compared exactly.
        {story(R"({"chu_de": "  Nhà toán học "})"), ""},
        {story(R"({"chu_de": "nhà toán học"})"), "chu_de \"nhà toán học\" không hợp lệ" + labels},
        {story(R"({"chu_de": null})"), "chu_de \"\" không hợp lệ" + labels},
        {story(R"({"chu_de": 2})"), "chu_de \"\" không hợp lệ" + labels},
        {story(R"({"character_description": null})"), "Truyện thiếu \"character_description\""},
        {story(R"({"character_description": "   "})"), "Truyện thiếu \"character_description\""},
        {story(R"({"pages": {"text": "t"}})"), "Truyện thiếu \"pages\""},
        {story(R"({"pages": null})"), "Truyện thiếu \"pages\""},
        {with_pages(4), ""},
        {with_pages(2), "Truyện chỉ có 2 trang, cần ít nhất 3"},
        {story(R"({"pages": []})"), "Truyện chỉ có 0 trang, cần ít nhất 3"},
        {story(R"({"pages": [{"text": 1, "image_prompt": "i"}, {}, {}]})"),
         "Trang 1 thiếu \"text\""},
        {story(R"({"pages": ["x", {}, {}]})"), "Trang 1 thiếu \"text\""},
        {story(R"({"pages": [{"text": "t", "image_prompt": "i"}, {"text": "t"}, {}]})"),
         "Trang 2 thiếu \"image_prompt\""},
    };
    for (const auto& c : cases) {
        // The same comparison as in check_cases, but this validator takes the answer alone.
        const auto checked = validate_story_text(c.answer);
        EXPECT_EQ(checked ? "" : checked.error(), c.want) << c.answer.dump();
    }
}

// A passing card of kind "khai_niem" with a rect_area figure of 3 by 2. The fields that this
// figure does not use hold 0 or an empty array, as the prompt asks, and "dap_an" is empty because
// this kind needs no answer.
json card(std::string_view patch = "{}")
{
    return patched({{"title", "Chu vi"},
                    {"chu_de", "Hình phẳng"},
                    {"kind", "khai_niem"},
                    {"giai_thich", "Chu vi là tổng các cạnh."},
                    {"dap_an", ""},
                    {"figure_kind", "rect_area"},
                    {"width", 3},
                    {"height", 2},
                    {"unit", "cm"},
                    {"rows", 0},
                    {"from", 0},
                    {"to", 0},
                    {"jumps", json::array()}},
                   patch);
}

TEST(SuggestionValidators, TipsCards)
{
    // One message serves both sides: it does not say whether width or height was at fault, but it
    // ends with the figure kind, so rect_perimeter needs its own text below.
    const std::string bad_sides = "Thẻ \"Chu vi\" có width/height không hợp lệ cho rect_area";
    const std::string bad_rows = "Thẻ \"Chu vi\" có rows không hợp lệ cho grid_rows";
    const std::string no_jumps = "Thẻ \"Chu vi\" thiếu \"jumps\" cho number_line";
    // Which fields are checked depends on the kinds. "do_vui" needs an answer that is not blank,
    // while "khai_niem" may carry one or leave it empty. The rectangle figures need integer sides
    // from 1, and grid_rows needs at least 2 rows, so 1 fails there. For number_line only "jumps"
    // matters, as an array that is not empty: [\"x\"] passes with \"from\" and \"to\" unusable,
    // since neither the elements nor the ends are examined.
    const std::vector<list_case> cases = {
        {card(), {}, "Kết quả không phải mảng"},
        {json::array(), {}, "Danh sách gợi ý rỗng"},
        {{"Chu vi"}, {}, "Có thẻ thiếu tiêu đề"},
        {{7}, {}, "Có thẻ thiếu tiêu đề"},
        {one(card(R"({"title": " \u3000 "})")), {}, "Có thẻ thiếu tiêu đề"},
        {one(card(R"({"title": " Chu Vi  "})")),
         {"chu vi"},
         "Gợi ý \"Chu Vi\" trùng với thẻ đã có"},
        {one(card(R"({"title": "Chu Vi"})")), {" chu vi"}, ""},
        {{card(R"({"title": "Đố vui số"})"), card(R"({"title": "ĐỐ VUI SỐ"})")},
         {},
         "Gợi ý \"ĐỐ VUI SỐ\" bị lặp lại trong chính danh sách gợi ý"},
        {one(card(R"({"kind": null})")), {}, "Thẻ \"Chu vi\" có kind không hợp lệ: \"\""},
        {one(card(R"({"kind": "Do_vui"})")), {}, "Thẻ \"Chu vi\" có kind không hợp lệ: \"Do_vui\""},
        // A failing kind is reported before the explanation and the figure.
        {one(card(R"({"kind": "", "giai_thich": "", "figure_kind": "x"})")),
         {},
         "Thẻ \"Chu vi\" có kind không hợp lệ: \"\""},
        {one(card(R"({"dap_an": "Đáp án: 10"})")), {}, ""},
        {one(card(R"({"kind": "do_vui", "dap_an": "  "})")),
         {},
         "Thẻ đố vui \"Chu vi\" thiếu \"dap_an\""},
        {one(card(R"({"kind": "do_vui", "dap_an": "6 hình"})")), {}, ""},
        {one(card(R"({"giai_thich": null})")), {}, "Thẻ \"Chu vi\" thiếu \"giai_thich\""},
        {one(card(R"({"width": 1, "height": 1})")), {}, ""},
        {one(card(R"({"width": 3.0})")), {}, bad_sides},
        {one(card(R"({"width": "3"})")), {}, bad_sides},
        {one(card(R"({"width": 0})")), {}, bad_sides},
        {one(card(R"({"height": null})")), {}, bad_sides},
        {one(card(R"({"figure_kind": "rect_perimeter", "width": -1})")),
         {},
         "Thẻ \"Chu vi\" có width/height không hợp lệ cho rect_perimeter"},
        {one(card(R"({"figure_kind": "grid_rows", "rows": 2})")), {}, ""},
        {one(card(R"({"figure_kind": "grid_rows", "rows": 1})")), {}, bad_rows},
        {one(card(R"({"figure_kind": "grid_rows", "rows": null})")), {}, bad_rows},
        {one(card(R"({"figure_kind": "number_line"})")), {}, no_jumps},
        {one(card(R"({"figure_kind": "number_line", "jumps": {"a": 1}})")), {}, no_jumps},
        {one(card(R"({"figure_kind": "number_line", "jumps": ["x"], "from": "?", "to": null})")),
         {},
         ""},
        {one(card(R"({"figure_kind": "polygon_area"})")),
         {},
         "Thẻ \"Chu vi\" có figure_kind không hợp lệ: \"polygon_area\""},
        {one(card(R"({"figure_kind": null})")),
         {},
         "Thẻ \"Chu vi\" có figure_kind không hợp lệ: \"\""},
    };
    // The validator receives the lower-cased titles that check_cases makes from the second column,
    // so " chu vi" with its leading space does not block "Chu Vi".
    check_cases(cases, validate_meo_cards);
}

} // namespace
} // namespace quillamo::generation
