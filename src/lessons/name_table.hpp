#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace quillamo::lessons {

// Index of the exact, case-sensitive match of `name` among `names`.
inline std::optional<std::size_t> find_name(std::span<const std::string_view> names,
                                            std::string_view name)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace quillamo::lessons
