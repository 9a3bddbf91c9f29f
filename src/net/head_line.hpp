#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillamo::net {

enum class head_line { status_line, field, end };

// One line of a response head as libcurl hands it to a header callback (line
// end included). A status line clears `headers` (an interim 1xx block, or
// the answer's own first line); a field is appended to them; the blank line
// ends the head.
head_line read_head_line(std::string_view line,
                         std::vector<std::pair<std::string, std::string>>& headers);

} // namespace quillamo::net
