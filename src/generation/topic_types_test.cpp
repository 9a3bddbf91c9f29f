/*
 * Checks the table reader from three sides: the embedded text must read, a small handwritten table
 * must give exact ranges and joined lists, and faulty texts must be refused with the exact place
 * and reason. The first check matters because embedded_topic_types() answers a failed read with an
 * empty table and no message.
 */
#include "generation/topic_types.hpp"

#include <gtest/gtest.h>

#include "generation/prompt_texts.hpp"

namespace quillamo::generation {
namespace {

TEST(TopicTypes, EmbeddedTableReads)
{
    const auto table = read_topic_types(topic_types_text());
    ASSERT_TRUE(table) << table.error();
    EXPECT_EQ(table->size(), 2U);
    // The same address twice shows that the table is built once and shared.
    EXPECT_EQ(&embedded_topic_types(), &embedded_topic_types());
    // at(4) throws on an empty table, so a failed embedded read cannot pass here.
    EXPECT_EQ(embedded_topic_types().at(4).rows.size(), table->at(4).rows.size());
}

TEST(TopicTypes, RangesAndSharedLists)
{
    // The three rows cover a single number with a closed range, an open range with a shared list,
    // and a row without any range.
    const auto table = read_topic_types(R"({
        "shared_lists": {"review": ["goc", "tim_x"]},
        "grades": {"4": {"base": ["tap_count"], "rows": [
            {"topic": 7, "lesson": [2, 3], "types": ["tia_so"]},
            {"topic": [8, null], "types": "review"},
            {"types": ["bieu_thuc"]}]}}})");
    ASSERT_TRUE(table) << table.error();
    const auto& grade = table->at(4);
    EXPECT_EQ(grade.base, "tap_count");
    ASSERT_EQ(grade.rows.size(), 3U);
    const auto& first = grade.rows[0];
    EXPECT_EQ(std::tuple(first.first_topic, first.last_topic, first.first_lesson, first.last_lesson,
                         first.types),
              std::tuple(7U, 7U, 2U, 3U, std::string("tia_so")));
    EXPECT_EQ(grade.rows[1].types, "goc, tim_x");
    // [8, null] ends at the largest value, the same one an absent range ends at.
    EXPECT_EQ(grade.rows[1].last_topic, std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(grade.rows[2].first_topic, 0U);
    EXPECT_EQ(grade.rows[2].last_lesson, std::numeric_limits<std::uint32_t>::max());
}

TEST(TopicTypes, FaultsNameTheirPlace)
{
    // Each text holds one fault, and the whole message is compared, place included.
    const std::pair<const char*, const char*> cases[] = {
        {"[1]", "/: expected an object"},
        {R"({"grades": {"4": {"rows": []}}})", "/grades/4: \"base\" is missing"},
        {R"({"grades": {"x": {"base": ["a"], "rows": []}}})", "/grades/x: a grade is a number"},
        {R"({"grades": {"4": {"base": ["a"], "rows": [{"topic": 1, "types": "nope"}]}}})",
         "/grades/4/rows/0/types: no shared list \"nope\""},
        {R"({"grades": {"4": {"base": ["a"], "rows": [{"topics": 1, "types": ["b"]}]}}})",
         "/grades/4/rows/0: unknown key \"topics\""},
        {R"({"grades": {"4": {"base": ["a"], "rows": [{"lesson": [3, 2], "types": ["b"]}]}}})",
         "/grades/4/rows/0/lesson: the range ends before it starts"},
        {R"({"grades": {"4": {"base": ["a"], "rows": [{"topic": -1, "types": ["b"]}]}}})",
         "/grades/4/rows/0/topic: expected a whole number, got -1"},
        {R"({"grades": {"4": {"base": [], "rows": []}}})",
         "/grades/4/base: expected a list of item types"},
    };
    for (const auto& [text, message] : cases) {
        const auto table = read_topic_types(text);
        ASSERT_FALSE(table) << text;
        EXPECT_EQ(table.error(), message) << text;
    }
    // The wording here comes from the JSON parser, so only the refusal is checked.
    EXPECT_FALSE(read_topic_types("{"));
}

} // namespace
} // namespace quillamo::generation
