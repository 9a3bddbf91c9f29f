/*
 * Holds the checks that suggestion validators share: reading members of a JSON value and vetting a
 * list of named elements. check_suggestion_list trims a name, lowers it to a key and looks that
 * key up among the existing ones and those seen earlier in the list. Only then do the caller's own
 * checks run on the element. The first failure ends the walk and is the one message returned.
 */
#include "generation/suggestion_checks.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "generation/quoted_form.hpp"

namespace quillamo::generation {

// Lowers case and nothing else; a caller trims first if outer white space should not count.
std::string comparison_key(std::string_view name)
{
    return to_lower_unicode(name);
}

std::vector<std::string> comparison_keys(std::span<const std::string> names)
{
    std::vector<std::string> keys;
    keys.reserve(names.size());
    for (const auto& name : names) {
        keys.push_back(comparison_key(name));
    }
    return keys;
}

const json& member_or_null(const json& value, std::string_view key)
{
    // One shared null, static so that the returned reference stays valid after the call.
    static const json none;
    const json* member = lessons::find_member(value, key);
    return member != nullptr ? *member : none;
}

std::string_view trimmed_text_member(const json& value, std::string_view key)
{
    return trim_unicode_whitespace(text_member(value, key));
}

bool integer_member_in(const json& value, std::string_view key, std::int64_t low, std::int64_t high)
{
    const json& member = member_or_null(value, key);
    // Must come before the next test, because is_number_integer() is also true for unsigned
    // values. 9223372036854775808 read as int64_t would turn negative; here it exceeds INT64_MAX
    // and is refused.
    if (member.is_number_unsigned()) {
        const auto number = member.get<std::uint64_t>();
        return number <= static_cast<std::uint64_t>(INT64_MAX) &&
               static_cast<std::int64_t>(number) >= low &&
               static_cast<std::int64_t>(number) <= high;
    }
    if (member.is_number_integer()) {
        const auto number = member.get<std::int64_t>();
        return number >= low && number <= high;
    }
    return false;
}

std::expected<void, std::string> check_suggestion_list(const json& value,
                                                       std::span<const std::string> existing_keys,
                                                       const list_messages& messages,
                                                       const element_check& own_checks)
{
    if (!value.is_array()) {
        return std::unexpected(std::string("Kết quả không phải mảng"));
    }
    if (value.empty()) {
        return std::unexpected(std::string(messages.empty_list));
    }
    std::vector<std::string> seen;
    for (const auto& element : value) {
        const auto name = trimmed_text_member(element, messages.name_member);
        if (name.empty()) {
            return std::unexpected(std::string(messages.missing_name));
        }
        // The quoted form keeps the answer's own capitals for messages, while the key serves only
        // comparison.
        const std::string quoted = quoted_form(name);
        auto key = comparison_key(name);
        if (std::ranges::find(existing_keys, key) != existing_keys.end()) {
            return std::unexpected(fmt::format(fmt::runtime(messages.already_exists), quoted));
        }
        // With no existing keys, "Mèo" followed by "mèo " fails here, since both give the key
        // "mèo".
        if (std::ranges::find(seen, key) != seen.end()) {
            return std::unexpected(fmt::format(fmt::runtime(messages.repeated), quoted));
        }
        seen.push_back(std::move(key));
        if (auto checked = own_checks(element, quoted); !checked) {
            return checked;
        }
    }
    return {};
}

} // namespace quillamo::generation
