/*
 * Turns header lines, delivered one at a time, into a list of names and values and tells when the
 * final head is complete. read_final_head passes each line to read_head_line and yields a status
 * only at the blank line that closes a block outside 1xx. The lookups then search the same list,
 * which the caller owns.
 */
#include "net/head_line.hpp"

#include <charconv>

#include "net/url_policy.hpp"

namespace quillamo::net {

head_line read_head_line(std::string_view line,
                         std::vector<std::pair<std::string, std::string>>& headers)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    if (line.starts_with("HTTP/")) {
        headers.clear();
        return head_line::status_line;
    }
    if (line.empty()) {
        return head_line::end;
    }
    if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
            value.remove_prefix(1);
        }
        // A line without a colon stores nothing but still counts as a field.
        headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return head_line::field;
}

std::optional<long> read_final_head(CURL* handle, std::string_view line,
                                    std::vector<std::pair<std::string, std::string>>& headers)
{
    if (read_head_line(line, headers) != head_line::end) {
        return std::nullopt;
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    // After a "100 Continue" block the caller keeps waiting; the next status line empties the
    // list.
    if (status >= 100 && status < 200) {
        return std::nullopt;
    }
    return status;
}

std::optional<std::string_view>
find_field(const std::vector<std::pair<std::string, std::string>>& headers, std::string_view name)
{
    for (const auto& [key, value] : headers) {
        if (iequals(key, name)) {
            return std::string_view(value);
        }
    }
    return std::nullopt;
}

bool announces_more_than(const std::vector<std::pair<std::string, std::string>>& headers,
                         std::uint64_t limit)
{
    const auto length = find_field(headers, "content-length");
    std::uint64_t announced = 0;
    // An absent or non-numeric length gives false, so callers must still count the bytes that
    // arrive.
    return length &&
           std::from_chars(length->data(), length->data() + length->size(), announced).ec ==
               std::errc() &&
           announced > limit;
}

} // namespace quillamo::net
