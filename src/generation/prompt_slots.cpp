/*
 * Scans a template from one '@' to the next, writing a slot's value where a token starts and the
 * bare '@' elsewhere, and joins name lists for use as such values.
 */
#include "generation/prompt_slots.hpp"

namespace quillamo::generation {

std::string fill_slots(std::string_view text, std::span<const prompt_slot> slots)
{
    std::string out;
    out.reserve(text.size() + 4096);
    std::size_t from = 0;
    while (true) {
        const auto at = text.find('@', from);
        if (at == std::string_view::npos) {
            break;
        }
        const std::string_view rest = text.substr(at);
        const prompt_slot* found = nullptr;
        for (const auto& slot : slots) {
            if (rest.starts_with(slot.token)) {
                found = &slot;
                break;
            }
        }
        out.append(text.substr(from, at - from));
        if (found == nullptr) {
            // An '@' that starts no token is plain text. Moving on by one character lets
            // "@@GRADE@" with the value 3 become "@3".
            out += '@';
            from = at + 1;
            continue;
        }
        out.append(found->value);
        from = at + found->token.size();
    }
    out.append(text.substr(from));
    return out;
}

std::string name_list_text(std::span<const std::string> names, std::string_view when_empty)
{
    if (names.empty()) {
        return std::string(when_empty);
    }
    // front() and subspan(1) need at least one name, which the early return ensures.
    std::string out = names.front();
    for (const auto& name : names.subspan(1)) {
        out += ", ";
        out += name;
    }
    return out;
}

} // namespace quillamo::generation
