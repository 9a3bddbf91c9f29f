/*
 * Finds values in a request's name/value lists and builds plain-text answers. Headers, query and
 * cookies share one linear search that differs only in how names are compared, so a repeated name
 * yields its earliest entry.
 */
#include "shell/browser/http_message.hpp"

#include <algorithm>
#include <cctype>

namespace quillamo::shell::browser {

namespace {

// The view points into `fields`; copy the text if it must outlive that entry.
template <class Same>
std::optional<std::string_view> first(const field_list& fields, std::string_view name, Same same)
{
    const auto found = std::ranges::find_if(
        fields, [&](const auto& field) { return same(std::string_view(field.first), name); });
    if (found == fields.end()) {
        return std::nullopt;
    }
    return std::string_view(found->second);
}

bool exactly(std::string_view a, std::string_view b)
{
    return a == b;
}

} // namespace

bool same_field_name(std::string_view a, std::string_view b)
{
    // The casts are needed because std::tolower is undefined for negative values, which a plain
    // char may hold for bytes above 127.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<std::string_view> http_request::header(std::string_view name) const
{
    return first(headers, name, same_field_name);
}

std::optional<std::string_view> http_request::query_value(std::string_view name) const
{
    return first(query, name, exactly);
}

std::optional<std::string_view> http_request::cookie(std::string_view name) const
{
    return first(cookies, name, exactly);
}

bool http_request::carries_body() const
{
    return header("Transfer-Encoding") || header("Content-Length").value_or("0") != "0";
}

http_answer text_answer(int status, std::string_view text)
{
    return {status, {{"Content-Type", "text/plain; charset=utf-8"}}, std::string(text), false};
}

} // namespace quillamo::shell::browser
