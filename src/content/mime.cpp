/*
 * Finds a content type by testing the end of a path against a small fixed table, with a generic
 * binary type as the fallback.
 */
#include "content/mime.hpp"

#include <array>
#include <utility>

namespace quillamo::content {

std::string_view mime_for_name(std::string_view path)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> rules{{
        {".json", "application/json"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".png", "image/png"},
        {".opus", "audio/ogg"},
    }};
    // The dot belongs to the suffix: "json" alone matches nothing.
    for (const auto& [suffix, type] : rules) {
        if (path.ends_with(suffix)) {
            return type;
        }
    }
    return "application/octet-stream";
}

} // namespace quillamo::content
