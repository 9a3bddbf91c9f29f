/*
 * Pins the lesson prompt from several sides: the allowed-type line for given ids, the input block,
 * the wording and layout of the rules, and the whole text per grade. Many tests go through
 * prompt_for, which fixes title and objectives so that only the id varies, and then cut out the
 * part they need with type_list or rules_without_type_line. Others hold the listed types against
 * the item types and the response schema. Manifests and golden prompts are read from the testdata
 * folder and passed over for a grade that has none, so those tests also assert that something was
 * checked.
 */
#include "generation/lesson_prompt.hpp"

#include "base/file_io.hpp"
#include "generation/lesson_types.hpp"
#include "generation/prompt_texts.hpp"
#include "generation/testing/prompt_checks.hpp"
#include "lessons/item_contract.hpp"
#include "lessons/lesson_schema.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

namespace quillamo::generation {
namespace {

using nlohmann::json;
using testing::manifest_faults;
using testing::read_json;
using testing::structure_faults;
using testing::testdata_dir;

const std::vector<std::string> some_objectives = {"Đếm đến 10", "Đọc, viết số"};

std::string prompt_for(std::string_view id)
{
    return build_lesson_prompt(id, "Bài mẫu", some_objectives, std::nullopt);
}

// The prompt without its input block.
std::string_view rules_part(std::string_view prompt)
{
    return prompt.substr(0, prompt.find("\n\nĐẦU VÀO:\n"));
}

// The list on the prompt's type line.
std::string type_list(std::string_view prompt)
{
    const auto start = prompt.find(lessons::allowed_types_marker);
    if (start == std::string_view::npos) {
        return "<no type line>";
    }
    // The list starts one character after the marker and ends before the next full stop, so no
    // type name may contain one.
    const auto from = start + lessons::allowed_types_marker.size() + 1;
    return std::string(prompt.substr(from, prompt.find('.', from) - from));
}

TEST(lesson_number_pair, ReadsOptionalPlusAndDigitsOnly)
{
    // 4294967295 is the largest 32-bit value and still reads; one more overflows and gives 0.
    // Blanks, a minus, a second plus or trailing text also give 0, so a caller cannot tell an
    // unreadable number from a zero.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"7", 7},          {"07", 7},  {"+7", 7},          {"4294967295", 4294967295u},
        {"4294967296", 0}, {"", 0},    {"+", 0},           {"-", 0},
        {"-7", 0},         {"7 ", 0},  {" 7", 0},          {"x", 0},
        {"3.1", 0},        {"++7", 0}, {"99999999999", 0},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(read_u32_or_zero(text), value) << text;
    }
}

TEST(LessonPrompt, TypeLineFollowsGradeTopicAndLesson)
{
    const std::string base4 = "tap_count, tap_bigger, tap_smaller, choose_sign, drag_number, "
                              "drag_group, match_pairs, tap_text";
    // Names are joined without removing repeats: base5 already ends in tim_x, yet g5-7.2 adds it
    // again, so its expected line holds it twice. Tests that compare types therefore collect them
    // in sets.
    const std::string base5 = base4 + ", tia_so, bieu_thuc, tim_x";
    const std::string review_a =
        "bar_model, bieu_thuc, bieu_thuc_chu, goc, tap_goc, quan_he_duong_thang, "
        "suy_luan_duong_thang, so_sanh_hinh, tap_shape, ghep_hinh, tia_so, tim_x, da_giac_canh, "
        "hinh_luoi, doc_can, doc_binh_dong, nhiet_ke, so_do_diem, duong_tron_nhan, xem_gio, "
        "so_sanh_can";
    const std::string review_b =
        review_a + ", bieu_do_tranh, phan_so, bien_doi_phan_so, phep_tinh_phan_so, tien_viet_nam";
    const std::string lines_7_3 = base4 +
                                  ", goc, tap_goc, quan_he_duong_thang, "
                                  "suy_luan_duong_thang, so_sanh_hinh, tap_shape, ghep_hinh";
    const std::string grade1 = "tap_count, tap_bigger, tap_smaller, choose_sign, drag_number, "
                               "drag_group, match_pairs, tap_shape, ghep_hinh, xem_gio, tap_text, "
                               "so_sanh_do_dai, do_do_dai";
    // g4-7, g4-7.9 and g4-7.3.1 get the long list review_a instead of the list of a single lesson.
    // Topic 0, an unreadable topic and an overflowing one such as 99999999999 get review_b. A plus
    // sign or leading zeros change nothing, so g4-07.03 equals g4-7.3. Ids that do not begin with
    // exactly g2- to g5-, such as G4-7.3 or g2 without its dash, fall to the list of grade 1.
    const std::pair<const char*, std::string> cases[] = {
        {"g4-7.3", lines_7_3},
        {"g4-7", base4 + ", " + review_a},
        {"g4-7.9", base4 + ", " + review_a},
        {"g4-13.9", base4 + ", " + review_b},
        {"g4-0.1", base4 + ", " + review_b},
        {"g4-14.1", base4 + ", " + review_b},
        {"g4-x.1", base4 + ", " + review_b},
        {"g4-+7.3", lines_7_3},
        {"g4-07.03", lines_7_3},
        {"g4-7.3.1", base4 + ", " + review_a},
        {"g4-99999999999.3", base4 + ", " + review_b},
        {"g5-7.2", base5 + ", tim_x"},
        {"g5-10.1", base5 + ", tap_text"},
        {"g5-8.1", base5 + ", dem_khoi_don_vi"},
        {"g5-8.2", base5 + ", tim_x"},
        {"G4-7.3", grade1},
        {"g6-1.1", grade1},
        {"g2", grade1},
        {"", grade1},
    };
    for (const auto& [id, list] : cases) {
        EXPECT_EQ(type_list(prompt_for(id)), list) << id;
    }
    EXPECT_EQ(allowed_type_list(5, {0, 0}),
              base5 + ", " + review_b + ", so_thap_phan, phep_tinh_thap_phan, dien_tich_hinh");
}

// An id of every grade 1 to 3 and every topic and lesson number the grade 4
// and 5 table can name (and some beyond it).
std::vector<std::string> ids_of_every_type_list()
{
    // One id is enough for each of grades 1 to 3, whose list does not depend on the numbers.
    // Grades 4 and 5 add 15 topics times 9 lessons each, 273 ids in all.
    std::vector<std::string> ids = {"g1-1.1", "g2-1.1", "g3-1.1"};
    for (const int grade : {4, 5}) {
        for (int topic = 0; topic <= 14; ++topic) {
            for (int lesson = 0; lesson <= 8; ++lesson) {
                ids.push_back("g" + std::to_string(grade) + "-" + std::to_string(topic) + "." +
                              std::to_string(lesson));
            }
        }
    }
    return ids;
}

// The names of a prompt's allowed-type line.
std::vector<std::string> listed_types(std::string_view prompt)
{
    std::vector<std::string> names;
    const std::string list = type_list(prompt);
    // For the last name find returns npos, which min turns into the end of the list; start then
    // passes the end and stops the loop. For "a, b" comma is 1 and then 4, giving "a" and "b", and
    // start ends at 6. An empty list gives one empty name.
    for (std::size_t start = 0; start <= list.size();) {
        const auto comma = std::min(list.find(", ", start), list.size());
        names.push_back(list.substr(start, comma - start));
        start = comma + 2;
    }
    return names;
}

// Every list any id can produce names item types only, and the response
// schema reduced by the prompt keeps exactly the forms of those types.
TEST(LessonPrompt, EveryListedTypeIsAnItemTypeWithASchemaForm)
{
    for (const auto& id : ids_of_every_type_list()) {
        const std::string prompt = prompt_for(id);
        std::set<std::string> forms;
        for (const auto& name : listed_types(prompt)) {
            EXPECT_TRUE(lessons::item_type_from_name(name)) << id << ": " << name;
            // tap_smaller is counted under tap_bigger, because the two share a form and tap_bigger
            // is the first name in that form's enum.
            forms.insert(name == "tap_smaller" ? "tap_bigger" : name);
        }
        const auto schema = lessons::build_lesson_response_schema(prompt);
        ASSERT_TRUE(schema);
        std::set<std::string> kept;
        for (const auto& form : schema->at(
                 json::json_pointer("/properties/cac_buoc/items/properties/items/items/anyOf"))) {
            kept.insert(form["properties"]["type"]["enum"][0].get<std::string>());
        }
        // Equality works both ways: a form missing for a listed type fails, and so does a form
        // kept for an unlisted one.
        EXPECT_EQ(kept, forms) << id;
    }
}

// A type no grade may use is never generated: a new type needs its grades.
TEST(LessonPrompt, EveryItemTypeIsOfferedToSomeGrade)
{
    std::set<std::string> offered;
    for (const auto& id : ids_of_every_type_list()) {
        for (auto& name : listed_types(prompt_for(id))) {
            offered.insert(std::move(name));
        }
    }
    for (const std::string_view name : lessons::item_type_names) {
        EXPECT_TRUE(offered.contains(std::string(name)))
            << name << " is in no grade's list: add it to src/generation/prompts/gradeN.txt "
            << "(grades 1 to 3) or src/generation/prompts/topic_types.json (grades 4 and 5)";
    }
}

TEST(LessonPrompt, EveryGradeKeepsTheSharedStructure)
{
    const std::pair<const char*, int> ids[] = {{"g1-1.1", 1}, {"g2-5.1", 2}, {"g3-9.9", 3},
                                               {"g4-7.3", 4}, {"g5-7.2", 5}, {"x", 1}};
    for (const auto& [id, grade] : ids) {
        const std::string prompt = prompt_for(id);
        EXPECT_EQ(lesson_grade(id), grade) << id;
        EXPECT_EQ(structure_faults(prompt, grade, type_list(prompt)), std::vector<std::string>{})
            << id;
        EXPECT_TRUE(testing::split_prompt(prompt)) << id;
    }
    // Grade 3 keeps grade 2's list as its start and only appends, so a type added to grade 2's
    // line must be added to grade 3's as well.
    EXPECT_EQ(type_list(prompt_for("g3-9.9")),
              type_list(prompt_for("g2-5.1")) +
                  ", phan_so, so_do_diem, duong_tron_nhan, goc, nhiet_ke, bieu_thuc, hinh_luoi, "
                  "da_giac_canh, tien_viet_nam");
}

TEST(LessonPrompt, LabelPairsAreTheTwentySevenLines)
{
    const std::string_view pairs = bar_model_label_pairs();
    EXPECT_EQ(pairs.size(), 1666u);
    EXPECT_EQ(testing::count_of(pairs, "\n"), 26u);
    EXPECT_TRUE(pairs.starts_with("- bo_va_con: \"Tuổi bố\" / \"Tuổi con\"\n"));
    EXPECT_EQ(testing::count_of(common_lesson_rules(), "\n"), 7u);
}

TEST(LessonPrompt, InputBlockRepeatsTheLessonInQuotedForms)
{
    struct test_case {
        std::vector<std::string> objectives;
        std::optional<std::string_view> prerequisite;
        const char* block;
    };
    const test_case cases[] = {
        {{}, std::nullopt, "- muc_tieu: []\n- bai_tien_quyet: None"},
        {some_objectives, "g1-1.2",
         "- muc_tieu: [\"Đếm đến 10\", \"Đọc, viết số\"]\n- bai_tien_quyet: Some(\"g1-1.2\")"},
        {{"Số \"lớn\"\nhơn", "a\\b\tc"},
         std::nullopt,
         R"(- muc_tieu: ["Số \"lớn\"\nhơn", "a\\b\tc"])"
         "\n- bai_tien_quyet: None"},
        {{"Đe\u0301m", "10\u00a0000"},
         "g1-\u00a01",
         R"(- muc_tieu: ["Đe\u{301}m", "10\u{a0}000"])"
         "\n"
         R"(- bai_tien_quyet: Some("g1-\u{a0}1"))"},
    };
    for (const auto& c : cases) {
        const std::string prompt =
            build_lesson_prompt("g2-1.1", "Phép cộng", c.objectives, c.prerequisite);
        const std::string expected = "\n\nĐẦU VÀO:\n- lesson_id: g2-1.1\n- ten_bai: Phép cộng\n" +
                                     std::string(c.block) +
                                     "\n\nXUẤT: chỉ JSON hợp lệ đúng schema.";
        EXPECT_TRUE(prompt.ends_with(expected)) << prompt.substr(prompt.rfind("ĐẦU VÀO:"));
    }
}

