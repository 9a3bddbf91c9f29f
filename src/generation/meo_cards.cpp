/*
 * Supplies what the suggestion frame needs for a list of cards: the request text, the response
 * schema and the check of the parsed reply. meo_cards_suggestion bundles these as callables with
 * the messages and the titles already in use. When the reply is checked, validate_meo_cards passes
 * it to the shared list check together with card_list and check_card, and check_card hands the
 * figure part on to check_figure. Failures travel back as Vietnamese messages inside
 * std::unexpected.
 */
#include "generation/meo_cards.hpp"

#include <array>

#include <fmt/format.h>

#include "generation/prompt_slots.hpp"
#include "generation/prompt_texts.hpp"
#include "generation/quoted_form.hpp"
#include "generation/suggestion_checks.hpp"

namespace quillamo::generation {

namespace {

constexpr list_messages card_list = {
    .name_member = "title",
    .empty_list = "Danh sách gợi ý rỗng",
    .missing_name = "Có thẻ thiếu tiêu đề",
    .already_exists = "Gợi ý {} trùng với thẻ đã có",
    .repeated = "Gợi ý {} bị lặp lại trong chính danh sách gợi ý",
};

// These two arrays feed only the enum lists of the schema. check_card and check_figure compare
// against their own literals, so a new kind has to be added in both places.
constexpr std::array<std::string_view, 2> card_kinds = {"khai_niem", "do_vui"};
constexpr std::array<std::string_view, 4> figure_kinds = {"rect_perimeter", "rect_area",
                                                          "grid_rows", "number_line"};

// Examines just the members that belong to the chosen figure: a "grid_rows" card is judged by
// "rows", whatever its "width" or "jumps" hold. That matters because the schema makes the model
// fill in all of them for every card.
std::expected<void, std::string> check_figure(const json& card, const std::string& title)
{
    const auto figure = text_member(card, "figure_kind");
    if (figure == "rect_perimeter" || figure == "rect_area") {
        if (!integer_member_in(card, "width", 1) || !integer_member_in(card, "height", 1)) {
            return std::unexpected(
                fmt::format("Thẻ {} có width/height không hợp lệ cho {}", title, figure));
        }
    } else if (figure == "grid_rows") {
        if (!integer_member_in(card, "rows", 2)) {
            return std::unexpected(fmt::format("Thẻ {} có rows không hợp lệ cho grid_rows", title));
        }
    } else if (figure == "number_line") {
        const json& jumps = member_or_null(card, "jumps");
        if (!jumps.is_array() || jumps.empty()) {
            return std::unexpected(fmt::format("Thẻ {} thiếu \"jumps\" cho number_line", title));
        }
    } else {
        return std::unexpected(
            fmt::format("Thẻ {} có figure_kind không hợp lệ: {}", title, quoted_form(figure)));
    }
    return {};
}

// The first failure ends the check, in the order kind, answer, explanation, figure. A "do_vui"
// card with a blank "dap_an" and an unknown figure is reported for "dap_an" alone, while a
// "khai_niem" card may leave "dap_an" blank.
std::expected<void, std::string> check_card(const json& card, const std::string& title)
{
    const auto kind = text_member(card, "kind");
    if (kind == "do_vui") {
        if (trimmed_text_member(card, "dap_an").empty()) {
            return std::unexpected(fmt::format("Thẻ đố vui {} thiếu \"dap_an\"", title));
        }
    } else if (kind != "khai_niem") {
        return std::unexpected(
            fmt::format("Thẻ {} có kind không hợp lệ: {}", title, quoted_form(kind)));
    }
    if (trimmed_text_member(card, "giai_thich").empty()) {
        return std::unexpected(fmt::format("Thẻ {} thiếu \"giai_thich\"", title));
    }
    return check_figure(card, title);
}

} // namespace

std::string build_meo_cards_prompt(std::uint8_t grade, std::uint32_t count,
                                   std::span<const std::string> existing_titles)
{
    // std::to_string promotes the 8-bit grade to int, so 3 becomes "3" and not a control
    // character. The three strings stay alive until fill_slots has returned.
    const std::string grade_text = std::to_string(grade);
    const std::string count_text = std::to_string(count);
    const std::string titles = name_list_text(existing_titles, "(chưa có thẻ nào)");
    const std::array slots = {prompt_slot{"@GRADE@", grade_text},
                              prompt_slot{"@COUNT@", count_text},
                              prompt_slot{"@EXISTING_TITLES@", titles}};
    return fill_slots(meo_cards_prompt_template(), slots);
}

nlohmann::json build_meo_cards_response_schema()
{
    const json text = {{"type", "STRING"}};
    const json integer = {{"type", "INTEGER"}};
    // "required" repeats each name under "properties", so a member added to one belongs in the
    // other too. Code that reads a card can then expect the members of unused figures to be
    // present.
    const json card = {
        {"type", "OBJECT"},
        {"properties",
         {{"title", text},
          {"chu_de", text},
          {"kind", {{"type", "STRING"}, {"enum", card_kinds}}},
          {"giai_thich", text},
          {"dap_an", text},
          {"figure_kind", {{"type", "STRING"}, {"enum", figure_kinds}}},
          {"width", integer},
          {"height", integer},
          {"unit", text},
          {"rows", integer},
          {"from", integer},
          {"to", integer},
          {"jumps", {{"type", "ARRAY"}, {"items", integer}}}}},
        {"required", json::array({"title", "chu_de", "kind", "giai_thich", "dap_an", "figure_kind",
                                  "width", "height", "unit", "rows", "from", "to", "jumps"})},
    };
    return {{"type", "ARRAY"}, {"items", card}};
}

std::expected<void, std::string> validate_meo_cards(const nlohmann::json& value,
                                                    std::span<const std::string> existing_keys)
{
    return check_suggestion_list(value, existing_keys, card_list, check_card);
}

json_suggestion meo_cards_suggestion(std::span<const std::string> existing_titles,
                                     std::uint8_t grade, std::uint32_t count)
{
    // The label and prompt are built when their lambdas are called. Grade and count are captured
    // by value, but the span copies only a pointer and a length, which is why the titles must
    // outlive the result.
    return {
        .label = [grade,
                  count] { return fmt::format("Gợi ý {} thẻ Mẹo học toán Lớp {}", count, grade); },
        .prompt =
            [grade, count, existing_titles] {
                return build_meo_cards_prompt(grade, count, existing_titles);
            },
        .response_schema = build_meo_cards_response_schema,
        .parse_error = "JSON gợi ý không hợp lệ",
        .validate = validate_meo_cards,
        .existing_names = existing_titles,
        .success_line = false,
    };
}

} // namespace quillamo::generation
