#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <curl/curl.h>

namespace quillamo::net {

enum class head_line { status_line, field, end };

// One line of a response head as libcurl hands it to a header callback (line
// end included). A status line clears `headers` (an interim 1xx block, or
// the answer's own first line); a field is appended to them; the blank line
// ends the head.
head_line read_head_line(std::string_view line,
                         std::vector<std::pair<std::string, std::string>>& headers);

// read_head_line for a transfer of `handle`; once the line ends a final head
// (not an interim 1xx block), the response's status.
std::optional<long> read_final_head(CURL* handle, std::string_view line,
                                    std::vector<std::pair<std::string, std::string>>& headers);

// The value of the first field named `name` (in any case); none when absent.
std::optional<std::string_view>
find_field(const std::vector<std::pair<std::string, std::string>>& headers, std::string_view name);

// True when the head's Content-Length announces more than `limit` body bytes.
bool announces_more_than(const std::vector<std::pair<std::string, std::string>>& headers,
                         std::uint64_t limit);

} // namespace quillamo::net