TEST(LessonPrompt, ValuesHoldingSlotTokensStayLiteral)
{
    const std::vector<std::string> objectives = {"@TEN_BAI@"};
    // Every value holds another slot's token, so a filler that replaced slots one after another
    // over the growing text would expand them. The id still begins with g4- and so picks grade 4.
    const std::string prompt = build_lesson_prompt(
        "g4-@ALLOWED_TYPES@", "@LESSON_ID@ @COMMON_LESSON_RULES@", objectives, "@MUC_TIEU@");
    EXPECT_TRUE(prompt.ends_with("- lesson_id: g4-@ALLOWED_TYPES@\n"
                                 "- ten_bai: @LESSON_ID@ @COMMON_LESSON_RULES@\n"
                                 "- muc_tieu: [\"@TEN_BAI@\"]\n"
                                 "- bai_tien_quyet: Some(\"@MUC_TIEU@\")\n\n"
                                 "XUẤT: chỉ JSON hợp lệ đúng schema."));
    EXPECT_EQ(testing::count_of(prompt, common_lesson_rules()), 1u);
}

// Each manifest_grade<N>.json in testdata is checked against the prompt of
// a lesson of grade N; the shared rules have their own manifest.
TEST(LessonPrompt, RulesCarryTheirQuotedPiecesInOrder)
{
    const std::filesystem::path data = testdata_dir();
    const auto common = read_json(data / "manifest_common_lesson_rules.json");
    // The shared rules are wrapped as a small prompt, with a one-letter role line, the opening
    // lines and the input heading, because manifest_faults is given whole prompts elsewhere.
    const std::string rules = "x\n" + std::string(testing::opening_lines) + "\n" +
                              std::string(common_lesson_rules()) + "\n\n" +
                              std::string(testing::input_heading);
    EXPECT_EQ(manifest_faults(rules, common), std::vector<std::string>{});
    std::set<int> checked;
    for (int grade = 1; grade <= 5; ++grade) {
        const auto path = data / ("manifest_grade" + std::to_string(grade) + ".json");
        if (std::filesystem::exists(path)) {
            const std::string id = "g" + std::to_string(grade) + "-1.1";
            EXPECT_EQ(manifest_faults(prompt_for(id), read_json(path)), std::vector<std::string>{})
                << path;
            checked.insert(grade);
        }
    }
    EXPECT_TRUE(checked.contains(1));
}

