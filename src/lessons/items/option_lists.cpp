/*
 * Looks up `options` in one place, options_of, and hands the result to a shared list reader.
 * check_integer_options then goes a step further and replaces the member with the list it has just
 * read.
 */
#include "lessons/items/option_lists.hpp"

#include "lessons/items/message_forms.hpp"
#include "lessons/items/readers.hpp"

namespace quillamo::lessons {

namespace {

constexpr std::string_view options_without_answer =
    R"m(item {} có "options" ({}) không chứa đáp án đúng ({}))m";

const nlohmann::json& options_of(const nlohmann::json& item)
{
    // Static because a reference to it is returned; a local would dangle. The null value stands in
    // for a missing member.
    static const nlohmann::json none;
    const auto* options = find_member(item, "options");
    return options != nullptr ? *options : none;
}

} // namespace

std::vector<std::string> string_options(const nlohmann::json& item)
{
    return string_list(options_of(item));
}

std::vector<std::string> trimmed_string_options(const nlohmann::json& item)
{
    return trimmed_string_list(options_of(item));
}

std::vector<std::int64_t> integer_options(const nlohmann::json& item)
{
    return lenient_i64_list(options_of(item));
}

item_result check_integer_options(nlohmann::json& item, item_type type, std::int64_t value)
{
    const auto options = integer_options(item);
    if (!holds(options, value)) {
        return refuse(options_without_answer, item_type_name(type), integer_list_form(options),
                      value);
    }
    // Reached only when the answer was found, so a refusal leaves `options` as given;
    // ["12","x",13.7] is stored as [12,13].
    item["options"] = i64_list_value(options);
    return {};
}

} // namespace quillamo::lessons
