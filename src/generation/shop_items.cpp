/*
 * Builds the request for shop-item suggestions and checks the answer. shop_items_suggestion
 * bundles prompt, schema and validator into one json_suggestion. The validator leaves list and
 * name checks to check_suggestion_list, which calls check_shop_item for an element's other
 * members. One category array feeds both schema and check, so the two agree.
 */
#include "generation/shop_items.hpp"

#include <array>

#include <fmt/format.h>

#include "generation/prompt_slots.hpp"
#include "generation/prompt_texts.hpp"
#include "generation/quoted_form.hpp"
#include "generation/suggestion_checks.hpp"

namespace quillamo::generation {

namespace {

// The {} takes the name already quoted. These texts reach fmt as runtime strings, so a wrong
// placeholder shows up only when the message is built, not at compile time.
constexpr list_messages shop_list = {
    .name_member = "name",
    .empty_list = "Danh sách gợi ý rỗng",
    .missing_name = "Có món đồ thiếu tên",
    .already_exists = "Gợi ý {} trùng với món đã có trong cửa hàng",
    .repeated = "Gợi ý {} bị lặp lại trong chính danh sách gợi ý",
};

constexpr std::array<std::string_view, 3> shop_categories = {"look", "background", "pet"};

std::expected<void, std::string> check_shop_item(const json& item, const std::string& name)
{
    // Unlike the prompt below, the category is compared without trimming, and case counts: "Pet"
    // is refused.
    const auto category = text_member(item, "category");
    if (std::ranges::find(shop_categories, category) == shop_categories.end()) {
        return std::unexpected(
            fmt::format("Món {} có category không hợp lệ: {}", name, quoted_form(category)));
    }
    // The lowest price is 1; 0, a negative number and a fraction such as 5.5 are refused.
    if (!integer_member_in(item, "price", 1)) {
        return std::unexpected(fmt::format("Món {} có giá không hợp lệ", name));
    }
    if (trimmed_text_member(item, "prompt").empty()) {
        return std::unexpected(fmt::format("Món {} thiếu \"prompt\" vẽ ảnh", name));
    }
    return {};
}

} // namespace

std::string build_shop_items_prompt(std::span<const std::string> existing_names,
                                    std::uint32_t count)
{
    // The slots hold only views, so both strings must live until fill_slots returns.
    const std::string count_text = std::to_string(count);
    const std::string names = name_list_text(existing_names, "(chưa có món nào)");
    const std::array slots = {prompt_slot{"@COUNT@", count_text},
                              prompt_slot{"@EXISTING_NAMES@", names}};
    return fill_slots(shop_items_prompt_template(), slots);
}

nlohmann::json build_shop_items_response_schema()
{
    // The double braces matter: {{"type", "STRING"}} is an object with one member, while {"type",
    // "STRING"} alone would be a two-element array.
    const json item = {
        {"type", "OBJECT"},
        {"properties",
         {{"name", {{"type", "STRING"}}},
          {"category", {{"type", "STRING"}, {"enum", shop_categories}}},
          {"price", {{"type", "INTEGER"}}},
          {"prompt", {{"type", "STRING"}}}}},
        {"required", json::array({"name", "category", "price", "prompt"})},
    };
    return {{"type", "ARRAY"}, {"items", item}};
}

std::expected<void, std::string> validate_shop_items(const nlohmann::json& value,
                                                     std::span<const std::string> existing_keys)
{
    // existing_keys must already be in comparison_key form, since the list check lowers only the
    // answer's names: the key "mèo" catches an answer "Mèo".
    return check_suggestion_list(value, existing_keys, shop_list, check_shop_item);
}

json_suggestion shop_items_suggestion(std::span<const std::string> existing_names,
                                      std::uint32_t count)
{
    return {
        .label = [count] { return fmt::format("Gợi ý {} món đồ cửa hàng", count); },
        .prompt = [existing_names,
                   count] { return build_shop_items_prompt(existing_names, count); },
        .response_schema = build_shop_items_response_schema,
        .parse_error = "JSON gợi ý không hợp lệ",
        .validate = validate_shop_items,
        .existing_names = existing_names,
    };
}

} // namespace quillamo::generation