// A golden prompt per grade: golden_prompt_grade<N>.json holds a lesson as
// `quillamo-lesson prompt` takes it, the .txt beside it that prompt's exact
// bytes. After a reviewed template edit, remake the .txt with
//   build/quillamo-lesson prompt - < golden_prompt_gradeN.json > golden_prompt_gradeN.txt
TEST(LessonPrompt, GoldenPromptsAreUnchanged)
{
    std::set<int> checked;
    for (int grade = 1; grade <= 5; ++grade) {
        const auto stem = testdata_dir() / ("golden_prompt_grade" + std::to_string(grade));
        if (!std::filesystem::exists(stem.string() + ".json")) {
            continue;
        }
        const auto lesson = read_json(stem.string() + ".json");
        // A copy that outlives the call below: the optional string_view points into the string it
        // holds.
        const auto prerequisite = lesson.at("baiTienQuyet");
        const std::string prompt = build_lesson_prompt(
            lesson.at("lessonId").get<std::string>(), lesson.at("tenBai").get<std::string>(),
            lesson.at("mucTieu").get<std::vector<std::string>>(),
            prerequisite.is_null()
                ? std::nullopt
                : std::optional<std::string_view>(prerequisite.get_ref<const std::string&>()));
        // A lesson without its .txt is compared with "<absent>" and so fails as a difference
        // instead of being skipped.
        const std::string golden = quillamo::read_file(stem.string() + ".txt").value_or("<absent>");
        if (prompt != golden) {
            const auto want = testing::split_lines(golden);
            const auto got = testing::split_lines(prompt);
            // Finds the first line where the two differ. When one text runs out first, the loop
            // stops there and "<end>" is shown for it; the number shown counts from 1.
            std::size_t line = 0;
            while (line < want.size() && line < got.size() && want[line] == got[line]) {
                ++line;
            }
            ADD_FAILURE() << stem.filename() << ": first difference at line " << line + 1
                          << "\n golden: " << (line < want.size() ? want[line] : "<end>")
                          << "\n prompt: " << (line < got.size() ? got[line] : "<end>");
        }
        checked.insert(grade);
    }
    EXPECT_FALSE(checked.empty());
}

