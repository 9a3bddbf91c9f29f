#pragma once

// The choices of the multiple-choice items of fractions, decimals and ratios:
// the string options (option_lists.hpp), of which one must be the answer byte
// for byte.

#include "lessons/items/item_rule.hpp"
#include "lessons/items/option_lists.hpp"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillamo::lessons {

// At least two options, one of them byte-equal to `answer`.
bool offers_answer(std::span<const std::string> options, std::string_view answer);

// True when an option equals `answer` once dots and commas count as alike
// ("2,5" for "2.5"): the mix-up a message then points out.
bool offered_but_for_separator(std::span<const std::string> options, std::string_view answer);

// Refuses unless the string options of `item` offer `answer`; `subject` names the item in the
// message ("ti_so", or "so_thap_phan mode=\"compare\"").
item_result require_offered_answer(const nlohmann::json& item, std::string_view subject,
                                   std::string_view answer);

} // namespace quillamo::lessons
