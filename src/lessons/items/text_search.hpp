#pragma once

// Exact substring searches over the word tables of the item rules.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillamo::lessons {

inline bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// The first word of `words` (in table order) that occurs in `text`.
inline std::optional<std::string_view> first_word_in(std::string_view text,
                                                     std::span<const std::string_view> words)
{
    for (const auto word : words) {
        if (contains(text, word)) {
            return word;
        }
    }
    return std::nullopt;
}

// A word table as texts, for a text-list placeholder.
inline std::vector<std::string> as_texts(std::span<const std::string_view> words)
{
    return {words.begin(), words.end()};
}

} // namespace quillamo::lessons