// The prompt without its input block and without the line holding the type
// list.
std::string rules_without_type_line(std::string_view prompt)
{
    std::string rules(rules_part(prompt));
    const auto marker = rules.find(lessons::allowed_types_marker);
    // Cuts from the line break before the type line up to the one after it, which stays, so the
    // neighbours remain separate lines: "a\nTYPES x\nb" becomes "a\nb". The marker must be present
    // and a line must follow it.
    const auto start = rules.rfind('\n', marker);
    return rules.erase(start, rules.find('\n', marker) - start);
}

// Grades 2 and 3 read nothing of the id but its grade; grades 4 and 5 read
// the topic and lesson numbers for the type line only.
TEST(LessonPrompt, LessonsOfAGradeDifferOnlyInTypeLineAndInputBlock)
{
    // Each pair of grade 4 or 5 must have two different type lists, since the loop demands a
    // difference there; in grades 2 and 3 it demands equality.
    const std::pair<const char*, const char*> ids[] = {
        {"g2-5.1", "g2-9.9"}, {"g3-1.1", "g3-13.2"}, {"g4-2.2", "g4-10.5"},
        {"g4-7", "g4-13.9"},  {"g5-7.5", "g5-11.3"}, {"g5-2.1", "g5-12.9"},
    };
    for (const auto& [first, second] : ids) {
        const std::string a = prompt_for(first);
        const std::string b = prompt_for(second);
        EXPECT_EQ(rules_without_type_line(a), rules_without_type_line(b)) << first << " " << second;
        EXPECT_EQ(type_list(a) == type_list(b), lesson_grade(first) <= 3) << first << " " << second;
        EXPECT_NE(a, b);
    }
}

