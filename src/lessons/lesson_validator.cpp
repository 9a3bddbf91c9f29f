/*
 * Walks a lesson's steps in order, checks the content of explore steps and replaces the items of
 * all other steps with their normalized form. The first problem ends the walk, and its message is
 * passed up unchanged in place of the lesson. The lesson is owned by value and edited in place, so
 * a caller never sees one that is half normalized.
 */
#include "lessons/lesson_validator.hpp"

#include "lessons/items/item_rule.hpp"
#include "lessons/items/message_forms.hpp"
#include "lessons/items/normalize_item.hpp"
#include "lessons/items/readers.hpp"
#include "lessons/lesson.hpp"

#include <array>
#include <string_view>

namespace quillamo::lessons {

namespace {

constexpr std::string_view no_steps = "cac_buoc thiếu hoặc không phải mảng";
constexpr std::string_view no_step_kind = "bước thiếu field loai";
constexpr std::string_view no_explore_content =
    R"m(bước kham_pha thiếu "noi_dung" (LLM chỉ tóm tắt, không sinh nội dung thật))m";
constexpr std::string_view blank_explore_member =
    R"m(bước kham_pha thiếu hoặc rỗng "noi_dung.{}")m";
constexpr std::string_view visual_looks_like_name =
    R"m(bước kham_pha có "noi_dung.visual" ({}) trông giống tên file/định danh (không có khoảng trắng) chứ không phải câu mô tả cảnh bằng tiếng Việt tự nhiên dùng để sinh ảnh AI)m";
constexpr std::string_view no_items =
    R"m(bước "{}" thiếu "items" (LLM chỉ tóm tắt "so_cau", không sinh câu hỏi thật))m";
constexpr std::string_view empty_items = R"m(bước "{}" có "items" rỗng)m";

// The order decides which member is reported when several are blank.
constexpr std::array<std::string_view, 3> explore_members = {"audio", "visual", "giai_thich"};

// A description this long without a space is a file name or an identifier.
constexpr std::size_t min_bytes_of_name_like_visual = 9;

std::expected<void, std::string> check_explore_step(const nlohmann::json& step)
{
    const auto* content = find_member(step, "noi_dung");
    if (content == nullptr) {
        return refuse(no_explore_content);
    }
    for (const auto member : explore_members) {
        // A member that is not text counts as blank too: a giai_thich of 3 gets the same message
        // as a missing one.
        if (trimmed(text_member(*content, member)).empty()) {
            return refuse(blank_explore_member, member);
        }
    }
    const auto visual = text_member(*content, "visual");
    const auto visual_trimmed = trimmed(visual);
    // The length is in UTF-8 bytes, so accented letters weigh more: "đường" has five letters but
    // nine bytes and is refused, while "12345678" has eight and passes. Spaces at the ends are
    // trimmed first and do not help, yet the message quotes the untrimmed text.
    if (visual_trimmed.size() >= min_bytes_of_name_like_visual &&
        visual_trimmed.find(' ') == std::string_view::npos) {
        return refuse(visual_looks_like_name, quoted_form(visual));
    }
    return {};
}

std::expected<void, std::string> normalize_question_step(nlohmann::json& step,
                                                         std::string_view kind)
{
    auto* items = find_member(step, "items");
    if (items == nullptr || !items->is_array()) {
        return refuse(no_items, kind);
    }
    if (items->empty()) {
        return refuse(empty_items, kind);
    }
    // Each item is moved out and its normalized form put back in the same place. After a refusal
    // the moved-from item stays behind, which is harmless because normalize_lesson then drops the
    // whole lesson.
    for (auto& item : *items) {
        auto normalized = normalize_item(std::move(item));
        if (!normalized) {
            return std::unexpected(std::move(normalized.error()));
        }
        item = std::move(*normalized);
    }
    return {};
}

} // namespace

std::expected<nlohmann::json, std::string> normalize_lesson(nlohmann::json lesson)
{
    auto* steps = find_member(lesson, "cac_buoc");
    if (steps == nullptr || !steps->is_array()) {
        return refuse(no_steps);
    }
    for (auto& step : *steps) {
        const auto* kind_value = find_member(step, "loai");
        if (kind_value == nullptr || !kind_value->is_string()) {
            return refuse(no_step_kind);
        }
        const std::string kind = kind_value->get<std::string>();
        // Every kind other than the explore step is treated as a question step, so an unknown
        // `loai` is not refused for its name but must have items.
        auto checked =
            kind == explore_step ? check_explore_step(step) : normalize_question_step(step, kind);
        if (!checked) {
            return std::unexpected(std::move(checked.error()));
        }
    }
    return lesson;
}

} // namespace quillamo::lessons
