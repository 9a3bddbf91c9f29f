#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace quillamo::lessons {

// The enumerator at the index of the exact, case-sensitive match of `name`
// among `names` (listed in the order of the enumeration).
template <typename Enum>
std::optional<Enum> find_name(std::span<const std::string_view> names, std::string_view name)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<Enum>(i);
        }
    }
    return std::nullopt;
}

} // namespace quillamo::lessons