// In grades 2 to 4 the label pairs stand right after the bar_model sentence
// that introduces them, and the placeholder rule follows as a rule line;
// grade 5 has no bar_model rule.
TEST(LessonPrompt, LabelPairsSitInsideTheBarModelRule)
{
    const std::string block = "\n" + std::string(bar_model_label_pairs()) + "\n";
    for (const char* id : {"g2-1.1", "g3-1.1", "g4-1.1"}) {
        const std::string prompt = prompt_for(id);
        const auto at = prompt.find(block);
        ASSERT_NE(at, std::string::npos) << id;
        // The search starts one byte before the block, because the pairs begin with "- "
        // themselves and the block's own first line break would match. The result is the dash that
        // opens the rule leading up to the pairs.
        const auto rule_start = prompt.rfind("\n- ", at - 1) + 1;
        const std::string_view before(prompt.data() + rule_start, at - rule_start);
        EXPECT_TRUE(before.starts_with("- bar_model (") && before.ends_with(":")) << before;
        EXPECT_TRUE(prompt.substr(at + block.size())
                        .starts_with("- Với nhãn bar_model: thay \"<tên A>\"/\"<tên B>\""))
            << id;
    }
    EXPECT_EQ(prompt_for("g5-6.9").find("\n- bar_model"), std::string::npos);
}

