/*
 * Asks for a list of story ideas and checks what comes back. The prompt names the titles already
 * used, and the validator compares against existing keys through check_suggestion_list, so a
 * repeated title is caught even if the model ignores the prompt. check_topic then tests kind,
 * grade and gist, the members the schema requires beside the title.
 */
#include "generation/story_topics.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "generation/prompt_slots.hpp"
#include "generation/prompt_texts.hpp"
#include "generation/quoted_form.hpp"
#include "generation/suggestion_checks.hpp"

namespace quillamo::generation {

namespace {

// name_member makes the title the name that is trimmed, compared and quoted; the two texts with {}
// receive it in quoted form.
constexpr list_messages topic_list = {
    .name_member = "title",
    .empty_list = "Danh sách ý tưởng rỗng",
    .missing_name = "Có ý tưởng thiếu tiêu đề",
    .already_exists = "Ý tưởng {} trùng với bài đã có",
    .repeated = "Ý tưởng {} bị lặp lại trong chính danh sách gợi ý",
};

// Runs after the title has passed the list check, so `title` is not blank and is already quoted
// for the messages.
std::expected<void, std::string> check_topic(const json& idea, const std::string& title)
{
    const auto chu_de = text_member(idea, "chu_de");
    if (std::ranges::find(story_topic_labels, chu_de) == story_topic_labels.end()) {
        return std::unexpected(
            fmt::format("Ý tưởng {} có chu_de không hợp lệ: {}", title, quoted_form(chu_de)));
    }
    // Both ends count: 1 and 5 pass, 0 and 6 are refused, and so is 3.0, because it is not stored
    // as an integer.
    if (!integer_member_in(idea, "grade", 1, 5)) {
        return std::unexpected(fmt::format("Ý tưởng {} có grade không hợp lệ", title));
    }
    if (trimmed_text_member(idea, "gist").empty()) {
        return std::unexpected(fmt::format("Ý tưởng {} thiếu \"gist\"", title));
    }
    return {};
}

} // namespace

std::string build_story_topics_prompt(std::uint32_t count, std::optional<std::uint8_t> grade,
                                      std::span<const std::string> existing_titles)
{
    const std::string count_text = std::to_string(count);
    // For grade 3 the line reads "TẤT CẢ ý tưởng đều dành cho Lớp 3."; fmt prints a uint8_t as a
    // number, not as a character.
    const std::string grade_line =
        grade ? fmt::format("TẤT CẢ ý tưởng đều dành cho Lớp {}.", *grade)
              : "Chọn lớp phù hợp (1-5) cho TỪNG ý tưởng, đa dạng nhiều lớp khác nhau.";
    const std::string titles = name_list_text(existing_titles, "(chưa có bài nào)");
    const std::array slots = {prompt_slot{"@COUNT@", count_text},
                              prompt_slot{"@GRADE_LINE@", grade_line},
                              prompt_slot{"@EXISTING_TITLES@", titles}};
    return fill_slots(story_topics_prompt_template(), slots);
}

nlohmann::json build_story_topics_response_schema()
{
    const json idea = {
        {"type", "OBJECT"},
        {"properties",
         {{"title", {{"type", "STRING"}}},
          {"chu_de", {{"type", "STRING"}, {"enum", story_topic_labels}}},
          {"grade", {{"type", "INTEGER"}}},
          {"gist", {{"type", "STRING"}}}}},
        {"required", json::array({"title", "chu_de", "grade", "gist"})},
    };
    return {{"type", "ARRAY"}, {"items", idea}};
}

std::expected<void, std::string> validate_story_topics(const nlohmann::json& value,
                                                       std::span<const std::string> existing_keys)
{
    // Only the answer's titles are lowered here, so existing_keys must come in as comparison_keys
    // makes them.
    return check_suggestion_list(value, existing_keys, topic_list, check_topic);
}

json_suggestion story_topics_suggestion(std::uint32_t count, std::uint8_t grade,
                                        std::span<const std::string> existing_titles)
{
    return {
        .label = [count] { return fmt::format("Gợi ý {} ý tưởng câu chuyện toán học", count); },
        .prompt =
            [count, grade, existing_titles] {
                // 0 has to become nullopt: an optional holding 0 counts as set and would ask for
                // "Lớp 0".
                return build_story_topics_prompt(
                    count, grade == 0 ? std::nullopt : std::optional<std::uint8_t>(grade),
                    existing_titles);
            },
        .response_schema = build_story_topics_response_schema,
        .parse_error = "JSON ý tưởng không hợp lệ",
        .validate = validate_story_topics,
        .existing_names = existing_titles,
    };
}

} // namespace quillamo::generation
