/*
 * Asks for one story in pages and checks the answer. The schema tells the model which members to
 * give, and validate_story_text tests the same members again, with the topic labels taken from one
 * array in both places. Validation stops at the first failure, so the order of the checks decides
 * which message the caller sees.
 */
#include "generation/story_text.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "generation/prompt_slots.hpp"
#include "generation/prompt_texts.hpp"
#include "generation/quoted_form.hpp"
#include "generation/story_topics.hpp"
#include "generation/suggestion_checks.hpp"

namespace quillamo::generation {

namespace {

// ["Nhà toán học", "Lịch sử toán học", "Ứng dụng thực tế"]
std::string label_list()
{
    std::string out = "[";
    for (const auto label : story_topic_labels) {
        // Size 1 means only the opening bracket is there, so the first label gets no comma.
        out += (out.size() > 1 ? ", " : "") + quoted_form(label);
    }
    return out + "]";
}

} // namespace

std::string build_story_text_prompt(std::uint8_t grade, std::string_view topic_hint,
                                    std::uint32_t page_count)
{
    const std::string grade_text = std::to_string(grade);
    // White space alone counts as no hint. Any other hint goes in untrimmed, so "Pi" gives "Chủ đề
    // mong muốn: Pi."
    const std::string hint_line = trim_unicode_whitespace(topic_hint).empty()
                                      ? "Tự chọn 1 chủ đề phù hợp trình độ lớp này."
                                      : fmt::format("Chủ đề mong muốn: {}.", topic_hint);
    const std::string pages_text = std::to_string(page_count);
    // These are views of the three strings above, which must outlive the fill_slots call.
    const std::array slots = {prompt_slot{"@GRADE@", grade_text},
                              prompt_slot{"@HINT_LINE@", hint_line},
                              prompt_slot{"@PAGE_COUNT@", pages_text}};
    return fill_slots(story_text_prompt_template(), slots);
}

nlohmann::json build_story_text_response_schema()
{
    const json page = {
        {"type", "OBJECT"},
        {"properties", {{"text", {{"type", "STRING"}}}, {"image_prompt", {{"type", "STRING"}}}}},
        {"required", json::array({"text", "image_prompt"})},
    };
    return {
        {"type", "OBJECT"},
        {"properties",
         {{"title", {{"type", "STRING"}}},
          {"chu_de", {{"type", "STRING"}, {"enum", story_topic_labels}}},
          {"character_description", {{"type", "STRING"}}},
          {"pages", {{"type", "ARRAY"}, {"items", page}}}}},
        {"required", json::array({"title", "chu_de", "character_description", "pages"})},
    };
}

std::expected<void, std::string> validate_story_text(const nlohmann::json& value)
{
    if (trimmed_text_member(value, "title").empty()) {
        return std::unexpected(std::string("Truyện thiếu tiêu đề"));
    }
    // Trimmed before the comparison, so white space around a label does not refuse it; the label
    // itself must match byte for byte.
    const auto chu_de = trimmed_text_member(value, "chu_de");
    if (std::ranges::find(story_topic_labels, chu_de) == story_topic_labels.end()) {
        return std::unexpected(fmt::format("chu_de {} không hợp lệ, phải là 1 trong {}",
                                           quoted_form(chu_de), label_list()));
    }
    if (trimmed_text_member(value, "character_description").empty()) {
        return std::unexpected(std::string("Truyện thiếu \"character_description\""));
    }
    // A missing member reads as null, so it fails is_array() and gets the same message as a
    // "pages" of the wrong type.
    const json& pages = member_or_null(value, "pages");
    if (!pages.is_array()) {
        return std::unexpected(std::string("Truyện thiếu \"pages\""));
    }
    // The minimum is fixed and does not depend on the page_count put in the prompt: 3 pages pass,
    // and 2 give "Truyện chỉ có 2 trang, cần ít nhất 3".
    if (pages.size() < 3) {
        return std::unexpected(fmt::format("Truyện chỉ có {} trang, cần ít nhất 3", pages.size()));
    }
    std::size_t number = 0;
    for (const auto& page : pages) {
        // Raised before the checks so that messages number pages from 1: an empty text in pages[1]
        // is reported for "Trang 2".
        ++number;
        if (trimmed_text_member(page, "text").empty()) {
            return std::unexpected(fmt::format("Trang {} thiếu \"text\"", number));
        }
        if (trimmed_text_member(page, "image_prompt").empty()) {
            return std::unexpected(fmt::format("Trang {} thiếu \"image_prompt\"", number));
        }
    }
    return {};
}

json_suggestion story_text_suggestion(std::uint8_t grade, std::string_view topic_hint,
                                      std::uint32_t page_count)
{
    // A single story has no earlier names to be compared with, so existing_names is empty and the
    // validator ignores its second argument. The prompt lambda keeps only a view of topic_hint.
    return {
        .label = [grade] { return fmt::format("Viết câu chuyện toán học Lớp {}", grade); },
        .prompt = [grade, topic_hint,
                   page_count] { return build_story_text_prompt(grade, topic_hint, page_count); },
        .response_schema = build_story_text_response_schema,
        .parse_error = "JSON truyện không hợp lệ",
        .validate = [](const nlohmann::json& value,
                       std::span<const std::string>) { return validate_story_text(value); },
        .existing_names = {},
    };
}

} // namespace quillamo::generation