// Grades 4 and 5 wrap their own rules at 100 columns with a two-space indent;
// only the type line, the shared blocks and a line holding a JSON example may
// be longer, and no JSON example is split.
TEST(LessonPrompt, GradesFourAndFiveWrapAtAHundredColumns)
{
    // Counts characters, not bytes, by leaving out UTF-8 continuation bytes, those of the form
    // 10xxxxxx: "Đếm" has six bytes and counts 3. A combining accent would count as a column of
    // its own.
    const auto columns = [](std::string_view line) {
        return std::ranges::count_if(line, [](char c) { return (c & 0xC0) != 0x80; });
    };
    for (const char* id : {"g4-1.1", "g5-1.1"}) {
        std::string rules = rules_without_type_line(prompt_for(id));
        for (const auto block : {common_lesson_rules(), bar_model_label_pairs()}) {
            if (const auto at = rules.find(block); at != std::string::npos) {
                // The extra byte removes the line break after the block, so no empty line is left.
                // Grade 5 has no bar_model rule, so a block may be absent.
                rules.erase(at, block.size() + 1);
            }
        }
        const auto lines = testing::split_lines(rules);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const auto line = lines[i];
            EXPECT_TRUE(!line.starts_with(" ") ||
                        (line.starts_with("  ") && line.size() > 2 && line[2] != ' '))
                << id << ": " << line;
            EXPECT_TRUE(columns(line) <= 100 || line.find("{\"") != std::string_view::npos)
                << id << ": " << line;
            // A JSON example broken over two lines would leave an opening brace without its
            // partner on the first of them.
            EXPECT_EQ(std::ranges::count(line, '{'), std::ranges::count(line, '}'))
                << id << ": " << line;
        }
    }
}

TEST(LessonPrompt, ManifestCheckNamesTheFault)
{
    const json manifest = json::parse(R"({"entries": [
        {"entry": 1, "lines": 0, "place": "role", "slots": [], "pieces": ["Vai trò"]},
        {"entry": 2, "lines": 1, "slots": [], "pieces": ["Quan sát cân"]},
        {"entry": 3, "lines": 1, "slots": [], "pieces": ["<vế 1> … <vế 2>"]}]})");
    const std::string head = "Vai trò.\n" + std::string(testing::opening_lines) + "\n";
    const std::string tail = "\n\nĐẦU VÀO:\n- lesson_id: x";
    // The piece of entry 2 is found although a line break and an indent split it, so wrapping a
    // rule does not count as a change.
    EXPECT_EQ(manifest_faults(head + "- Quan sát\n  cân\n- \"<vế 1> … <vế 2>\"" + tail, manifest),
              std::vector<std::string>{});
    EXPECT_EQ(manifest_faults(head + "- Quan sát cân\n- \"<vế 1> ... <vế 2>\"" + tail, manifest),
              std::vector<std::string>{"entry 3: missing \"<vế 1> … <vế 2>\""});
    // Both pieces are present but swapped; the entries must come in manifest order, so both are
    // reported.
    EXPECT_EQ(manifest_faults(head + "- \"<vế 1> … <vế 2>\"\n- Quan sát cân" + tail, manifest),
              (std::vector<std::string>{"entry 2: missing \"Quan sát cân\"",
                                        "entry 3: missing \"<vế 1> … <vế 2>\""}));
    // Entries 2 and 3 claim one line each, 1 + 1 = 2, so the added third rule line is reported
    // even though no piece is missing.
    EXPECT_EQ(manifest_faults(head + "- Quan sát cân\n- <vế 1> … <vế 2>\n- thừa" + tail, manifest),
              std::vector<std::string>{"the entries cover 2 rule lines, the prompt has 3"});
}

} // namespace
} // namespace quillamo::generation
