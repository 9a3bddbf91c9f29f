/*
 * Checks that a multiple-choice item really offers its answer, and builds the refusal when it does
 * not. The exact test decides; the looser one, which treats dot and comma alike, only tells
 * callers that a near miss is there.
 */
#include "lessons/items/answer_options.hpp"

#include "lessons/items/message_forms.hpp"
#include "lessons/items/readers.hpp"

#include <algorithm>

namespace quillamo::lessons {

namespace {

constexpr std::string_view too_few_options_or_no_answer =
    R"m(item {} có "options" ({}) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ({}))m";

std::string with_commas(std::string_view text)
{
    std::string out(text);
    std::ranges::replace(out, '.', ',');
    return out;
}

} // namespace

bool offers_answer(std::span<const std::string> options, std::string_view answer)
{
    // A lone option fails even when it is the answer.
    return options.size() >= 2 && std::ranges::find(options, answer) != options.end();
}

bool offered_but_for_separator(std::span<const std::string> options, std::string_view answer)
{
    // Both sides are converted, so "2.5" matches "2,5" whichever side has the comma.
    const auto target = with_commas(answer);
    return std::ranges::any_of(
        options, [&](const std::string& option) { return with_commas(option) == target; });
}

item_result require_offered_answer(const nlohmann::json& item, std::string_view subject,
                                   std::string_view answer)
{
    const auto options = string_options(item);
    // An item without options takes this path too and shows an empty list.
    if (!offers_answer(options, answer)) {
        return refuse(too_few_options_or_no_answer, subject, text_list_form(options),
                      quoted_form(answer));
    }
    return {};
}

} // namespace quillamo::lessons
